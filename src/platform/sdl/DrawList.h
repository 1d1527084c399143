#pragma once
// What a frame draws, gathered from the world once per frame: the shown mesh renderers, line
// renderers and canvases. Component lookups are cached per object (keyed by the object's id and
// its component count), so a steady frame neither casts per object nor allocates.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"

namespace eng {
class MeshRenderer;
class LineRenderer;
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
    MeshRenderer* mesh = nullptr;
    LineRenderer* line = nullptr;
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

    const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    // Shown canvases, lowest sorting order first (drawn first, hit last).
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Parts of a live object (valid after Gather in the same frame).
    const ObjectParts* PartsOf(const SceneObject* obj) const;

private:
    const ObjectParts& Refresh(std::size_t slot, const SceneObject& obj);

    std::vector<ObjectParts> parts_;  // parallel to World::objects()
    // Object to slot, rebuilt only when the world's object list changed.
    std::unordered_map<const SceneObject*, std::size_t> slotOf_;
    bool slotsDirty_ = true;
    std::vector<MeshRenderer*> meshes_;
    std::vector<LineRenderer*> lines_;
    std::vector<Canvas*> canvases_;
};

}  // namespace eng::sdl
