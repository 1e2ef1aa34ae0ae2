#include "engine/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "dynamic_library.h"
#include "engine/log.h"
#include "engine/sdl/sound_synth.h"

namespace engine {

namespace {

// [Library] SDL2_mixer is opened with the sound device, not with the program: it brings some
// sixty libraries of its own (decoders, synthesisers, sound servers) whose loading would
// otherwise come before the first frame. preload() lets a start-up load it on another core.
#define TILTRIDE_MIXER_FUNCTIONS(X) \
    X(Mix_AllocateChannels)         \
    X(Mix_CloseAudio)               \
    X(Mix_FreeChunk)                \
    X(Mix_HaltChannel)              \
    X(Mix_MasterVolume)             \
    X(Mix_OpenAudioDevice)          \
    X(Mix_Pause)                    \
    X(Mix_Paused)                   \
    X(Mix_PlayChannel)              \
    X(Mix_Playing)                  \
    X(Mix_QuickLoad_RAW)            \
    X(Mix_RegisterEffect)           \
    X(Mix_Resume)                   \
    X(Mix_SetPostMix)               \
    X(Mix_Volume)

struct MixerApi {
    TILTRIDE_MIXER_FUNCTIONS(TILTRIDE_LIBRARY_POINTER)
    std::string error;  // why it could not be loaded; empty when loaded
};

const MixerApi& mixer() {
    static const MixerApi api = [] {
        MixerApi a;
        const char* shown = "SDL2_mixer";
        void* lib = openLibrary({"libSDL2_mixer-2.0.so.0"}, shown, a.error);
        if (!lib) return a;
        TILTRIDE_MIXER_FUNCTIONS(TILTRIDE_LIBRARY_LOOKUP)
        return a;  // the library stays loaded for the process
    }();
    return api;
}

constexpr int kRate = SdlAudioDevice::kSampleRate;
constexpr int kBufferFrames = 1024;  // about 23 ms

float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

int mixVolume(float v) {
    return static_cast<int>(std::lround(unit(v) * MIX_MAX_VOLUME));
}

// A clip as the device keeps it: the card's own sample format, half the bytes of the
// synthesiser's floats (which go once converted).
struct Pcm {
    int sampleRate = kRate;
    std::vector<Sint16> samples;  // mono

    explicit Pcm(const SynthClip& clip) : sampleRate(clip.sampleRate) {
        samples.reserve(clip.samples.size());
        for (float v : clip.samples)
            samples.push_back(static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    float length() const {
        return static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    }
};

// What one channel plays. The main thread fills it while the channel is silent; afterwards the
// audio thread owns `position` and only the atomics cross over.
struct Channel {
    VoiceId voice = 0;  // 0: free
    std::string clipName;
    const Pcm* clip = nullptr;
    double position = 0;  // in clip samples
    bool loop = false;
    std::atomic<double> step{1.0};  // clip samples per output frame: pitch x clip rate / card rate
    std::atomic<bool> ended{false};
};

}  // namespace

struct SdlAudioDevice::Impl {
    std::unordered_map<std::string, Pcm> sounds;           // by synthesised name
    std::unordered_map<std::string, std::string> soundOf;  // game clip name -> synthesised name
    std::array<Channel, kChannels> channels;
    std::unordered_map<VoiceId, int> channelOf;
    std::vector<Sint16> silence;  // what each channel "plays": the effect writes the real sound
    Mix_Chunk* carrier = nullptr;
    std::atomic<float> peak{0.0f};
    bool reportedFull = false;

