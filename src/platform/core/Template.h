#pragma once
// A template is a recipe that builds a fresh object tree. Spawning it gives the same tree
// every time, and references made inside the recipe point inside the new tree.
#include <functional>
#include <string>

namespace eng {

class SceneObject;

struct Template {
    std::string name;
    // Fills a fresh root (already named after the template): components, children, fields.
    std::function<void(SceneObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace eng
