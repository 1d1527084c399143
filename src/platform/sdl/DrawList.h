#pragma once
#include "platform/EngineInternal.h"
// The UI a frame draws, gathered from the world once per frame: the shown root canvases, and
// the components of every object the UI walk meets. Component lookups are cached per object
// (keyed by the object's id and its component count), so a steady frame neither casts per
// object nor allocates. (Meshes, lines and cameras register themselves with RenderSettings.)
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace eng {
class Canvas;
class RectTransform;
class Image;
class Text;
class Button;
class Slider;
}  // namespace eng

namespace eng::sdl {

// The components the renderers care about, found once per object.
struct ObjectParts {
    std::uint64_t id = 0;
    std::size_t componentCount = 0;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
};

class DrawList {
public:
    DrawList();
    void Gather(const World& world);

    // Shown root canvases, lowest sorting order first (drawn first, hit last); among equals
    // the one made first.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Parts of a live object (valid after Gather in the same frame).
    const ObjectParts* PartsOf(const SceneObject* obj) const;

private:
    const ObjectParts& Refresh(std::size_t slot, const SceneObject& obj);

    std::vector<ObjectParts> parts_;  // parallel to World::objects()
    // Object to slot, sorted by object, rebuilt only when the world's object list changed (a
    // sorted vector: rebuilding it allocates nothing once it has grown).
    std::vector<std::pair<const SceneObject*, std::size_t>> slotOf_;
    bool slotsDirty_ = true;
    std::vector<Canvas*> canvases_;
};

}  // namespace eng::sdl
