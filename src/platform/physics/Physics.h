#pragma once
// Trigger detection. Colliders register while they are live; after each fixed step's
// FixedUpdates, Step finds the body–trigger pairs that began or stopped overlapping since the
// previous step and delivers OnTriggerEnter / OnTriggerExit to the trigger's object. Events are
// transient: each is delivered once, in the step it happened.
//
// The search sweeps the boxes along the world axis they are most spread over (kept in order by
// an insertion sort, which is linear while things move a little per step) and tests the
// candidates with the separating-axis test. Nothing is allocated per step once the lists have
// grown to the scene's size.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace eng {

class Physics : public Service {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;

    void AfterFixedStep() override { Step(); }
    void Step();

    void Register(Collider& c);
    // Forgets the collider's overlaps without exit events and drops its undelivered events.
    void Unregister(Collider& c);

    // Whether the last step found this body inside this trigger.
    bool IsOverlapping(const Collider& trigger, const Collider& body) const;
    int overlapCount() const { return static_cast<int>(overlaps_.size()); }

private:
    struct Pair {
        Collider* trigger;
        Collider* body;
        std::uint64_t key;  // trigger serial, body serial: a stable order
    };
    struct Event {
        Collider* trigger;
        Collider* body;
        bool enter;
    };

    void SortSweep(int axis);
    void Deliver();

    std::vector<Collider*> colliders_;  // registered, by slot
    std::vector<Collider*> sweep_;      // the same, in order along the sweep axis
    std::vector<Pair> overlaps_;        // found in the last step, sorted by key
    std::vector<Pair> found_;           // this step's, then swapped into overlaps_
    std::vector<Event> events_;
    std::uint32_t nextSerial_ = 1;
    int sweepAxis_ = 0;
    bool delivering_ = false;
};

}  // namespace eng
