/*
 * Shows queued notices in a fixed set of rows, stacked downwards inside the current slot. Start
 * caches the parts of each row, and LateUpdate then copies queue changes into the rows before
 * placing them. Panels and rows share one running top edge, so panels get room first.
 */
#include "scenes/NoticeBand.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticReset.h"
#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Notices.h"
#include "platform/ui/UI.h"

namespace scenes {
namespace {
const eng::StaticReset resetBand([] {
    NoticeBand::instance = nullptr;
    NoticeSlot::current = nullptr;
});
}  // namespace

void NoticeSlot::OnDisable() {
    if (current == this) current = nullptr;
}

void NoticeBand::Awake() {
    instance = this;
    object()->world().DontDestroyOnLoad(object());
}

void NoticeBand::Start() {
    // The three caches run parallel to rows, so a missing part is stored as null to keep the
    // indices aligned; rows must not grow afterwards.
    for (const Row& r : rows) {
        eng::SceneObject* o = r.object;
        texts_.push_back(o->child(0) ? o->child(0)->GetComponent<eng::Text>() : nullptr);
        buttons_.push_back(o->GetComponent<eng::Button>());
        images_.push_back(o->GetComponent<eng::Image>());
        o->SetActive(false);
    }
}

void NoticeBand::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void NoticeBand::RefreshRows() {
    eng::Notices& queue = eng::Engine::Current().Get<eng::Notices>();
    // Only the contents wait for a new version; placement still runs on every LateUpdate.
    if (queue.version() == shownVersion_) return;
    shownVersion_ = queue.version();
    const auto& all = queue.all();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool shown = i < all.size();
        if (shown) {
            const eng::Notices::Notice& n = all[i];
            if (texts_[i]) texts_[i]->SetText(n.text);
            eng::Button* b = buttons_[i];
            if (b) {
                // Rows are reused by position, so the previous notice's listener has to go first.
                b->RemoveAllListeners();
                b->SetEnabled(n.tappable());
                // A row that cannot be tapped must not swallow a tap meant for the road.
                if (images_[i]) images_[i]->raycastTarget = n.tappable();
                if (n.tappable()) {
                    // The listener keeps its own copy of the id, as n refers into a queue that may
                    // change before the tap.
                    const std::string id = n.id;
                    b->AddListener("Notices.Tap(" + id + ")", [id] { eng::Engine::Current().Get<eng::Notices>().Tap(id); });
                }
            }
        }
        if (rows[i].object->activeSelf() != shown) rows[i].object->SetActive(shown);
    }
}

// Takes pixels and lowers topPx past a placed row; an inactive row leaves it untouched. With scale
// 2, height 100 and gap 10, a top of 1000 becomes 780.
bool NoticeBand::Place(const Row& row, float& topPx, float slotCentrePx, float slotWidthPx, float slotBottomPx) {
    eng::SceneObject* o = row.object;
    if (!o || !o->activeSelf()) return false;
    auto* rt = o->GetComponent<eng::RectTransform>();
    const eng::SceneObject* parent = o->parentObject();
    if (!rt || !parent) return false;
    const eng::Vec2 screen = eng::Engine::Current().Get<eng::EventSystem>().screenSize;
    const eng::UIRect p = eng::ComputeUIRect(*parent, screen);
    const float s = p.scale.y > 0.f ? p.scale.y : 1.f;
    // A row the slot has no room for waits, scaled away (it neither shows nor takes taps), until
    // the rows above it go: a small screen shows fewer notices, never one over a control.
    const bool fits = topPx - row.height * s >= slotBottomPx - 0.5f;
    eng::Vec3& scale = o->transform()->localScale;
    const float want = fits ? 1.f : 0.f;
    if (scale.x != want || scale.y != want) scale = eng::Vec3(want, want, 1.f);
    if (!fits) {
        // One pixel below the bottom already fails the half-pixel tolerance, so later rows fail
        // too, however short.
        topPx = slotBottomPx - 1.f;  // nothing after it jumps the queue
        return false;
    }
    // Anchored to the parent's bottom-left corner and hung from its own top centre, the row needs
    // only an offset from that corner, divided by the scale.
    rt->anchorMin = rt->anchorMax = eng::Vec2(0.f, 0.f);
    rt->pivot = eng::Vec2(0.5f, 1.f);
    rt->sizeDelta = eng::Vec2(std::min(row.width, slotWidthPx / s), row.height);
    rt->anchoredPosition = eng::Vec2((slotCentrePx - p.rect.x) / s, (topPx - p.rect.y) / s);
    topPx -= (row.height + gap) * s;
    return true;
}

void NoticeBand::LateUpdate() {
    RefreshRows();
    const NoticeSlot* slot = NoticeSlot::current;
    if (!slot || !slot->object()->activeInHierarchy()) {
        // A screen with no strip to spare (a garage popup) keeps every notice waiting.
        float none = 0.f;
        // With top 0 and bottom 1 no row fits, and the failed call sets none back to 0 for the
        // next.
        for (const Row& row : panels) Place(row, none, 0.f, 0.f, 1.f);
        for (const Row& row : rows) Place(row, none, 0.f, 0.f, 1.f);
        return;
    }
    const eng::Vec2 screen = eng::Engine::Current().Get<eng::EventSystem>().screenSize;
    const eng::Vec4 r = eng::ComputeUIRect(*slot->object(), screen).rect;
    float top = r.y + r.w;
    const float centre = r.x + r.z * 0.5f;
    for (const Row& row : panels) Place(row, top, centre, r.z, r.y);
    for (const Row& row : rows) Place(row, top, centre, r.z, r.y);
}

}  // namespace scenes
