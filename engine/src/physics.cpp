#include "engine/physics.h"

namespace engine {
PhysicsWorld::PhysicsWorld(World& world) : world_(world) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
}  // namespace engine
