#pragma once
// A reference to a scene object, or to one of its behaviours, that knows when the object is gone.
//
// Objects die at the end of a frame, and a raw pointer kept until the next frame cannot tell:
// it dangles. A handle keeps the object's id — a slot in the world's table and the generation
// that slot had when the object was made. The slot's generation moves on when the object is
// freed, so a handle to it reads nullptr from then on, even after the slot holds a new object.
// Resolving is an index and a compare: cheap enough for every frame, and it allocates nothing.
#include <cstdint>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace eng {

template <class T> class Handle {
public:
    Handle() = default;
    Handle(T* target) { Reset(target); }  // NOLINT: assigning a pointer is the common case
    Handle& operator=(T* target) {
        Reset(target);
        return *this;
    }

    // The target while its object lives (until the end of the frame it is destroyed in).
    T* Get() const { return world_ && world_->Resolve(id_) ? target_ : nullptr; }
    operator T*() const { return Get(); }  // NOLINT: reads like the pointer it replaces
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset(T* target = nullptr) {
        target_ = target;
        if (!target) {
            world_ = nullptr;
            id_ = {};
            return;
        }
        const SceneObject* obj = ObjectOf(target);
        world_ = &obj->world();
        id_ = obj->handleId();
    }

private:
    static const SceneObject* ObjectOf(const SceneObject* o) { return o; }
    template <class B> static const SceneObject* ObjectOf(const B* b) { return b->object(); }

    T* target_ = nullptr;
    const World* world_ = nullptr;
    ObjectId id_;
};

}  // namespace eng
