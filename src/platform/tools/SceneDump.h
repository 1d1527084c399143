#pragma once
// A JSON picture of what is alive: the active scene's object trees and those of the objects
// that survive scene changes, with each component's type and its Inspect() fields. Written at
// exit by --dump-scene, read by people and by tests.
#include <string>

namespace eng {

class Engine;

namespace tools {

std::string SceneDumpJson(Engine& engine);
// False with the reason when the file cannot be written.
bool WriteSceneDump(Engine& engine, const std::string& path, std::string& error);
// "CarController" for a component of class ::CarController or eng::AudioSource -> "AudioSource".
std::string ComponentTypeName(const void* typeInfo);

}  // namespace tools
}  // namespace eng
