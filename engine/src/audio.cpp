#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_source.h"
#include "engine/headless_audio_device.h"
#include "engine/log.h"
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
    return unit(s->volume) * unit(v.volumeScale);
}

void AudioSystem::update(float) {
    // Voices whose source is gone are stopped; finished ones end by themselves on the device.
    std::erase_if(voices_, [&](const Voice& v) {
        if (!finished(v)) return false;
        if (!v.source || v.source->destroyRequested()) device_->stop(v.id);
        return true;
    });
    for (auto& v : voices_) {
        const float vol = volumeFor(v);
        if (vol != v.sentVolume) {
            v.sentVolume = vol;
            device_->setVolume(v.id, vol);
        }
        // A source's pitch bends its own sound, not the one-shots it fired.
        const AudioSource* s = v.source.get();
        if (!s || v.oneShot) continue;
        const float pitch = pitchOf(*s);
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
    for (const Voice& v : voices_) {
        device_->play(v.id, *v.clip, v.sentVolume, v.sentPitch, v.loop);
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
    v.sentVolume = volumeFor(v);
    voices_.push_back(v);
    device_->play(id, *clip, v.sentVolume, pitch, loop);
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
