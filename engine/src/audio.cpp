#include "engine/audio.h"

namespace engine {
AudioSystem::AudioSystem(World& world) : world_(world) {}
AudioSystem::~AudioSystem() = default;
void AudioSystem::update(float) {}
}  // namespace engine
