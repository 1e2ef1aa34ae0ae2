#include "engine/transform.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {
namespace {
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;  // keeps 360 - epsilon from reading as 360
    return d;
}
}  // namespace

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
    // Inverse of qy * qx * qz: read pitch from the rotated forward/up axes.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m = Ry * Rx * Rz; m[2] is the image of +z, m[1] of +y, m[0] of +x (columns).
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::fabs(sinX) < 0.99999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: yaw and roll share one axis
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

glm::mat4 Transform::localMatrix() const {
    // Built directly (rotation columns scaled, translation last): it runs for every collider and
    // renderer every frame, and three chained 4x4 products cost several times as much.
    const glm::mat3 r = glm::mat3_cast(localRotation);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(r[0] * localScale.x, 0.0f);
    m[1] = glm::vec4(r[1] * localScale.y, 0.0f);
    m[2] = glm::vec4(r[2] * localScale.z, 0.0f);
    m[3] = glm::vec4(localPosition, 1.0f);
    return m;
}

namespace {
// Stamps of remembered matrices: a new one for every matrix made, so that a child can tell that
// its parent's matrix changed since it made its own.
std::uint64_t lastStamp = 0;

template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const glm::mat4& Transform::world() const {
    const glm::mat4* parentMatrix = parent_ ? &parent_->world() : nullptr;
    const std::uint64_t parentStamp = parent_ ? parent_->cache_.stamp : 0;
    WorldCache& c = cache_;
    if (c.stamp != 0 && c.parent == parent_ && c.parentStamp == parentStamp &&
        sameBits(c.position, localPosition) && sameBits(c.rotation, localRotation) &&
        sameBits(c.scale, localScale))
        return c.matrix;
    c.matrix = parentMatrix ? *parentMatrix * localMatrix() : localMatrix();
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = parent_;
    c.parentStamp = parentStamp;
    c.stamp = ++lastStamp;
    return c.matrix;
}

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->world() * glm::vec4(localPosition, 1)) : localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(world, 1)) : world;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    const glm::vec3 pos = position();
    const glm::quat rot = rotation();
    const glm::vec3 scale = lossyScale();
    const bool wasActive = owner_->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScale =
            glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                      ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    const bool nowActive = owner_->activeInHierarchy();
    if (wasActive != nowActive) owner_->world().activationChanged(*owner_, nowActive);
}

Transform* Transform::find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->owner_->name == childName) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
