#pragma once
#include <string>

#include "common/store_keys.h"
// The names scenes are loaded by. The registry matches them without regard to letter case, so
// the ride answers to both spellings its callers use.
namespace scene_names {

inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kGamePlay = "GamePlay";  // through the loading scene
inline constexpr const char* kGameplay = "Gameplay";  // restart, spinner, next level
inline constexpr const char* kLevelSelection = "LevelSelection";
inline constexpr const char* kStore = "Store";
inline constexpr const char* kProductPurchase = "ProductPurchase";
inline constexpr const char* kLoadingAnimated = "VEXAInGameLoadingAnimated";
inline constexpr const char* kAdsTestScene = "AdsTestScene";
// The program's first scene: the first-scene loader, which opens the main menu.
inline constexpr const char* kStartLoading = "VEXAStartLoading";

}  // namespace scene_names

// The progress store key that hands the target scene to the loading scene.
inline const std::string& kSceneToLoadKey = keys::VEXASceneToLoadName;
