/*
 * Finds which trigger and body colliders overlap at each step and tells the trigger's object about
 * pairs that began or ended. Step refreshes every registered box, sorts the boxes along one axis,
 * tests the candidates and merges the result with the previous step's pairs to make events, which
 * Deliver hands out. Colliders may unregister during a callback, so Unregister also cleans the
 * stored pairs and the pending events.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace eng {

namespace {
constexpr std::size_t kReserve = 256;
}

Physics::Physics(Engine&) {
    colliders_.reserve(kReserve);
    sweep_.reserve(kReserve);
    overlaps_.reserve(kReserve);
    found_.reserve(kReserve);
    events_.reserve(kReserve);
}

Physics::~Physics() {
    // A collider that outlives the service then counts as unregistered and can join another one.
    for (Collider* c : colliders_) c->slot_ = -1;
}

void Physics::Register(Collider& c) {
    if (c.slot_ >= 0) return;
    // Given once and kept when the collider is hidden and shown again, so its place in the event
    // order does not change.
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    c.slot_ = static_cast<int>(colliders_.size());
    // Discards the cached box, so the next step rebuilds it in full.
    c.chainDepth_ = -1;
    colliders_.push_back(&c);
    sweep_.push_back(&c);
}

void Physics::Unregister(Collider& c) {
    if (c.slot_ < 0) return;
    Collider* last = colliders_.back();
    // The last collider fills the gap: removing slot 1 of four moves slot 3 to 1. When c is itself
    // the last, its slot is written back here, so it must be set to -1 afterwards.
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.slot_ = -1;
    // Erased in place rather than swapped, which keeps the order nearly sorted for the next
    // insertion sort.
    sweep_.erase(std::find(sweep_.begin(), sweep_.end(), &c));
    // Drops the pairs without an exit event. The others stay in key order, which the merge in Step
    // relies on.
    overlaps_.erase(std::remove_if(overlaps_.begin(), overlaps_.end(),
                                   [&](const Pair& p) { return p.trigger == &c || p.body == &c; }),
                    overlaps_.end());
    // An event not yet delivered belongs to a volume that no longer exists.
    for (Event& e : events_)
        if (e.trigger == &c || e.body == &c) e.trigger = e.body = nullptr;
}

// Answers from the latest finished comparison, not from current positions. The roles matter:
// swapping the arguments finds nothing.
bool Physics::IsOverlapping(const Collider& trigger, const Collider& body) const {
    for (const Pair& p : overlaps_)
        if (p.trigger == &trigger && p.body == &body) return true;
    return false;
}

void Physics::SortSweep(int axis) {
    // Insertion sort: the order barely changes between steps, so this is close to one pass.
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
        Collider* c = sweep_[i];
        float key = c->aabbMin_[axis];
        std::size_t j = i;
        while (j > 0 && sweep_[j - 1]->aabbMin_[axis] > key) {
            sweep_[j] = sweep_[j - 1];
            --j;
        }
        sweep_[j] = c;
    }
}

void Physics::Step() {
    if (delivering_) return;  // a callback cannot run a step inside a step
    if (colliders_.empty() && overlaps_.empty()) return;

    Vec3 lo(0.f), hi(0.f);
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        c.RefreshBox();
        Vec3 mid = 0.5f * (c.aabbMin_ + c.aabbMax_);
        // Starts from the first midpoint, so the world origin does not count towards the spread.
        if (i == 0) {
            lo = hi = mid;
        } else {
            lo = glm::min(lo, mid);
            hi = glm::max(hi, mid);
        }
    }
    // Sweep along the axis the boxes are most spread over; switch only on a clear margin so a
    // scene near the tie does not re-sort from scratch every step.
    Vec3 spread = hi - lo;
    int best = 0;
    if (spread.y > spread[best]) best = 1;
    if (spread.z > spread[best]) best = 2;
    // With a spread of 10 on the current axis, 14 on another is not enough to switch, but 16 is.
    if (best != sweepAxis_ && spread[best] > 1.5f * spread[sweepAxis_]) sweepAxis_ = best;
    const int ax = sweepAxis_;
    const int ay = (ax + 1) % 3;
    const int az = (ax + 2) % 3;
    SortSweep(ax);

    found_.clear();
    const std::size_t n = sweep_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Collider* a = sweep_[i];
        const float end = a->aabbMax_[ax];
        // Boxes are sorted by where they start, so the first one starting beyond a's end rules out
        // all later ones.
        for (std::size_t j = i + 1; j < n && sweep_[j]->aabbMin_[ax] <= end; ++j) {
            Collider* b = sweep_[j];
            // A pair needs exactly one trigger, and colliders of the same object do not report
            // each other.
            if (a->isTrigger == b->isTrigger || a->object() == b->object()) continue;
            if (a->aabbMin_[ay] > b->aabbMax_[ay] || b->aabbMin_[ay] > a->aabbMax_[ay] ||
                a->aabbMin_[az] > b->aabbMax_[az] || b->aabbMin_[az] > a->aabbMax_[az])
                continue;
            if (!BoxesOverlap(a->box_, b->box_)) continue;
            Collider* trigger = a->isTrigger ? a : b;
            Collider* body = a->isTrigger ? b : a;
            // Trigger serial in the high half, body serial in the low half, so pairs sort by
            // trigger and then by body, independent of sweep order.
            std::uint64_t key = (static_cast<std::uint64_t>(trigger->serial_) << 32) | body->serial_;
            found_.push_back({trigger, body, key});
        }
    }
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // Both lists are sorted by key: one merge gives the exits and the enters.
    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < overlaps_.size() || j < found_.size()) {
        // Old keys 1 and 3 against new keys 3 and 4 give an exit for 1, nothing for 3 and an enter
        // for 4.
        if (j == found_.size() || (i < overlaps_.size() && overlaps_[i].key < found_[j].key)) {
            events_.push_back({overlaps_[i].trigger, overlaps_[i].body, false});
            ++i;
        } else if (i == overlaps_.size() || found_[j].key < overlaps_[i].key) {
            events_.push_back({found_[j].trigger, found_[j].body, true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // Swapped before delivery, so callbacks see the new overlaps and Unregister prunes the current
    // list.
    overlaps_.swap(found_);
    if (!events_.empty()) Deliver();
}

void Physics::Deliver() {
    // While this is set a nested Step returns at once, so it cannot clear the events being walked.
    delivering_ = true;
    for (std::size_t e = 0; e < events_.size(); ++e) {
        if (!events_[e].trigger || !events_[e].body) continue;
        SceneObject* obj = events_[e].trigger->object();
        // Re-read everything by index: a callback may hide colliders or add components.
        for (std::size_t k = 0; k < obj->components().size(); ++k) {
            Behaviour* b = obj->components()[k].get();
            if (!b->isActiveAndEnabled()) continue;
            if (events_[e].enter)
                b->OnTriggerEnter(*events_[e].body);
            else
                b->OnTriggerExit(*events_[e].body);
            // The callback may have unregistered either collider, which blanks the event; the
            // remaining behaviours are then not told.
            if (!events_[e].trigger || !events_[e].body) break;
        }
    }
    events_.clear();
    delivering_ = false;
}

}  // namespace eng