    // The mixer calls this on its own thread for every buffer of a playing channel.
    static void effect(int, void* stream, int length, void* data) {
        auto& c = *static_cast<Channel*>(data);
        auto* out = static_cast<Sint16*>(stream);
        const int frames = length / static_cast<int>(2 * sizeof(Sint16));
        const Pcm* clip = c.clip;
        const double size = clip ? static_cast<double>(clip->samples.size()) : 0.0;
        const double step = c.step.load(std::memory_order_relaxed);
        for (int i = 0; i < frames; ++i) {
            float v = 0.0f;
            if (clip && !c.ended.load(std::memory_order_relaxed)) {
                if (c.position >= size) {
                    if (c.loop && size > 0) {
                        c.position = std::fmod(c.position, size);
                    } else {
                        c.ended.store(true, std::memory_order_relaxed);
                    }
                }
                if (!c.ended.load(std::memory_order_relaxed)) {
                    const auto at = static_cast<std::size_t>(c.position);
                    const float frac = static_cast<float>(c.position - static_cast<double>(at));
                    const float a = clip->samples[at];
                    const float b = at + 1 < clip->samples.size() ? clip->samples[at + 1]
                                    : c.loop                      ? clip->samples[0]
                                                                  : 0.0f;
                    v = a + (b - a) * frac;  // in steps of the card's samples
                    c.position += step;
                }
            }
            const auto s = static_cast<Sint16>(std::clamp(v, -32767.0f, 32767.0f));
            out[2 * i] = s;
            out[2 * i + 1] = s;
        }
    }

    static void measure(void* data, Uint8* stream, int length) {
        auto& self = *static_cast<Impl*>(data);
        const auto* s = reinterpret_cast<const Sint16*>(stream);
        int m = 0;
        for (int i = 0, n = length / static_cast<int>(sizeof(Sint16)); i < n; ++i)
            m = std::max(m, std::abs(static_cast<int>(s[i])));
        const float level = static_cast<float>(m) / 32768.0f;
        float seen = self.peak.load();
        while (level > seen && !self.peak.compare_exchange_weak(seen, level)) {
        }
    }

    void release(int ch) {
        mixer().Mix_HaltChannel(ch);  // also removes the channel's effect
        Channel& c = channels[static_cast<std::size_t>(ch)];
        channelOf.erase(c.voice);
        c.voice = 0;
        c.clip = nullptr;
    }

    // One-shots that reached their end give their channel back.
    void reclaim() {
        for (int ch = 0; ch < kChannels; ++ch) {
            Channel& c = channels[static_cast<std::size_t>(ch)];
            if (c.voice && c.ended.load()) release(ch);
        }
    }

