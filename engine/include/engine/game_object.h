#pragma once
// A named, tagged object in the world with a transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/arg.h"
#include "engine/component.h"
#include "engine/transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // cameras draw the layers in their mask

    World& world() const { return *world_; }
    std::uint64_t id() const { return id_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    // Survives scene changes (roots only, as in the loading flow).
    void dontDestroyOnLoad() { persistent_ = true; }
    bool persistent() const { return persistent_; }

    template <class T, class... A>
    T* addComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        attach(std::move(owned), hooksOf<T>());
        return raw;
    }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every behaviour of this object that has it.
    // No receiver is fine. Returns how many received it.
    int sendMessage(std::string_view operation, const Arg& arg = {});

private:
    friend class World;
    friend class Transform;
    friend class CameraSystem;
    void attach(std::unique_ptr<Component> c, std::uint8_t hooks);
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject().collect<T>(out, includeInactive);
    }

    World* world_;
    std::uint64_t id_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool staged_ = false;           // made by an asynchronous build that has not activated yet
    std::uint32_t inViewPass_ = 0;  // the last visibility pass that found it in view
    // A mesh renderer was attached at some time (it may be gone since): the visibility pass
    // skips the components of the many objects that never had one.
    bool hadMeshRenderer_ = false;
    // Followed by the visibility pass: a behaviour of it handles onBecameInvisible.
    bool watchedForView_ = false;
};

}  // namespace engine
