#include "scenes/store_panel.h"

#include "scenes/scene_kit.h"

engine::GameObject* buildStorePanel(engine::World& w, engine::GameObject& canvas) {
    engine::GameObject* panel =
        scenes::centredElement(w, &canvas, "StorePanel", {0.5f, 0.5f}, {900, 560});
    panel->setActive(false);
    return panel;
}
