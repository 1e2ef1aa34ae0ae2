#pragma once
// Every key the game keeps in the progress store, named once. Each key is only ever read and
// written under one kind (noted beside it); an absent key reads as 0, 0.0 or empty.
#include <string>
#include <string_view>

#include "engine/prefs.h"

namespace keys {

// [Balances]
inline const std::string TotalCoins = "TotalCoins";        // integer
inline const std::string TotalDiamonds = "TotalDiamonds";  // integer

// [Garage]
inline const std::string SelectedBus = "SelectedBus";  // integer: index into the bike catalogue
inline const std::string SelectedEnv = "SelectedEnv";  // integer: 1 the city, else the hills
inline const std::string LockEnv1 = "LockEnv1";        // integer: 1 once the city is bought
// integer: 1 once vehicle n (1, 2, ...) is bought; vehicle 0 has no key.
inline std::string LockBus(int n) {
    return "LockBus" + std::to_string(n);
}
// Vehicle 0 is always available, vehicle n once "LockBus" + n holds anything but 0.
inline bool vehicleOwned(const engine::PlayerPrefs& prefs, int n) {
    return n == 0 || (n > 0 && prefs.getInt(LockBus(n)) != 0);
}
// Environment 0 (the hills) is always available, 1 (the city) once "LockEnv1" holds anything
// but 0; there are no others.
inline bool environmentOwned(const engine::PlayerPrefs& prefs, int n) {
    return n == 0 || (n == 1 && prefs.getInt(LockEnv1) != 0);
}
// integer: 1 once vehicle n was bought through the buy pop-up (kept, read by nothing).
inline std::string isBIKEPurchased(int n) {
    return "isBIKE" + std::to_string(n) + "Purchased";
}

// [Shop]
inline const std::string MagnetPurchaseCount = "MagnetPurchaseCount";          // integer 0..4
inline const std::string MultiplierPurchaseCount = "MultiplierPurchaseCount";  // integer 0..4
inline const std::string BoostPurchaseCount = "BoostPurchaseCount";            // integer 0..4
inline const std::string MultiplierValue = "MultiplierValue";  // integer: 0 is taken as 1
inline const std::string NitrousCount = "NitrousCount";        // integer 0..100
inline const std::string MagnetCount = "MagnetCount";          // integer 0..4
// integer: how many times product id has been bought.
inline std::string Product(int id) {
    return "Product" + std::to_string(id);
}

// [Records and tutorials]
inline const std::string BestScore = "BestScore";            // integer
inline const std::string BestDistance = "BestDistance";      // float
inline const std::string FirstTimeTruck = "FirstTimeTruck";  // integer: first-run help shown
inline const std::string tiltPlayTimes = "tiltPlayTimes";    // integer
inline const std::string HelpToShow = "HelpToShow";          // integer: next hint's index

// [Settings]
inline const std::string SoundMuted = "SoundMuted";              // integer
inline const std::string PauseOnFocusLoss = "PauseOnFocusLoss";  // integer
// The settings screen's (common/game_settings.h gives each one's range and default).
inline const std::string RenderScale = "RenderScale";            // float 0.5..1
inline const std::string AutoRenderScale = "AutoRenderScale";    // integer 0/1
inline const std::string FrameCap = "FrameCap";                  // integer 0 (none), 30, 60, ...
inline const std::string Vsync = "Vsync";                        // integer 0/1
inline const std::string Fullscreen = "Fullscreen";              // integer 0/1
inline const std::string MusicVolume = "MusicVolume";            // float 0..1, absent: 1
inline const std::string EffectsVolume = "EffectsVolume";        // float 0..1, absent: 1
inline const std::string InterfaceVolume = "InterfaceVolume";    // float 0..1, absent: 1
inline const std::string SteerSensitivity = "SteerSensitivity";  // float 0.5..2
inline const std::string TiltSteering = "TiltSteering";          // integer 0/1
// integer: 0 keeps the ride's camera still at near misses and boosts; absent reads as 1 (on).
inline const std::string CameraShake = "CameraShake";
inline const std::string StartView = "StartView";  // integer: a camera mode
// text: the inputs bound to an action ("KeyBinding.Throttle"), space-separated input names.
inline std::string KeyBinding(std::string_view action) {
    return "KeyBinding." + std::string(action);
}

// [Scene flow and levels]
inline const std::string VEXASceneToLoadName = "VEXASceneToLoadName";  // text
inline const std::string StoreBackScene = "StoreBackScene";            // text
inline const std::string ProductBackScene = "ProductBackScene";        // text
inline const std::string TotalLevels = "TotalLevels";                  // integer
inline const std::string UnlockedLevelsCount = "UnlockedLevelsCount";  // integer: 0 taken as 1
inline const std::string SelectedLevel = "SelectedLevel";              // integer, zero-based

// [Rating prompt]
inline const std::string LaunchedCount = "LaunchedCount";                      // integer
inline const std::string LastLaunchTime = "LastLaunchTime";                    // text
inline const std::string DayBasedRatingTimeStart = "DayBasedRatingTimeStart";  // text
inline const std::string DayBasedRatingRemindMeLatterStarted =
    "DayBasedRatingRemindMeLatterStarted";  // integer
inline const std::string LaunchCountRemindMeLatterStarted =
    "LaunchCountRemindMeLatterStarted";                                  // integer
inline const std::string RatingSystemDisabled = "RatingSystemDisabled";  // integer
// A rating event's counter is keyed by the event's own name ("GameStart", ...).

// [Ads]
inline const std::string UpdateDialogueSkip = "UpdateDialogueSkip";  // integer
// integer: how often an ad event's ad was skipped since it last showed.
inline std::string SkipCount(std::string_view adEvent) {
    return std::string(adEvent) + "SkipCount";
}

}  // namespace keys
