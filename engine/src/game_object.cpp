#include "engine/game_object.h"

#include "engine/assert.h"
#include "engine/behaviour.h"
#include "engine/camera_system.h"
#include "engine/mesh_renderer.h"
#include "engine/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), id_(world.nextObjectId_++), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    const bool was = activeInHierarchy();
    activeSelf_ = on;
    const bool now = activeInHierarchy();
    if (was != now) world_->activationChanged(*this, now);
}

void GameObject::attach(std::unique_ptr<Component> c, std::uint8_t hooks) {
    // The component would wake on an object that is gone at the end of the frame.
    TILTRIDE_ASSERT(!destroyRequested(),
                    "addComponent on an object whose destruction was already requested");
    c->gameObject_ = this;
    c->hooks_ = hooks;
    if (c->meshRenderer_) {
        hadMeshRenderer_ = true;
        // Not seen by any pass yet: invisible until the next one.
        auto& r = static_cast<MeshRenderer&>(*c);
        r.visiblePass_ = world_->cameras().pass_;
    }
    if (c->hooks_ & kHookBecameInvisible) world_->cameras().watch(*this);
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->componentAttached(ref);
}

int GameObject::sendMessage(std::string_view operation, const Arg& arg) {
    int received = 0;
    // Receivers may add components; walk by index over the ones present now.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (b && !b->destroyRequested() && b->call(operation, arg)) ++received;
    }
    return received;
}

}  // namespace engine
