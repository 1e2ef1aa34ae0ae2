#pragma once
// The store panel's pages (upgrades, stock, free coins): one shown at a time, the first each
// time the panel opens. The panel's own back button closes it.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class StorePages : public engine::Behaviour {
public:
    TILT_TYPE(StorePages)
    StorePages();

    // [Scene-set] The first page is the one the panel opens on.
    std::vector<engine::Ref<engine::GameObject>> pages;

    void onEnable() override;

    // [Operations]
    void ShowPage(std::string name);  // a page's object name; an unknown name changes nothing
    void StoreClick();                // shows the panel
    void StoreCloseClick();           // hides it
};
