/*
 * Plays music on two looping decks and crossfades between them. Unless held, update turns the
 * scene name into a set of tracks and passes it to want, which picks an index and calls start when
 * the track changes. start flips live_ to the other deck, so the old track can fade out under the
 * new one. apply, at the end of update, multiplies volume, duck factor and deck weight. awake must
 * run first, as it makes the sources.
 */
#include "run_ui/music_player.h"

#include <algorithm>
#include <cctype>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "common/scene_names.h"

namespace {

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// unsigned char parameters keep std::tolower defined for bytes above 127.
bool sameName(const std::string& a, const char* b) {
    const std::string_view bv(b);
    return a.size() == bv.size() &&
           std::equal(a.begin(), a.end(), bv.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

MusicPlayer* MusicPlayer::install(engine::World& world) {
    if (auto* existing = world.findObjectOfType<MusicPlayer>()) return existing;
    engine::GameObject* object = world.createObject("Music");
    object->dontDestroyOnLoad();
    return object->addComponent<MusicPlayer>();
}

void MusicPlayer::awake() {
    for (Deck& d : decks_) {
        auto* s = gameObject().addComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->loop = true;
        s->bus = engine::AudioBus::Music;
        s->volume = 0.0f;
        d.source = s;
    }
}

bool MusicPlayer::held() const {
    const Deck& d = decks_[static_cast<std::size_t>(live_)];
    const engine::AudioSource* s = d.source.get();
    // The decks loop, so a live one never ends by itself: if it is on but silent, something else
    // stopped it.
    return d.on && s && !s->isPlaying();
}

void MusicPlayer::start(const std::string& track) {
    engine::AudioClipPtr clip = world().audio().clip(track);
    if (!clip) return;  // a device without music: silence, and one log line from the system
    // Flipped only after the clip was found, so with a missing track the current one plays on.
    live_ = 1 - live_;
    Deck& d = decks_[static_cast<std::size_t>(live_)];
    engine::AudioSource* s = d.source.get();
    if (!s) return;
    s->clip = std::move(clip);
    d.weight = 0.0f;
    d.on = true;
    s->volume = 0.0f;
    s->play();
    track_ = track;
    played_ = 0;
}

void MusicPlayer::want(const std::vector<std::string>& set, bool next) {
    if (set.empty()) return;
    // Sets are told apart by address, which lets update ask for the same set every frame without
    // effect. The pointer is kept, so the vector must outlive its use here.
    if (set_ == &set && !next) return;
    if (set_ != &set) {
        set_ = &set;
        // The ride's tracks take turns by ride; the menus' go on where they were.
        inSet_ = &set == &kRideTracks ? static_cast<std::size_t>(rides_) % set.size()
                                      : menuAt_ % set.size();
    } else {
        inSet_ = (inSet_ + 1) % set.size();
    }
    if (&set == &kMenuTracks) menuAt_ = inSet_;
    if (set[inSet_] != track_) start(set[inSet_]);
}

void MusicPlayer::update() {
    const engine::Time& time = world().time();
    const float dt = time.unscaledDeltaTime;
    // Held by someone else: everything waits, the scene's wishes too.
    if (held()) return;

    const std::string& scene = world().sceneName();
    const bool ride = sameName(scene, scene_names::kGamePlay);
    const bool loading = sameName(scene, scene_names::kLoadingAnimated);
    if (ride) {
        if (!ride_) {
            if (GamePlayController* c = world().findObjectOfType<GamePlayController>()) {
                ride_ = c;
                set_ = nullptr;  // a new ride: the next of the ride's tracks
                want(kRideTracks, false);
                // Counted after the pick: the first ride takes index 0, and with three tracks the
                // fourth (3 % 3) is back at 0.
                ++rides_;
            }
        }
    } else {
        ride_.reset();
        if (!loading) want(kMenuTracks, false);
    }

    // After its passes, a track gives way to the next of its set.
    played_ += dt;
    // With 2 passes, a 90 s clip gives way once played_ reaches 180 s.
    const engine::AudioSource* live = decks_[static_cast<std::size_t>(live_)].source.get();
    if (set_ && live && live->clip && live->clip->length > 0 &&
        played_ >= passesPerTrack * static_cast<double>(live->clip->length))
        want(*set_, true);

    duckTarget_ = time.timeScale < 0.5f ? duckedShare : 1.0f;
    const float duckStep = duckSeconds > 0 ? dt / duckSeconds : 1.0f;
    // Unscaled time keeps this moving while the game stands still. At 0.4 s for a full unit, going
    // from 1 to 0.35 takes 0.26 s.
    duck_ += std::clamp(duckTarget_ - duck_, -duckStep, duckStep);
    const float fadeStep = crossfadeSeconds > 0 ? dt / crossfadeSeconds : 1.0f;
    for (int i = 0; i < 2; ++i) {
        Deck& d = decks_[static_cast<std::size_t>(i)];
        const float target = i == live_ ? 1.0f : 0.0f;
        d.weight += std::clamp(target - d.weight, -fadeStep, fadeStep);
        // The outgoing deck stops only at weight 0, when it can no longer be heard.
        if (d.on && i != live_ && d.weight <= 0.0f) {
            d.on = false;
            if (engine::AudioSource* s = d.source.get()) s->stop();
        }
    }
    apply();
}

void MusicPlayer::apply() {
    for (Deck& d : decks_)
        if (engine::AudioSource* s = d.source.get()) s->volume = volume * duck_ * d.weight;
}
