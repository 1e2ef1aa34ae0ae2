/*
 * Turns presses on the settings rows into stored preferences and window requests, then rewrites
 * the texts from the current state. Buttons reach the methods through the operation names given in
 * the constructor; Next and Previous both lead to step, which changes one setting, and refresh
 * then asks valueOf for each row's text. Rebinding runs over several frames instead: Remap sets
 * waitingFor and captures the input, update polls for a press through bindWaiting, and stopWaiting
 * undoes both. A filled waitingFor goes with captured input, so a wait must end through
 * stopWaiting.
 */
#include "shell/settings_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "common/button_sound_controller.h"
#include "common/game_settings.h"
#include "common/key_bindings.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/camera_system.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run_ui/setting_controller.h"

namespace {

// The window sizes the screen steps through, screen coordinates.
constexpr std::pair<int, int> kWindowSizes[] = {{800, 600},   {1280, 720},  {1600, 900},
                                                {1920, 1080}, {2560, 1080}, {2560, 1440}};
// Indexed by the stored start view. step wraps that setting with a literal 3, so the two must
// change together.
constexpr const char* kViews[] = {"CHASE", "FIRST PERSON", "HIGH CHASE"};
// The tabs' captions: the open section's gold, as the interface's titles are.
constexpr glm::vec4 kLit{1.0f, 0.82f, 0.2f, 1.0f};
constexpr glm::vec4 kPlain{0.95f, 0.96f, 1.0f, 1.0f};

// Rounds rather than cuts: 0.746 shows as 75%, where a plain cast would give 74%.
std::string percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
}

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

void playClick() {
    if (engine::AudioSource* click = ButtonSoundController::ButtonAudioSource.get()) click->play();
}

// The index of the entry nearest `value`.
template <class T, std::size_t N>
int nearest(const T (&list)[N], T value) {
    // Starting from entry 0 gives a valid index even for a value far from the whole list; on a tie
    // the earlier entry stays, as the comparison is strict.
    int best = 0;
    for (int i = 1; i < static_cast<int>(N); ++i)
        if (std::abs(static_cast<double>(list[i] - value)) <
            std::abs(static_cast<double>(list[best] - value)))
            best = i;
    return best;
}

}  // namespace

SettingsScreen::SettingsScreen() {
    operation("Open", &SettingsScreen::Open);
    operation("Close", &SettingsScreen::Close);
    operation("ShowSection", &SettingsScreen::ShowSection);
    operation("Next", &SettingsScreen::Next);
    operation("Previous", &SettingsScreen::Previous);
    operation("Remap", &SettingsScreen::Remap);
    operation("RestoreBindings", &SettingsScreen::RestoreBindings);
}

const std::vector<std::string>& SettingsScreen::rowNames() {
    // step and valueOf compare against these same strings, so a new row needs a branch in both.
    // The binding rows are absent here because they go by their action's name.
    static const std::vector<std::string> names{
        "RenderScale",  "AutoRenderScale", "FrameCap",      "Vsync",           "Fullscreen",
        "WindowSize",   "MusicVolume",     "EffectsVolume", "InterfaceVolume", "SteerSensitivity",
        "TiltSteering", "StartView",       "CameraShake"};
    return names;
}

void SettingsScreen::onEnable() {
    // section keeps its value while the object is inactive, so the screen reopens on the tab it
    // was left on.
    ShowSection(section);
}

void SettingsScreen::Open() {
    gameObject().setActive(true);
}

void SettingsScreen::Close() {
    if (!waitingFor.empty()) {  // CLOSE clicked while a binding waits: gives up waiting
        stopWaiting();
        refresh();
        return;
    }
    playClick();
    gameObject().setActive(false);
}

void SettingsScreen::ShowSection(int index) {
    // With no sections the upper bound below would be -1, and std::clamp must not be given a
    // maximum under its minimum.
    if (sections.empty()) return;
    // An index out of range opens the nearest section: 9 with four sections opens the last, 3.
    section = std::clamp(index, 0, static_cast<int>(sections.size()) - 1);
    if (!waitingFor.empty()) stopWaiting();
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (engine::GameObject* s = sections[i].get()) s->setActive(static_cast<int>(i) == section);
    refresh();
}

void SettingsScreen::Next(std::string row) {
    step(row, 1);
}

void SettingsScreen::Previous(std::string row) {
    step(row, -1);
}

