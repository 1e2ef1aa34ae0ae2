#pragma once
// A template object: a builder that makes the object with its components and children.
// World::instantiate runs it inside a build, so the copy wakes with its fields filled.
#include <functional>
#include <string>

namespace engine {

class GameObject;
class World;

struct Prefab {
    std::string name;
    std::function<GameObject*(World&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
