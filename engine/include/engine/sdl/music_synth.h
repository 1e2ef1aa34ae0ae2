#pragma once
// The game's music, played by its own little band: a sequencer of sixteenth-note steps driving
// drums (kick, snare, hats), a bass, a pad of chords and a lead, each track a few lines of
// data (tempo, key, chords, patterns, a melody grown from its own seed). A track is a stream:
// it makes its sound as it plays, so it costs no memory and nothing at start-up, and its loop
// has no seam (the sequence wraps while the notes ring on).
//
//   "musicMenu", "musicMenu2"                  the menus' themes, calm
//   "musicRide1", "musicRide2", "musicRide3"   the ride's, with a beat
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio_mixer.h"

namespace engine {

const std::vector<std::string_view>& musicTrackNames();

// A track's stream at `sampleRate`; null for a name that is not a track.
std::unique_ptr<SoundStream> makeMusicStream(std::string_view track, int sampleRate);

// One pass of the track's loop, in frames at `sampleRate`; 0 for a name that is not a track.
std::size_t musicLoopFrames(std::string_view track, int sampleRate);

}  // namespace engine