void SettingsScreen::Remap(std::string action) {
    // A second press on the row already waiting changes nothing, while a press on another binding
    // row moves the wait to that action.
    if (!bindings::find(action) || waitingFor == action) return;
    playClick();
    waitingFor = action;
    waitingSince = world().time().frameCount;
    // The next key or button is the binding's alone: neither the ride (P, Escape) nor the
    // focus acts on it.
    world().input().setCapturing(true);
    refresh();
}

void SettingsScreen::stopWaiting() {
    // The name and the capture are dropped together; a capture left on would keep the input from
    // the rest of the game with no wait to end it.
    waitingFor.clear();
    world().input().setCapturing(false);
}

void SettingsScreen::onDisable() {
    // Whatever turns the object off, the capture ends with it.
    if (!waitingFor.empty()) stopWaiting();
}

void SettingsScreen::RestoreBindings() {
    playClick();
    // The wait ends first, so no later press is bound on top of the restored defaults.
    if (!waitingFor.empty()) stopWaiting();
    bindings::restoreDefaults(world().prefs());
    refresh();
}

void SettingsScreen::update() {
    if (engine::GameObject* owner = closesWith.get(); owner && !owner->activeInHierarchy()) {
        gameObject().setActive(false);  // onDisable stops a wait
        return;
    }
    // Polled ahead of the refresh, so a new binding shows in the same frame.
    bindWaiting();
    // Shown as they are now: the window's size and fullscreen change under the screen too.
    refresh();
}

void SettingsScreen::bindWaiting() {
    if (waitingFor.empty()) return;
    // Presses of the frame the wait began in started it.
    if (world().time().frameCount <= waitingSince) return;
    // The first bindable press of the frame ends the wait and any others in that frame are
    // dropped. Presses that cannot be bound are passed over and leave the wait open.
    const engine::Input& in = world().input();
    for (const std::string& input : in.inputsPressed()) {
        if (!bindings::bindable(input)) continue;
        // Escape gives up waiting, unless it is the back action's own key being bound.
        if (!(input == "escape" && waitingFor != "Back"))
            if (const bindings::Action* a = bindings::find(waitingFor))
                bindings::bind(world().prefs(), *a, input);
        stopWaiting();
        return;
    }
}

// direction is 1 or -1; the on/off rows ignore it and flip either way. A name that matches no
// branch still clicks and refreshes but stores nothing.
void SettingsScreen::step(const std::string& row, int direction) {
    using namespace settings;
    engine::PlayerPrefs& prefs = world().prefs();
    playClick();
    if (!waitingFor.empty()) stopWaiting();
    auto toggle = [&](const IntSetting& s) { set(prefs, s, on(prefs, s) ? 0 : 1); };
    auto nudge = [&](const FloatSetting& s, float by) {
        // Whole steps: a stored 0.73 goes to 0.8 or 0.7, not 0.83.
        const float v = std::round(get(prefs, s) / by + static_cast<float>(direction)) * by;
        set(prefs, s, v);
    };
    if (row == "RenderScale") {
        // The scale stops at either end of its list, unlike the frame cap and window size, which
        // go round.
        const int at = nearest(kRenderScales, get(prefs, kRenderScale));
        const int to =
            std::clamp(at + direction, 0, static_cast<int>(std::size(kRenderScales)) - 1);
        set(prefs, kRenderScale, kRenderScales[to]);
    } else if (row == "AutoRenderScale") {
        toggle(kAutoRenderScale);
    } else if (row == "FrameCap") {
        // n is added before the modulo because -1 % n is negative in C++: stepping back from index
        // 0 gives (0 - 1 + n) % n, the last entry.
        const int n = static_cast<int>(std::size(kFrameCaps));
        const int at = nearest(kFrameCaps, get(prefs, kFrameCap));
        set(prefs, kFrameCap, kFrameCaps[(at + direction + n) % n]);
    } else if (row == "Vsync") {
        toggle(kVsync);
    } else if (row == "Fullscreen") {
        toggle(kFullscreen);
    } else if (row == "WindowSize") {
        // Steps from the size the window has now, which may be none of the presets. A window of
        // 1300 x 700 is 20 + 20 = 40 away from 1280 x 720 and at least 500 from the others, so
        // next asks for 1600 x 900.
        const glm::vec2 now = world().cameras().screenSize();
        const int n = static_cast<int>(std::size(kWindowSizes));
        int at = 0;
        for (int i = 0; i < n; ++i)
            if (std::abs(kWindowSizes[i].first - now.x) + std::abs(kWindowSizes[i].second - now.y) <
                std::abs(kWindowSizes[at].first - now.x) +
                    std::abs(kWindowSizes[at].second - now.y))
                at = i;
        // Goes round as well: next from 2560 x 1440 is 800 x 600. Choosing a size also stores
        // fullscreen as off before the window is asked to change.
        const auto [w, h] = kWindowSizes[(at + direction + n) % n];
        set(prefs, kFullscreen, 0);
        world().platform().requestWindowSize(w, h);
    } else if (row == "MusicVolume" || row == "EffectsVolume" || row == "InterfaceVolume") {
        nudge(row == "MusicVolume"     ? kMusicVolume
              : row == "EffectsVolume" ? kEffectsVolume
                                       : kInterfaceVolume,
              0.1f);
        // Heard at once: the buses take the stored volumes (and the mute) now.
        SettingController::applyStoredMute(world());
    } else if (row == "SteerSensitivity") {
        nudge(kSteerSensitivity, 0.1f);
    } else if (row == "TiltSteering") {
        toggle(kTiltSteering);
    } else if (row == "StartView") {
        set(prefs, kStartView, (get(prefs, kStartView) + direction + 3) % 3);
    } else if (row == "CameraShake") {
        toggle(kCameraShake);
    }
    refresh();
}

