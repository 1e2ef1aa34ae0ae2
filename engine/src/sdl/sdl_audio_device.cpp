#include "engine/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "dynamic_library.h"
#include "engine/audio_mixer.h"
#include "engine/log.h"
#include "engine/sdl/music_synth.h"
#include "engine/sdl/sound_synth.h"

namespace engine {

namespace {

// [Library] SDL2_mixer is opened with the sound device, not with the program: it brings some
// sixty libraries of its own (decoders, synthesisers, sound servers) whose loading would
// otherwise come before the first frame. preload() lets a start-up load it on another core.
#define TILTRIDE_MIXER_FUNCTIONS(X) \
    X(Mix_CloseAudio)               \
    X(Mix_HookMusic)                \
    X(Mix_OpenAudioDevice)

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

// How loud each clip plays at volume 1, so that the game's sources can all sit near 1: the
// clips are made to a common peak, but a chime is heard far more than a hum of the same peak.
float clipLevel(const std::string& name) {
    if (name == "coinCollect") return 0.16f;
    if (name == "coinTick" || name == "tallyTick" || name == "scoreBlip") return 0.4f;
    if (name == "closeCallWhoosh" || name == "nearMiss") return 0.8f;
    return 1.0f;
}

// At most this many voices of a clip at once (0: no limit).
int clipVoices(const std::string& name) {
    if (name == "coinCollect") return 2;
    if (name == "coinTick" || name == "tallyTick" || name == "buttonClick") return 2;
    if (name == "horn" || name == "nearMiss") return 3;
    return 0;
}

}  // namespace

struct SdlAudioDevice::Impl {
    AudioMixer mix{kRate};
    std::unordered_map<std::string, MixSoundPtr> sounds;   // by synthesised name
    std::unordered_map<std::string, MixSoundPtr> soundOf;  // game clip name -> sound
    std::atomic<float> peak{0.0f};
    bool reportedFull = false;

    // SDL2_mixer calls this on its own thread for every buffer: the whole mix is ours.
    static void hook(void* data, Uint8* stream, int length) {
        auto& self = *static_cast<Impl*>(data);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        const int frames = length / static_cast<int>(2 * sizeof(std::int16_t));
        self.mix.mix(out, frames);
        int m = 0;
        for (int i = 0; i < 2 * frames; ++i) m = std::max(m, std::abs(static_cast<int>(out[i])));
        const float level = static_cast<float>(m) / 32768.0f;
        float seen = self.peak.load();
        while (level > seen && !self.peak.compare_exchange_weak(seen, level)) {
        }
    }

    MixSoundPtr sound(const std::string& clipName) {
        if (auto it = soundOf.find(clipName); it != soundOf.end()) return it->second;
        MixSoundPtr found;
        if (auto it = sounds.find(clipName); it != sounds.end()) {
            found = it->second;
        } else {
            const std::string_view synth = synthesizedClipFor(clipName);
            if (auto s = sounds.find(std::string(synth)); !synth.empty() && s != sounds.end())
                found = s->second;
        }
        if (found) soundOf[clipName] = found;
        return found;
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
    // No format changes allowed: SDL converts for the card, the mixer always makes s16 stereo.
    if (mixer().Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        result.message = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
    Impl& m = *device->impl_;
    for (NamedClip& c : clips) {
        if (c.clip.sampleRate != kRate || c.clip.samples.empty()) continue;
        auto sound = std::make_shared<MixSound>();
        const float level = clipLevel(c.name);
        sound->samples = std::move(c.clip.samples);
        if (level != 1.0f)
            for (float& v : sound->samples) v *= level;
        sound->maxVoices = clipVoices(c.name);
        m.sounds.emplace(std::move(c.name), std::move(sound));
    }
    for (std::string_view track : musicTrackNames()) {
        auto sound = std::make_shared<MixSound>();
        sound->channels = 2;
        const std::string name(track);
        sound->stream = [name] { return makeMusicStream(name, kRate); };
        sound->streamFrames = musicLoopFrames(track, kRate);
        m.sounds.emplace(name, std::move(sound));
    }
    mixer().Mix_HookMusic(&Impl::hook, &m);
    result.device = std::move(device);
    return result;
}

SdlAudioDevice::~SdlAudioDevice() {
    mixer().Mix_HookMusic(nullptr, nullptr);
    mixer().Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::driverName() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

AudioClipPtr SdlAudioDevice::loadClip(const std::string& name) {
    const MixSoundPtr sound = impl_->sound(name);
    if (!sound) return nullptr;
    return makeClip(name, static_cast<float>(sound->frameCount()) / static_cast<float>(kRate));
}

void SdlAudioDevice::play(VoiceId voice, const AudioClip& clip, float volume, float pitch,
                          bool loop) {
    start(voice, clip, VoiceStart{volume, pitch, 0.0f, loop, AudioBus::Effects});
}

void SdlAudioDevice::start(VoiceId voice, const AudioClip& clip, const VoiceStart& s) {
    Impl& m = *impl_;
    // A clip made before this device opened (by the world's first, silent device) plays by
    // its name, as it would have been loaded here.
    const MixSoundPtr sound = m.sound(clip.name);
    if (!sound) return;
    if (!m.mix.play(voice, sound, MixVoice{s.volume, s.pitch, s.pan, s.loop, s.bus})) {
        if (!m.reportedFull)
            Log::line("Audio: all ", kChannels, " voices are busy; a sound is left out");
        m.reportedFull = true;
    }
}

void SdlAudioDevice::stop(VoiceId voice) {
    impl_->mix.stop(voice);
}

void SdlAudioDevice::setVolume(VoiceId voice, float volume) {
    impl_->mix.setVolume(voice, volume);
}

void SdlAudioDevice::setPan(VoiceId voice, float pan) {
    impl_->mix.setPan(voice, pan);
}

void SdlAudioDevice::setBusVolume(AudioBus bus, float volume) {
    impl_->mix.setBusVolume(bus, volume);
}

void SdlAudioDevice::pause(VoiceId voice) {
    impl_->mix.setPaused(voice, true);
}

void SdlAudioDevice::resume(VoiceId voice) {
    impl_->mix.setPaused(voice, false);
}

void SdlAudioDevice::setListenerVolume(float volume) {
    impl_->mix.setMasterVolume(volume);
}

void SdlAudioDevice::setPitch(VoiceId voice, float pitch) {
    impl_->mix.setPitch(voice, pitch);
}

bool SdlAudioDevice::sounding(VoiceId voice) const {
    return impl_->mix.sounding(voice);
}

float SdlAudioDevice::takePeak() {
    return impl_->peak.exchange(0.0f);
}

}  // namespace engine
