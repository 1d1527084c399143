#pragma once
// Copies of templates kept for reuse. A run shows the same small effects again and again (the
// floating gem of a close pass, a bonus number): building a fresh tree for each costs
// allocations in the middle of play, so a copy whose part is over is hidden and kept, and the
// next spawn of the same template shows it again from its template's placement.
//
// A reused copy runs OnRespawn on its behaviours, then OnEnable as any shown object does; a
// behaviour that keeps state for one showing resets it there. Copies belong to the scene they
// were made in and go with it (the pool holds handles, so it notices).
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"

namespace eng {

class ObjectPool : public Service {
public:
    explicit ObjectPool(Engine& engine);

    // A shown copy of `t`, at the template's own placement or at a world placement.
    SceneObject* Spawn(const Template& t);
    SceneObject* Spawn(const Template& t, Vec3 position, Quat rotation);
    // Ends an object's part: a copy this pool spawned is hidden and kept for the next spawn;
    // anything else is destroyed.
    void Retire(SceneObject* obj);
    // The same after `seconds` of game time (cancelled if the object goes first).
    void Retire(SceneObject* obj, float seconds);
    // Makes `copies` hidden copies now (while a scene is built), so the first spawns in play
    // build nothing. Their behaviours wake when they are first shown.
    void Prewarm(const Template& t, int copies);

    // Hidden copies kept for `t` (for tests and tools).
    int idleCount(const Template& t) const;

private:
    struct Entry {
        const Template* recipe;
        Handle<SceneObject> object;
        Vec3 position;  // the root's placement as its template built it
        Vec3 euler;
        Vec3 scale;
        bool idle;
    };
    Entry* Find(const SceneObject* obj);
    Entry* Idle(const Template& t);
    Entry& Keep(const Template& t, SceneObject* obj, bool idle);
    void Show(Entry& e);

    World& world_;
    std::vector<Entry> entries_;
};

}  // namespace eng
