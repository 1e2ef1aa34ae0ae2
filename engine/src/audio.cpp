#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/camera_system.h"
#include "engine/game_object.h"
#include "engine/headless_audio_device.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {

// Frame times are summed in floating point; a clip of 0.5 s at 60 frames a second must end
// after exactly 30 frames, not 31.
constexpr double kTimeSlack = 1e-6;

// A sound with at most this long left plays out when its source is destroyed.
constexpr double kPlayOut = 0.5;

float unit(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// The speed of sound in world units a second: the doppler shift of a vehicle passing at road
// speeds is a few semitones, as a passer-by hears it.
constexpr float kSoundSpeed = 343.0f;
// Farther than this between two frames is a cut, not a movement.
constexpr float kCutDistance = 10.0f;

// Fired again in the frame a one-shot started, it plays this much louder for each doubling of
// the count and a semitone higher, up to four doublings.
constexpr float kMergedLouder = 0.2f;
constexpr float kMergedDoublings = 4.0f;

}  // namespace

AudioSystem::AudioSystem(World& world)
    : world_(world), device_(std::make_unique<HeadlessAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

double AudioSystem::now() const {
    return world_.time().unscaledTime;
}

bool AudioSystem::finished(const Voice& v) const {
    if (!v.source || v.source->destroyRequested()) return true;
    if (v.loop) return false;
    const double at = v.pausedAt >= 0 ? v.pausedAt : now();
    return at - v.started >= v.length - kTimeSlack;
}

bool AudioSystem::sounding(const Voice& v) const {
    return v.pausedAt < 0 && !finished(v);
}

float AudioSystem::pitchOf(const AudioSource& s) {
    return std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.01f, 8.0f) : 1.0f;
}

float AudioSystem::volumeFor(const Voice& v) const {
    const AudioSource* s = v.source.get();
    if (!s || s->mute) return 0.0f;
    return unit(unit(s->volume) * unit(v.volumeScale) * v.louder * v.gain);
}

float AudioSystem::pitchFor(const Voice& v) const {
    const AudioSource* s = v.source.get();
    const float own = v.oneShot || !s ? v.basePitch : pitchOf(*s);
    return std::clamp(own * v.doppler, 0.01f, 8.0f);
}

// Where a placed source is heard: its side of the camera, its distance, its approach.
void AudioSystem::place(Voice& v, float unscaledDt) const {
    const AudioSource* s = v.source.get();
    const float blend =
        s && std::isfinite(s->spatialBlend) ? std::clamp(s->spatialBlend, 0.0f, 1.0f) : 0.0f;
    const Camera* camera = blend > 0.0f ? world_.cameras().main() : nullptr;
    if (!camera) {
        v.gain = 1.0f;
        v.pan = 0.0f;
        v.doppler = 1.0f;
        return;
    }
    const Transform& ear = camera->transform();
    const glm::vec3 to = s->transform().position() - ear.position();
    const float distance = glm::length(to);
    if (!std::isfinite(distance)) return;
    const float nearD = std::max(0.01f, s->minDistance);
    const float farD = std::max(nearD + 0.01f, s->maxDistance);
    // Inverse with distance past the near range, and down to nothing over the last quarter of
    // the far one, so that a vehicle fades in from the horizon without a step.
    const float inverse = nearD / std::max(distance, nearD);
    const float edge = std::clamp((farD - distance) / (0.25f * farD), 0.0f, 1.0f);
    v.gain = 1.0f + blend * (inverse * edge - 1.0f);
    const float side = distance > 1e-3f ? glm::dot(to / distance, ear.right()) : 0.0f;
    // A sound right beside the listener is in one ear; one straight ahead in both.
    v.pan = std::clamp(blend * side, -1.0f, 1.0f);
    // A jump (the camera cut to another view, a source moved into place) is no approach.
    if (v.distance >= 0.0f && unscaledDt > 0.0f && std::abs(distance - v.distance) < kCutDistance) {
        const float measured = (distance - v.distance) / unscaledDt;
        v.radialSpeed += 0.35f * (measured - v.radialSpeed);
    }
    v.distance = distance;
    const float level =
        std::isfinite(s->dopplerLevel) ? std::clamp(s->dopplerLevel, 0.0f, 5.0f) : 0.0f;
    const float shift =
        kSoundSpeed / std::max(kSoundSpeed * 0.25f, kSoundSpeed + level * blend * v.radialSpeed);
    v.doppler = std::clamp(shift, 0.5f, 2.0f);
}

void AudioSystem::update(float unscaledDt) {
    // Voices whose source is gone are stopped; finished ones end by themselves on the device.
    std::erase_if(voices_, [&](const Voice& v) {
        if (!finished(v)) return false;
        if (!v.source || v.source->destroyRequested()) device_->stop(v.id);
        return true;
    });
    for (auto& v : voices_) {
        if (v.pausedAt < 0) place(v, unscaledDt);
        const float vol = volumeFor(v);
        if (vol != v.sentVolume) {
            v.sentVolume = vol;
            device_->setVolume(v.id, vol);
        }
        if (v.pan != v.sentPan) {
            v.sentPan = v.pan;
            device_->setPan(v.id, v.pan);
        }
        // A source's pitch bends its own sound, not the one-shots it fired; the approach
        // bends both.
        const float pitch = pitchFor(v);
        if (pitch == v.sentPitch) continue;
        // What is left of the sound now plays at the new speed.
        const double at = (v.pausedAt >= 0 ? v.pausedAt : now()) - v.started;
        v.length = at + (v.length - at) * v.sentPitch / pitch;
        v.sentPitch = pitch;
        device_->setPitch(v.id, pitch);
    }
}

