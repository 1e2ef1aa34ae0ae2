#pragma once
// A part of a game object. Engine parts (colliders, cameras, renderers, screen elements)
// and the game's behaviours all derive from it.
#include <string_view>
#include <type_traits>

#include "engine/object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;
class World;

// Names a component class at run time, for the runner's "call CLASS.OPERATION" and the dump.
#define TILT_TYPE(Name)                          \
    std::string_view typeName() const override { \
        return #Name;                            \
    }

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    virtual std::string_view typeName() const { return "Component"; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

protected:
    Component() = default;
    // Engine-side lifecycle, called by the world; behaviours map them to their hooks.
    virtual void engineAwake() {}
    virtual void engineEnable() {}
    virtual void engineDisable() {}
    virtual void engineDestroy() {}

    // Set by MeshRenderer: the per-frame passes over every component pick out the renderers
    // by this rather than by a cast that fails for nearly all of them.
    bool meshRenderer_ = false;
    // Set by Rigidbody, for the same reason: colliders look for theirs at every contact.
    bool rigidbody_ = false;

private:
    friend class GameObject;
    friend class World;
    friend class CameraSystem;
    friend class Collider;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // between engineEnable and engineDisable
    // A behaviour whose class has its own onBecameInvisible: the visibility pass follows only
    // the objects that carry one (set where the component is made, from its class).
    bool hearsInvisible_ = false;
};

// Whether a component class handles onBecameInvisible itself rather than inheriting the empty
// hook: the hook's member pointer names the class that declares it last.
template <class T>
constexpr bool hearsInvisible() {
    if constexpr (!std::is_base_of_v<Behaviour, T>)
        return false;
    else if constexpr (requires { &T::onBecameInvisible; })
        return !std::is_same_v<decltype(&T::onBecameInvisible), void (Behaviour::*)()>;
    else
        return true;  // overloaded or otherwise unclear: followed, to be safe
}

}  // namespace engine
