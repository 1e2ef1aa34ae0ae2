#pragma once
// The music of the whole session, on a persistent object of its own: the menus' themes in
// every menu scene, the ride's tracks in the ride (the next one at each ride), each moving on
// to the next of its set after a few passes so that a long session does not hear one tune
// over and over. A change of music crossfades; a loading screen keeps what plays. Under a pause
// panel or any dialogue that slows the game the music steps back; when something else holds
// the sounds (a shown ad pauses every playing source) it waits where it is, and only then
// changes to what the scene under it wants.
#include <array>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/object.h"

class GamePlayController;

namespace engine {
class World;
}

class MusicPlayer : public engine::Behaviour {
public:
    TILT_TYPE(MusicPlayer)

    // The tracks, by the names the sound device knows them by.
    static inline const std::vector<std::string> kMenuTracks{"musicMenu", "musicMenu2"};
    static inline const std::vector<std::string> kRideTracks{"musicRide1", "musicRide2",
                                                             "musicRide3"};

    // Finds the session's player or makes it (a persistent object "Music"); the window's
    // start calls it once the sound card is open.
    static MusicPlayer* install(engine::World& world);

    // [Tuning]
    float volume = 0.5f;        // the music source's own volume, under the music bus
    float duckedShare = 0.35f;  // of it under a pause panel or a dialogue
    float crossfadeSeconds = 2.0f;
    float duckSeconds = 0.4f;  // to step back or forward again
    int passesPerTrack = 2;    // then the next track of the set

    void awake() override;
    void update() override;

    // [Inspection]
    const std::string& playing() const { return track_; }  // empty before any
    bool held() const;                                     // something else paused the music
    bool ducked() const { return duckTarget_ < 1.0f; }

private:
    struct Deck {
        engine::Ref<engine::AudioSource> source;
        float weight = 0;  // its share of the crossfade, 0..1
        bool on = false;   // playing, as far as this player is concerned
    };
    void want(const std::vector<std::string>& set, bool next);
    void start(const std::string& track);
    void apply();

    std::array<Deck, 2> decks_;
    int live_ = 0;
    std::string track_;
    const std::vector<std::string>* set_ = nullptr;
    std::size_t inSet_ = 0;
    double played_ = 0;  // seconds of the track heard so far
    float duck_ = 1.0f, duckTarget_ = 1.0f;
    engine::Ref<GamePlayController> ride_;
    int rides_ = 0;
    std::size_t menuAt_ = 0;
};
