#include "engine/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

float pitchIn(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.01f, 8.0f) : 1.0f;
}

float panIn(float p) {
    return std::isfinite(p) ? std::clamp(p, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

AudioMixer::AudioMixer(int sampleRate)
    : rate_(std::max(1, sampleRate)),
      // The limiter lets go over about a fifth of a second: quick enough not to leave a hole
      // after a crash, slow enough not to pump with the music's beat.
      release_(1.0f - std::exp(-1.0f / (0.2f * static_cast<float>(std::max(1, sampleRate))))),
      streamed_(2 * kBlock),
      floats_(2 * kBlock) {}

AudioMixer::Slot* AudioMixer::find(MixVoiceId id) {
    if (!id) return nullptr;
    for (Slot& s : slots_)
        if (s.id == id) return &s;
    return nullptr;
}

const AudioMixer::Slot* AudioMixer::find(MixVoiceId id) const {
    return const_cast<AudioMixer*>(this)->find(id);
}

bool AudioMixer::play(MixVoiceId id, MixSoundPtr sound, const MixVoice& voice) {
    if (!id || !sound || sound->frameCount() == 0) return false;
    // Built outside the lock: a stream may allocate its state.
    std::unique_ptr<SoundStream> stream = sound->stream ? sound->stream() : nullptr;
    if (sound->stream && !stream) return false;
    std::lock_guard lock(mutex_);
    if (Slot* old = find(id)) release(*old);
    if (sound->maxVoices > 0) {
        int count = 0;
        Slot* oldest = nullptr;
        for (Slot& s : slots_) {
            if (!s.id || s.stopping || s.sound != sound) continue;
            ++count;
            if (!oldest || s.order < oldest->order) oldest = &s;
        }
        if (count >= sound->maxVoices && oldest) oldest->stopping = true;
    }
    Slot* free = nullptr;
    for (Slot& s : slots_)
        if (!s.id && !s.stopping) {
            free = &s;
            break;
        }
    if (!free) {
        // A voice fading out after its stop is nearly silent already: it gives way.
        for (Slot& s : slots_)
            if (!s.id && s.stopping && (!free || s.left + s.right < free->left + free->right))
                free = &s;
        if (!free) return false;
    }
    free->id = id;
    free->sound = std::move(sound);
    free->stream = std::move(stream);
    free->position = 0;
    free->params = voice;
    free->params.volume = unit(voice.volume);
    free->params.pitch = pitchIn(voice.pitch);
    free->params.pan = panIn(voice.pan);
    free->left = free->right = 0;  // fades in over the first block: no click
    free->paused = free->stopping = free->ended = false;
    free->order = nextOrder_++;
    return true;
}

void AudioMixer::stop(MixVoiceId id) {
    std::lock_guard lock(mutex_);
    if (Slot* s = find(id)) {
        // The id is free at once; the sound fades out over the next block.
        s->stopping = true;
        s->id = 0;
    }
}

void AudioMixer::setVolume(MixVoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Slot* s = find(id)) s->params.volume = unit(volume);
}

void AudioMixer::setPitch(MixVoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Slot* s = find(id)) s->params.pitch = pitchIn(pitch);
}

void AudioMixer::setPan(MixVoiceId id, float pan) {
    std::lock_guard lock(mutex_);
    if (Slot* s = find(id)) s->params.pan = panIn(pan);
}

void AudioMixer::setPaused(MixVoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Slot* s = find(id)) s->paused = paused;
}

void AudioMixer::setBusVolume(AudioBus bus, float volume) {
    const int b = static_cast<int>(bus);
    if (b < 0 || b >= kAudioBusCount) return;
    std::lock_guard lock(mutex_);
    bus_[static_cast<std::size_t>(b)] = unit(volume);
}

void AudioMixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = unit(volume);
}

bool AudioMixer::sounding(MixVoiceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* s = find(id);
    return s && !s->paused && !s->ended && !s->stopping;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) {
        return s.id && !s.stopping && !s.ended;
    }));
}

float AudioMixer::limiterGain() const {
    std::lock_guard lock(mutex_);
    return limiter_;
}

void AudioMixer::release(Slot& s) {
    s.id = 0;
    s.sound.reset();
    s.stream.reset();
    s.stopping = s.ended = s.paused = false;
}

