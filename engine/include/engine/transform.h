#pragma once
// Position, rotation and scale of an object relative to its parent.
// The road runs along +z, +x is to the right and +y up; views look along their +z
// (left-handed, as the scene content is written).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);  // each angle in [0, 360)

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation); }
    void setLocalEulerAngles(const glm::vec3& degrees) { localRotation = quatFromEuler(degrees); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const glm::vec3& localDegrees) {
        localRotation = localRotation * quatFromEuler(localDegrees);
    }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const { return world(); }
    // The same matrix without a copy, and a number that changes whenever it changes (never 0):
    // what a reader that keeps something made from the matrix compares.
    const glm::mat4& localToWorldRef() const { return world(); }
    std::uint64_t localToWorldStamp() const {
        world();
        return cache_.stamp;
    }
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(const glm::vec3& p) const {
        return glm::vec3(localToWorld() * glm::vec4(p, 1));
    }
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const {
        return glm::vec3(worldToLocal() * glm::vec4(p, 1));
    }

    Transform* parent() const { return parent_; }
    // Keeps the world position and rotation unless told otherwise.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    Transform* find(std::string_view childName) const;  // a direct child by exact name
    Transform* root();
    bool isChildOf(const Transform& other) const;

private:
    friend class World;
    // The world matrix, remembered with the local values and the parent's matrix it was made
    // from: most objects do not move between two readings, and the visibility pass, the
    // colliders and the renderer each read every object's matrix every frame. The local
    // values are public fields, so a reading compares them (bit for bit) instead of relying
    // on a flag that every writer would have to set.
    const glm::mat4& world() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    // The local values as the last step began (see World::keepPreviousPoses), and the frame
    // they were taken at (-1: never).
    glm::vec3 previousPosition_{0.0f};
    glm::quat previousRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 previousScale_{1.0f};
    std::int64_t previousFrame_ = -1;
    std::vector<Transform*> children_;

    struct WorldCache {
        glm::mat4 matrix{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0: nothing remembered; else unique to this matrix
    };
    mutable WorldCache cache_;
};

}  // namespace engine
