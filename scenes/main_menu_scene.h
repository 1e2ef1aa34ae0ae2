#pragma once
// The main menu ("MainMenu"): the bikes on a turntable behind the hub (title, balances, play,
// store, settings, the developer page), the vehicle panel with the seven bikes' cards, the
// environment panel with the hills and the city, the settings panel, the store panel and the
// transition overlay between them.
namespace engine {
class World;
}

namespace scenes {

// The price of the city, passed by its buy button.
inline constexpr int kCityPrice = 3000;
// The maker's developer page in the app store.
inline constexpr const char* kDeveloperPageAddress =
    "https://play.google.com/store/apps/dev?id=Pembrook";

void buildMainMenuScene(engine::World& world);

}  // namespace scenes
