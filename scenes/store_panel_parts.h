#pragma once
// The pieces the store panel is built from, shared by its two build files: the 2D pages
// (store_panel.cpp) and the pages that show 3D buttons (store_panel_views.cpp).
#include <string>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/world.h"

namespace scenes::store {

// The panel's size in reference pixels, and the header's height above its pages.
inline constexpr glm::vec2 kPanelSize{1120.0f, 550.0f};
inline constexpr float kHeaderHeight = 80.0f;

// A page: the panel's area below the header.
engine::GameObject* page(engine::World& w, engine::GameObject& panel, std::string name);

// The stock page: nitrous and magnet units, bought with "BuyNitrous" and "BuyMagnet", and
// "BackBtn" back to `home`.
engine::GameObject* buildStockPage(engine::World& w, engine::GameObject& panel,
                                   engine::GameObject& home);
// The free-coins page: "Download" and "BACK" (to `home`).
engine::GameObject* buildFreeCoinsPage(engine::World& w, engine::GameObject& panel,
                                       engine::GameObject& home);

}  // namespace scenes::store
