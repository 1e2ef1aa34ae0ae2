/*
 * Reads and writes the player's stored settings against constants that hold each key, default and
 * bounds. get() looks in the raw store and checks both the kind and the value: a missing key gives
 * the default silently, a bad value gives it with a log line. set() checks the value before
 * storing it.
 */
#include "common/game_settings.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <variant>

#include "engine/log.h"
#include "engine/prefs.h"
#include "common/store_keys.h"

namespace settings {

const FloatSetting kRenderScale{keys::RenderScale, 1.0f, 0.5f, 1.0f};
const IntSetting kAutoRenderScale{keys::AutoRenderScale, 0, 0, 1};
// The bounds here are not what is tested: allowed() checks this setting against kFrameCaps.
const IntSetting kFrameCap{keys::FrameCap, 0, 0, 1000};
const IntSetting kVsync{keys::Vsync, 1, 0, 1};
const IntSetting kFullscreen{keys::Fullscreen, 0, 0, 1};
const FloatSetting kMusicVolume{keys::MusicVolume, 1.0f, 0.0f, 1.0f};
const FloatSetting kEffectsVolume{keys::EffectsVolume, 1.0f, 0.0f, 1.0f};
const FloatSetting kInterfaceVolume{keys::InterfaceVolume, 1.0f, 0.0f, 1.0f};
const FloatSetting kSteerSensitivity{keys::SteerSensitivity, 1.0f, 0.5f, 2.0f};
const IntSetting kTiltSteering{keys::TiltSteering, 1, 0, 1};
const IntSetting kCameraShake{keys::CameraShake, 1, 0, 1};
const IntSetting kStartView{keys::StartView, 0, 0, 2};

namespace {

// Each bad value is reported once a process: settings are read every frame.
void reportOnce(const std::string& key, const std::string& what, const std::string& fallback) {
    // The value is part of the entry, so a second, different bad value under the same key is
    // logged too.
    static std::set<std::string> reported;
    if (!reported.insert(key + '\n' + what).second) return;
    engine::Log::line("Settings: \"", key, "\" holds ", what, "; ", fallback, " is used");
}

std::string describe(const engine::PlayerPrefs::Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return "the integer " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) return "the float " + std::to_string(*f);
    return "the text \"" + std::get<std::string>(v) + "\"";
}

bool allowed(const IntSetting& s, int value) {
    // Recognised by address, so pass kFrameCap itself and not a copy. A cap of 45 is refused
    // although it lies within 0 to 1000.
    if (&s == &kFrameCap)
        return std::find(std::begin(kFrameCaps), std::end(kFrameCaps), value) !=
               std::end(kFrameCaps);
    return value >= s.least && value <= s.most;
}

}  // namespace

float get(const engine::PlayerPrefs& prefs, const FloatSetting& s) {
    const auto it = prefs.all().find(s.key);
    if (it == prefs.all().end()) return s.fallback;
    const auto* f = std::get_if<float>(&it->second);
    // NaN compares false with both bounds, so only the isfinite test stops it. An integer stored
    // under a float key also ends here.
    if (!f || !std::isfinite(*f) || *f < s.least || *f > s.most) {
        reportOnce(s.key, describe(it->second), std::to_string(s.fallback));
        return s.fallback;
    }
    return *f;
}

int get(const engine::PlayerPrefs& prefs, const IntSetting& s) {
    const auto it = prefs.all().find(s.key);
    if (it == prefs.all().end()) return s.fallback;
    const auto* i = std::get_if<std::int32_t>(&it->second);
    if (!i || !allowed(s, *i)) {
        reportOnce(s.key, describe(it->second), std::to_string(s.fallback));
        return s.fallback;
    }
    return *i;
}

bool on(const engine::PlayerPrefs& prefs, const IntSetting& s) {
    return get(prefs, s) != 0;
}

void set(engine::PlayerPrefs& prefs, const FloatSetting& s, float value) {
    // Infinity stores the default, not the nearest bound.
    prefs.setFloat(s.key, std::isfinite(value) ? std::clamp(value, s.least, s.most) : s.fallback);
}

void set(engine::PlayerPrefs& prefs, const IntSetting& s, int value) {
    // Unlike floats, integers are not clamped: 5 for kStartView stores 0, not 2.
    prefs.setInt(s.key, allowed(s, value) ? value : s.fallback);
}

}  // namespace settings
