#pragma once
// The settings panel's mute toggle: sets the engine's global listener volume (1 or 0) and shows
// the matching icon. The choice is kept in the progress store ("SoundMuted", 1 = muted), so a
// player who muted the game is not surprised by sound in the next panel, scene or launch.
#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "common/store_keys.h"

namespace engine {
class World;
}

class SettingController : public engine::Behaviour {
public:
    TILT_TYPE(SettingController)
    SettingController();

    static inline const std::string& kMutedKey = keys::SoundMuted;

    // [Scene-set]
    engine::Ref<engine::GameObject> muteIcon;
    engine::Ref<engine::GameObject> SoundIcon;

    // [Run state]
    bool Toggle = false;  // true = muted

    void start() override;

    // [Operations]
    void audiosettings();  // the mute button
    void Close();          // the panel's close button

    // The stored choice applied to the listener volume, and the stored volumes of the music,
    // the effects and the interface (1 where none is stored) to their buses; every scene's
    // sound set-up calls it.
    static bool storedMute(engine::World& world);
    static void applyStoredMute(engine::World& world);

private:
    void apply();
};
