#pragma once
// A part of a game object. Engine parts (colliders, cameras, renderers, screen elements)
// and the game's behaviours all derive from it.
#include <cstdint>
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
    // The behaviour hooks its class declares itself (see hooksOf): the frame's loops and the
    // visibility pass pass over the behaviours that would only run the empty hooks.
    std::uint8_t hooks_ = 0xFF;
};

// Bits of Component::hooks_.
enum ComponentHook : std::uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kHookBecameInvisible = 8,
};

// Whether a behaviour class declares a hook itself (or in a base class between it and
// Behaviour) rather than inheriting the empty one: the hook's member pointer names the class
// that declares it last. A name it cannot tell (an overload) counts as declared.
#define TILTRIDE_OWN_HOOK(T, hook)                                             \
    [] {                                                                       \
        if constexpr (requires { &T::hook; })                                  \
            return !std::is_same_v<decltype(&T::hook), void (Behaviour::*)()>; \
        else                                                                   \
            return true;                                                       \
    }()

template <class T>
constexpr std::uint8_t hooksOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint8_t bits = 0;
        if (TILTRIDE_OWN_HOOK(T, update)) bits |= kHookUpdate;
        if (TILTRIDE_OWN_HOOK(T, lateUpdate)) bits |= kHookLateUpdate;
        if (TILTRIDE_OWN_HOOK(T, fixedUpdate)) bits |= kHookFixedUpdate;
        if (TILTRIDE_OWN_HOOK(T, onBecameInvisible)) bits |= kHookBecameInvisible;
        return bits;
    }
}
#undef TILTRIDE_OWN_HOOK

}  // namespace engine