    Channel* find(VoiceId voice, int* index = nullptr) {
        auto it = channelOf.find(voice);
        if (it == channelOf.end()) return nullptr;
        if (index) *index = it->second;
        return &channels[static_cast<std::size_t>(it->second)];
    }
};

SdlAudioDevice::SdlAudioDevice() : impl_(std::make_unique<Impl>()) {}

void SdlAudioDevice::preload() {
    mixer();
}

SdlAudioDevice::OpenResult SdlAudioDevice::open() {
    return open(synthesizeAllClips(kRate));
}

SdlAudioDevice::OpenResult SdlAudioDevice::open(std::vector<NamedClip> clips) {
    OpenResult result;
    if (!mixer().error.empty()) {
        result.message = mixer().error;
        return result;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        result.message = SDL_GetError();
        return result;
    }
    // No format changes allowed: SDL converts for the card, the effects always see s16 stereo.
    if (mixer().Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        result.message = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
    Impl& m = *device->impl_;
    mixer().Mix_AllocateChannels(kChannels);
    for (NamedClip& c : clips) {
        if (c.clip.sampleRate == kRate && !c.clip.samples.empty())
            m.sounds.emplace(std::move(c.name), Pcm(c.clip));
        c.clip.samples = {};
    }
    m.silence.assign(static_cast<std::size_t>(kRate) * 2, 0);  // one second of stereo silence
    m.carrier = mixer().Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(m.silence.data()),
                                          static_cast<Uint32>(m.silence.size() * sizeof(Sint16)));
    if (!m.carrier) {
        result.message = Mix_GetError();
        mixer().Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    mixer().Mix_SetPostMix(&Impl::measure, &m);
    result.device = std::move(device);
    return result;
}

SdlAudioDevice::~SdlAudioDevice() {
    mixer().Mix_HaltChannel(-1);
    mixer().Mix_SetPostMix(nullptr, nullptr);
    if (impl_->carrier) mixer().Mix_FreeChunk(impl_->carrier);
    mixer().Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::driverName() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

AudioClipPtr SdlAudioDevice::loadClip(const std::string& name) {
    const std::string_view sound = synthesizedClipFor(name);
    auto it = sound.empty() ? impl_->sounds.end() : impl_->sounds.find(std::string(sound));
    if (it == impl_->sounds.end()) return nullptr;
    impl_->soundOf[name] = it->first;
    return makeClip(name, it->second.length());
}

void SdlAudioDevice::play(VoiceId voice, const AudioClip& clip, float volume, float pitch,
                          bool loop) {
    Impl& m = *impl_;
    m.reclaim();
    auto sound = m.soundOf.find(clip.name);
    if (sound == m.soundOf.end()) {
        // A clip made before this device opened (by the world's first, silent device) plays by
        // its name, as it would have been loaded here.
        if (!loadClip(clip.name)) return;
        sound = m.soundOf.find(clip.name);
    }
    const Pcm& pcm = m.sounds.at(sound->second);
    int ch = -1;
    for (int i = 0; i < kChannels; ++i)
        if (!m.channels[static_cast<std::size_t>(i)].voice) {
            ch = i;
            break;
        }
    if (ch < 0) {
        if (!m.reportedFull)
            Log::line("Audio: all ", kChannels, " channels are busy; a sound is left out");
        m.reportedFull = true;
        return;
    }
    Channel& c = m.channels[static_cast<std::size_t>(ch)];
    c.voice = voice;
    c.clipName = clip.name;
    c.clip = &pcm;
    c.position = 0;
    c.loop = loop;
    c.ended.store(false);
    const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 8.0f) : 1.0f;
    c.step.store(static_cast<double>(p) * pcm.sampleRate / kRate);
    m.channelOf[voice] = ch;
    mixer().Mix_Volume(ch, mixVolume(volume));
    mixer().Mix_RegisterEffect(ch, &Impl::effect, nullptr, &c);
    if (mixer().Mix_PlayChannel(ch, m.carrier, -1) < 0) {
        Log::error("Audio: cannot play ", clip.name, ": ", Mix_GetError());
        m.release(ch);
    }
}

void SdlAudioDevice::stop(VoiceId voice) {
    int ch = -1;
    if (impl_->find(voice, &ch)) impl_->release(ch);
}

void SdlAudioDevice::setVolume(VoiceId voice, float volume) {
    int ch = -1;
    if (impl_->find(voice, &ch)) mixer().Mix_Volume(ch, mixVolume(volume));
}

void SdlAudioDevice::pause(VoiceId voice) {
    int ch = -1;
    if (impl_->find(voice, &ch)) mixer().Mix_Pause(ch);
}

void SdlAudioDevice::resume(VoiceId voice) {
    int ch = -1;
    if (impl_->find(voice, &ch)) mixer().Mix_Resume(ch);
}

void SdlAudioDevice::setListenerVolume(float volume) {
    mixer().Mix_MasterVolume(mixVolume(volume));
}

void SdlAudioDevice::setPitch(VoiceId voice, float pitch) {
    if (Channel* c = impl_->find(voice)) {
        const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 8.0f) : 1.0f;
        c->step.store(static_cast<double>(p) * c->clip->sampleRate / kRate);
    }
}

bool SdlAudioDevice::sounding(VoiceId voice) const {
    int ch = -1;
    const Channel* c = impl_->find(voice, &ch);
    return c && !c->ended.load() && mixer().Mix_Playing(ch) && !mixer().Mix_Paused(ch);
}

float SdlAudioDevice::takePeak() {
    return impl_->peak.exchange(0.0f);
}

}  // namespace engine
