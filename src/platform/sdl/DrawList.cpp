/*
 * Gathers the root canvases to draw and caches which UI components each object has. Gather walks
 * the world's objects, refreshing one cache slot per object, then rebuilds the address-to-slot
 * table if the object list changed. Only then can it drop nested canvases, because that step looks
 * up parents through PartsOf. The remaining canvases are sorted last.
 */
#include "platform/sdl/DrawList.h"

#include <algorithm>

#include "platform/ui/UI.h"

namespace eng::sdl {

DrawList::DrawList() {
    parts_.reserve(4096);
    slotOf_.reserve(4096);
    canvases_.reserve(32);
}

const ObjectParts& DrawList::Refresh(std::size_t slot, const SceneObject& obj) {
    ObjectParts& p = parts_[slot];
    if (p.id == obj.id() && p.componentCount == obj.components().size()) return p;
    // Only a different object in the slot makes the address table stale; a changed component count
    // leaves the object where it was.
    if (p.id != obj.id()) slotsDirty_ = true;
    p = ObjectParts{};
    p.id = obj.id();
    p.componentCount = obj.components().size();
    for (const auto& c : obj.components()) {
        Behaviour* b = c.get();
        // The first component of each kind wins; later ones of the same kind are ignored.
        if (!p.canvas) p.canvas = dynamic_cast<Canvas*>(b);
        if (!p.rect) p.rect = dynamic_cast<RectTransform*>(b);
        if (!p.image) p.image = dynamic_cast<Image*>(b);
        if (!p.text) p.text = dynamic_cast<Text*>(b);
        if (!p.button) p.button = dynamic_cast<Button*>(b);
        if (!p.slider) p.slider = dynamic_cast<Slider*>(b);
    }
    return p;
}

void DrawList::Gather(const World& world) {
    canvases_.clear();
    const auto& objects = world.objects();
    if (parts_.size() != objects.size()) {
        parts_.resize(objects.size());
        slotsDirty_ = true;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& obj = *objects[i];
        // Refreshed before the hidden objects are skipped, so PartsOf can answer for them too.
        const ObjectParts& p = Refresh(i, obj);
        if (obj.destroyRequested() || !obj.activeInHierarchy()) continue;
        if (p.canvas && p.canvas->enabled()) canvases_.push_back(p.canvas);
    }
    // This has to follow the loop, since Refresh is what notices that a slot holds another object.
    // Sorting by address is what lets PartsOf use a binary search.
    if (slotsDirty_) {
        slotOf_.clear();
        for (std::size_t i = 0; i < objects.size(); ++i) slotOf_.emplace_back(objects[i].get(), i);
        std::sort(slotOf_.begin(), slotOf_.end());
        slotsDirty_ = false;
    }
    // A canvas inside another draws with it, not on its own.
    std::erase_if(canvases_, [this](const Canvas* c) {
        // The canvas of an ancestor counts even when it is disabled, so a canvas nested in a
        // disabled one is not drawn on its own either.
        for (const SceneObject* o = c->object()->parentObject(); o; o = o->parentObject())
            if (const ObjectParts* p = PartsOf(o); p && p->canvas) return true;
        return false;
    });
    // Stable by sorting order, in place (std::stable_sort would take a buffer every frame);
    // a scene has a handful of canvases.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
}

const ObjectParts* DrawList::PartsOf(const SceneObject* obj) const {
    auto it = std::lower_bound(slotOf_.begin(), slotOf_.end(), obj,
                               [](const std::pair<const SceneObject*, std::size_t>& e, const SceneObject* o) { return e.first < o; });
    if (it == slotOf_.end() || it->first != obj || it->second >= parts_.size()) return nullptr;
    const ObjectParts& p = parts_[it->second];
    // The id is compared as well as the address, because a new object can be given the address of
    // a destroyed one.
    return p.id == obj->id() ? &p : nullptr;
}

}  // namespace eng::sdl