void AudioMixer::targets(const Slot& s, float& left, float& right) const {
    if (s.stopping || s.paused || s.ended) {
        left = right = 0;
        return;
    }
    const float g = s.params.volume * bus_[static_cast<std::size_t>(s.params.bus)];
    // Equal power across the middle, full on the near side at the edges: a sound in the
    // centre is as loud as before, one at the left edge is only in the left speaker.
    constexpr float kQuarterPi = 0.785398163f;
    const float angle = (s.params.pan + 1.0f) * kQuarterPi;
    left = s.params.pan >= 1.0f ? 0.0f : g * std::min(1.0f, std::sqrt(2.0f) * std::cos(angle));
    right = s.params.pan <= -1.0f ? 0.0f : g * std::min(1.0f, std::sqrt(2.0f) * std::sin(angle));
}

void AudioMixer::mixBlock(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    const float inv = 1.0f / static_cast<float>(frames);
    for (Slot& s : slots_) {
        if (!s.id && !s.stopping) continue;
        float tl = 0, tr = 0;
        targets(s, tl, tr);
        if (s.left == 0 && s.right == 0 && tl == 0 && tr == 0) {
            // Silent through the whole block: a stopped voice is done; a paused one waits.
            if (s.stopping || s.ended) release(s);
            continue;
        }
        // Each gain moves along a straight line to its target over the block, ending on it.
        const float l0 = s.left, r0 = s.right;
        float gl = l0, gr = r0;
        auto ramp = [&](int i) {
            const float t = static_cast<float>(i + 1) * inv;
            gl = l0 * (1.0f - t) + tl * t;
            gr = r0 * (1.0f - t) + tr * t;
        };
        const MixSound& sound = *s.sound;
        if (s.stream) {
            s.stream->render(streamed_.data(), frames);
            for (int i = 0; i < frames; ++i) {
                ramp(i);
                out[2 * i] += gl * streamed_[2 * static_cast<std::size_t>(i)];
                out[2 * i + 1] += gr * streamed_[2 * static_cast<std::size_t>(i) + 1];
            }
        } else {
            const std::size_t size = sound.frameCount();
            const double sizeD = static_cast<double>(size);
            const double step = static_cast<double>(s.params.pitch);
            const bool stereo = sound.channels == 2;
            const float* data = sound.samples.data();
            for (int i = 0; i < frames; ++i) {
                ramp(i);
                if (s.ended) continue;
                if (s.position >= sizeD) {
                    if (s.params.loop) {
                        s.position = std::fmod(s.position, sizeD);
                    } else {
                        s.ended = true;
                        continue;
                    }
                }
                const auto at = static_cast<std::size_t>(s.position);
                const float frac = static_cast<float>(s.position - static_cast<double>(at));
                const std::size_t next = at + 1 < size ? at + 1 : (s.params.loop ? 0 : at);
                const float fade = at + 1 < size || s.params.loop ? 1.0f : 0.0f;
                if (stereo) {
                    const float l = data[2 * at] + (fade * data[2 * next] - data[2 * at]) * frac;
                    const float r =
                        data[2 * at + 1] + (fade * data[2 * next + 1] - data[2 * at + 1]) * frac;
                    out[2 * i] += gl * l;
                    out[2 * i + 1] += gr * r;
                } else {
                    const float v = data[at] + (fade * data[next] - data[at]) * frac;
                    out[2 * i] += gl * v;
                    out[2 * i + 1] += gr * v;
                }
                s.position += step;
            }
        }
        s.left = tl;
        s.right = tr;
        if (s.stopping && tl == 0 && tr == 0) release(s);
    }
    // The master: the listener's volume, then the limiter. The limiter's gain drops at once to
    // what keeps a sample under the threshold and recovers slowly, so a pile of sounds is
    // turned down as a whole instead of clipped.
    const float m0 = masterNow_;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i + 1) * inv;
        const float master = m0 * (1.0f - t) + master_ * t;
        float& l = out[2 * i];
        float& r = out[2 * i + 1];
        l *= master;
        r *= master;
        const float m = std::max(std::abs(l), std::abs(r));
        const float want = m > kThreshold ? kThreshold / m : 1.0f;
        limiter_ = std::min(limiter_ + (1.0f - limiter_) * release_, want);
        l = std::clamp(l * limiter_, -kCeiling, kCeiling);
        r = std::clamp(r * limiter_, -kCeiling, kCeiling);
    }
    masterNow_ = master_;
}

void AudioMixer::mix(float* stereo, int frames) {
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        mixBlock(stereo, n);
        stereo += 2 * n;
        frames -= n;
    }
}

void AudioMixer::mix(std::int16_t* stereo, int frames) {
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        mixBlock(floats_.data(), n);
        for (int i = 0; i < 2 * n; ++i)
            stereo[i] = static_cast<std::int16_t>(
                std::lround(floats_[static_cast<std::size_t>(i)] * 32767.0f));
        stereo += 2 * n;
        frames -= n;
    }
}

}  // namespace engine
