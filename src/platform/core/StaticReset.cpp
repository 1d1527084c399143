#include "platform/core/StaticReset.h"

namespace eng {
namespace {
// An intrusive list built during static initialisation: nothing allocates, and the order of
// initialisation between files does not matter because the head starts as a constant.
StaticReset* gHead = nullptr;
}  // namespace

StaticReset::StaticReset(Fn fn) : fn_(fn), next_(gHead) { gHead = this; }

void StaticReset::RunAll() {
    for (StaticReset* r = gHead; r; r = r->next_) r->fn_();
}

}  // namespace eng
