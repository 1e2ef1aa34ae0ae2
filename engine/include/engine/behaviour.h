#pragma once
// The base of the game's behaviours: lifecycle hooks, operations reachable by name,
// timed invocations and step-wise routines.
//
// Hook order for an object that comes into the scene active: awake, onEnable (both at once),
// then start just before its first update; update every frame, lateUpdate after every
// update of the frame; fixedUpdate once per physics step; onDisable/onDestroy on the way out.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/arg.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    using Operation = std::function<void(const Arg&)>;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Contacts, delivered after the physics step, once per contact.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}
    // Raised when no camera sees any renderer of this object any more.
    virtual void onBecameInvisible() {}

    // Operations by name: what invocations, messages, tweens and the runner call.
    void operation(std::string name, Operation op) { operations_[std::move(name)] = std::move(op); }
    template <class C>
    void operation(std::string name, void (C::*fn)()) {
        C* self = static_cast<C*>(this);
        operations_[std::move(name)] = [self, fn](const Arg&) { (self->*fn)(); };
    }
    template <class C, class A>
    void operation(std::string name, void (C::*fn)(A)) {
        using V = std::remove_cvref_t<A>;
        C* self = static_cast<C*>(this);
        std::string label = name;
        operations_[std::move(name)] = [self, fn, label](const Arg& a) {
            if (auto v = argAs<V>(a))
                (self->*fn)(*v);
            else
                reportBadArg(label, a);
        };
    }
    bool hasOperation(std::string_view name) const;
    // Runs the named operation; false when this behaviour has none of that name.
    bool call(std::string_view name, const Arg& arg = {});

    // Timed invocations in game time. They go on while the behaviour is disabled and end
    // when it is destroyed.
    void invoke(const std::string& name, float delay);
    void invokeRepeating(const std::string& name, float firstDelay, float period);
    void cancelInvoke();
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;

    // Routines: run at once to their first wait.
    void startCoroutine(Routine routine);
    void stopAllCoroutines();

protected:
    Behaviour() = default;

private:
    friend class World;
    static void reportBadArg(const std::string& name, const Arg& a);
    void engineAwake() override;
    void engineEnable() override;
    void engineDisable() override;
    void engineDestroy() override;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, Operation, NameHash, std::equal_to<>> operations_;
    bool started_ = false;
    bool inBehaviourList_ = false;
};

}  // namespace engine
