/*
 * Walks the live object trees and turns them into one JSON text, which can be saved to a file. The
 * walk starts at the world's roots and recurses through transforms, while each component reports
 * its fields through an inspector that stores them as JSON. The text is built whole in memory
 * before it is written. Keys keep the order they are inserted in, so the order of the assignments
 * is the layout of the dump.
 */
#include "platform/tools/SceneDump.h"

#include <cxxabi.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <typeinfo>
#include <vector>

#include "platform/core/Engine.h"

namespace eng::tools {
namespace {

using Json = nlohmann::ordered_json;

// Collects what one component reports from Inspect. The using-declaration keeps the base overloads
// visible, which these overrides would otherwise hide.
class JsonInspector final : public Inspector {
public:
    Json fields = Json::object();
    // Copied because the view may point at a temporary, as with the label lists Button reports.
    void Field(const char* name, std::string_view value) override { fields[name] = std::string(value); }
    void Field(const char* name, double value) override { fields[name] = value; }
    void Field(const char* name, bool value) override { fields[name] = value; }
    using Inspector::Field;
};

Json Vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

Json DumpObject(const SceneObject& obj) {
    Json o = Json::object();
    o["name"] = obj.name;
    o["tag"] = obj.tag;
    o["activeSelf"] = obj.activeSelf();
    o["activeInHierarchy"] = obj.activeInHierarchy();
    const Transform* t = obj.transform();
    o["localPosition"] = Vec(t->localPosition);
    o["position"] = Vec(t->position());
    o["localEulerAngles"] = Vec(t->localEulerAngles);
    o["localScale"] = Vec(t->localScale);
    Json components = Json::array();
    for (const auto& c : obj.components()) {
        Json comp = Json::object();
        // typeid on a reference to a polymorphic object gives its runtime class, not Behaviour.
        const Behaviour& component = *c;
        comp["type"] = ComponentTypeName(&typeid(component));
        comp["enabled"] = c->enabled();
        JsonInspector fields;
        c->Inspect(fields);
        comp["fields"] = std::move(fields.fields);
        components.push_back(std::move(comp));
    }
    o["components"] = std::move(components);
    Json children = Json::array();
    for (const Transform* child : t->children()) children.push_back(DumpObject(*child->object()));
    o["children"] = std::move(children);
    return o;
}

}  // namespace

std::string ComponentTypeName(const void* typeInfo) {
    const char* mangled = static_cast<const std::type_info*>(typeInfo)->name();
    int status = 0;
    // The result comes from malloc, hence the free below. On failure the mangled name is used
    // instead.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Drop the namespaces of the class itself, not those inside template arguments.
    std::size_t angle = name.find('<');
    // For "eng::Foo<eng::Bar>" the search runs back from the '<' at 8, finds "::" at 3 and leaves
    // "Foo<eng::Bar>".
    std::size_t colons = name.rfind("::", angle);
    if (colons != std::string::npos) name.erase(0, colons + 2);
    if (name.starts_with("(anonymous namespace)")) name.erase(0, std::strlen("(anonymous namespace)"));
    return name;
}

std::string SceneDumpJson(Engine& engine) {
    std::vector<SceneObject*> roots;
    engine.world().Roots(roots);
    Json scene = Json::object();
    scene["index"] = engine.scenes().activeSceneIndex();
    scene["name"] = engine.scenes().activeSceneName();
    Json sceneRoots = Json::array();
    Json surviving = Json::array();
    for (SceneObject* r : roots) (r->survivesSceneChange() ? surviving : sceneRoots).push_back(DumpObject(*r));
    scene["roots"] = std::move(sceneRoots);
    Json doc = Json::object();
    doc["scene"] = std::move(scene);
    doc["surviving"] = std::move(surviving);
    // Invalid UTF-8 becomes a replacement character, where dump would by default throw.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteSceneDump(Engine& engine, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    out << SceneDumpJson(engine);
    // Closing flushes the buffer, so a full disk shows up in the check below.
    out.close();
    if (!out) {
        error = "write failed";
        return false;
    }
    return true;
}

}  // namespace eng::tools
