#pragma once
// The player's settings, kept in the progress store under the keys of store_keys.h: graphics
// (render scale and its automatic mode, frame cap, vsync, fullscreen), sound (three volumes),
// controls (steering sensitivity, tilt steering, the key bindings) and camera (the view a ride
// starts in, camera shake).
//
// A setting is read where it is used, at the moment it is needed, like every other stored
// value. A stored value of the wrong kind or outside its range reads as the setting's default,
// and the first such reading of that value says so in one log line (the store is left as it is:
// a later build that allows the value reads it again).
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PlayerPrefs;
class World;
}  // namespace engine

namespace settings {

struct FloatSetting {
    const std::string& key;
    float fallback, least, most;
};
struct IntSetting {
    const std::string& key;
    int fallback, least, most;
};

extern const FloatSetting kRenderScale;       // 0.5 .. 1, default 1
extern const IntSetting kAutoRenderScale;     // 0/1, default 0
extern const IntSetting kFrameCap;            // one of kFrameCaps, default 0 (none)
extern const IntSetting kVsync;               // 0/1, default 1
extern const IntSetting kFullscreen;          // 0/1, default 0
extern const FloatSetting kMusicVolume;       // 0 .. 1, default 1
extern const FloatSetting kEffectsVolume;     // 0 .. 1, default 1
extern const FloatSetting kInterfaceVolume;   // 0 .. 1, default 1
extern const FloatSetting kSteerSensitivity;  // 0.5 .. 2, default 1
extern const IntSetting kTiltSteering;        // 0/1, default 1
extern const IntSetting kCameraShake;         // 0/1, default 1
extern const IntSetting kStartView;           // 0 .. 2 (chase, first person, high chase)

// The frame caps offered, frames a second; 0 is none (as fast as the display allows).
inline constexpr int kFrameCaps[] = {30, 60, 120, 144, 0};
// The render scales the screen steps through.
inline constexpr float kRenderScales[] = {0.5f, 0.6f, 0.75f, 0.85f, 1.0f};

float get(const engine::PlayerPrefs& prefs, const FloatSetting& s);
int get(const engine::PlayerPrefs& prefs, const IntSetting& s);
bool on(const engine::PlayerPrefs& prefs, const IntSetting& s);
// Stores the value brought into the setting's range.
void set(engine::PlayerPrefs& prefs, const FloatSetting& s, float value);
void set(engine::PlayerPrefs& prefs, const IntSetting& s, int value);

}  // namespace settings