AudioClipPtr AudioSystem::clip(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    AudioClipPtr c = device_->loadClip(name);
    if (!c) Log::error("Audio: no clip named ", name);
    clips_.emplace(name, c);
    return c;
}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = unit(volume);
    device_->setListenerVolume(listenerVolume_);
}

void AudioSystem::setBusVolume(AudioBus bus, float volume) {
    const int b = static_cast<int>(bus);
    if (b < 0 || b >= kAudioBusCount) return;
    busVolumes_[static_cast<std::size_t>(b)] = unit(volume);
    device_->setBusVolume(bus, busVolumes_[static_cast<std::size_t>(b)]);
}

float AudioSystem::busVolume(AudioBus bus) const {
    const int b = static_cast<int>(bus);
    return b >= 0 && b < kAudioBusCount ? busVolumes_[static_cast<std::size_t>(b)] : 0.0f;
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    for (const auto& v : voices_) device_->stop(v.id);
    // The voices go on, on the new device: a sound device that opens a few frames into a scene
    // (as the window's does) still plays the scene's looping sounds, and what the sources say
    // of their playing does not change. A sound under way starts again from its beginning; one
    // that has ended is dropped.
    std::erase_if(voices_, [&](const Voice& v) { return finished(v); });
    clips_.clear();
    device_ = std::move(device);
    device_->setListenerVolume(listenerVolume_);
    for (int b = 0; b < kAudioBusCount; ++b)
        device_->setBusVolume(static_cast<AudioBus>(b), busVolumes_[static_cast<std::size_t>(b)]);
    for (const Voice& v : voices_) {
        device_->start(v.id, *v.clip,
                       VoiceStart{v.sentVolume, v.sentPitch, v.sentPan, v.loop, v.bus});
        if (v.pausedAt >= 0) device_->pause(v.id);
    }
}

HeadlessAudioDevice* AudioSystem::headless() const {
    return dynamic_cast<HeadlessAudioDevice*>(device_.get());
}

int AudioSystem::playingCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return sounding(v); }));
}

VoiceId AudioSystem::startVoice(AudioSource& source, const AudioClipPtr& clip, float volumeScale,
                                bool loop, bool oneShot) {
    const std::int64_t frame = world_.time().frameCount;
    if (oneShot) {
        // The same clip again from the same source in the same frame: one voice, fuller.
        for (Voice& v : voices_) {
            if (!v.oneShot || v.frame != frame || v.clip != clip || v.source.get() != &source ||
                v.pausedAt >= 0 || finished(v))
                continue;
            ++v.merged;
            const float doublings = std::min(kMergedDoublings, std::log2(float(v.merged)));
            v.louder = 1.0f + kMergedLouder * doublings;
            v.basePitch = pitchOf(source) * std::exp2(doublings / 12.0f);
            return v.id;
        }
    }
    const VoiceId id = nextVoice_++;
    const float pitch = pitchOf(source);
    Voice v{.id = id,
            .source = &source,
            .clip = clip,
            .volumeScale = volumeScale,
            .sentVolume = 0.0f,
            .sentPitch = pitch,
            .started = now(),
            .length = clip->length / pitch,
            .pausedAt = -1.0,
            .loop = loop,
            .oneShot = oneShot};
    v.basePitch = pitch;
    v.frame = frame;
    v.bus = source.bus;
    place(v, 0.0f);
    v.sentVolume = volumeFor(v);
    v.sentPan = v.pan;
    voices_.push_back(v);
    device_->start(id, *clip, VoiceStart{v.sentVolume, pitch, v.pan, loop, v.bus});
    return id;
}

void AudioSystem::stopVoices(const AudioSource& source, bool oneShotsToo) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.source.get() != &source || (v.oneShot && !oneShotsToo)) return false;
        device_->stop(v.id);
        return true;
    });
}

void AudioSystem::releaseVoices(const AudioSource& source) {
    const double t = now();
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.source.get() != &source) return false;
        // The button that loads another scene destroys its own click: a short sound under way
        // is left to the device to finish, long and looping ones stop with their object.
        const bool playsOut = !v.loop && v.pausedAt < 0 && v.length - (t - v.started) <= kPlayOut;
        if (!playsOut) device_->stop(v.id);
        return true;
    });
}

void AudioSystem::pauseVoices(const AudioSource& source, bool paused) {
    const double t = now();
    for (auto& v : voices_) {
        if (v.source.get() != &source || finished(v) || (v.pausedAt >= 0) == paused) continue;
        if (paused) {
            v.pausedAt = t;
            device_->pause(v.id);
        } else {
            v.started += t - v.pausedAt;
            v.pausedAt = -1;
            device_->resume(v.id);
        }
    }
}

bool AudioSystem::isPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.get() == &source && sounding(v); });
}

float AudioSystem::playbackTime(const AudioSource& source) const {
    for (const auto& v : voices_) {
        if (v.source.get() != &source || v.oneShot || finished(v)) continue;
        const double at = (v.pausedAt >= 0 ? v.pausedAt : now()) - v.started;
        return static_cast<float>(v.loop && v.length > 0 ? std::fmod(at, v.length) : at);
    }
    return 0.0f;
}

}  // namespace engine