// Setting rows are tried first, then the name is looked up as a binding action; a name that is
// neither gives an empty text.
std::string SettingsScreen::valueOf(const std::string& row) const {
    using namespace settings;
    const engine::PlayerPrefs& prefs = world().prefs();
    if (row == "RenderScale") return percent(get(prefs, kRenderScale));
    if (row == "AutoRenderScale") return onOff(on(prefs, kAutoRenderScale));
    if (row == "FrameCap") {
        // A cap of zero or less reads as no cap.
        const int cap = get(prefs, kFrameCap);
        return cap > 0 ? std::to_string(cap) + " FPS" : "NONE";
    }
    if (row == "Vsync") return onOff(on(prefs, kVsync));
    if (row == "Fullscreen") return onOff(on(prefs, kFullscreen));
    if (row == "WindowSize") {
        // The real window size, not the nearest preset, so a window dragged to 1300 x 700 reads
        // just that.
        const glm::vec2 s = world().cameras().screenSize();
        // Two ints of at most 11 characters, the 3 between them and the terminator need 26.
        char text[32];
        std::snprintf(text, sizeof text, "%d x %d", static_cast<int>(s.x), static_cast<int>(s.y));
        return text;
    }
    if (row == "MusicVolume") return percent(get(prefs, kMusicVolume));
    if (row == "EffectsVolume") return percent(get(prefs, kEffectsVolume));
    if (row == "InterfaceVolume") return percent(get(prefs, kInterfaceVolume));
    if (row == "SteerSensitivity") return percent(get(prefs, kSteerSensitivity));
    if (row == "TiltSteering") return onOff(on(prefs, kTiltSteering));
    // The stored view is used as the index directly, so it must be 0 to 2; from such a value step
    // stays in that range, as (0 - 1 + 3) % 3 is 2.
    if (row == "StartView") return kViews[get(prefs, kStartView)];
    if (row == "CameraShake") return onOff(on(prefs, kCameraShake));
    if (const bindings::Action* a = bindings::find(row))
        return waitingFor == row ? "PRESS A KEY OR BUTTON" : bindings::describe(prefs, *a);
    return {};
}

// Runs every frame from update as well as after each change, so a text set on these objects
// elsewhere lasts a frame at most. Unset references, and tabs without a "Label" child that carries
// a ScreenText, are passed over.
void SettingsScreen::refresh() {
    for (auto& [row, text] : values)
        if (engine::ScreenText* t = text.get()) t->text = valueOf(row);
    // The open section's tab has its caption lit.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (engine::GameObject* tab = tabs[i].get())
            if (engine::Transform* caption = tab->transform().find("Label"))
                if (auto* t = caption->gameObject().getComponent<engine::ScreenText>())
                    t->color = static_cast<int>(i) == section ? kLit : kPlain;
    if (engine::ScreenText* h = hint.get())
        h->text = !waitingFor.empty()
                      ? (waitingFor == "Back" ? "Press the key or button to bind"
                                              : "Press the key or button to bind (Esc: keep "
                                                "it as it is)")
                      : "Arrows or d-pad: move    Enter or A: change    Esc or B: close";
}
