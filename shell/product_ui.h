#pragma once
// The display elements of one product in the product list; any of them may be left unset.
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"

struct ProductUI {
    engine::Ref<engine::ScreenText> PriceInCoins;
    engine::Ref<engine::ScreenText> PriceInDiamonds;
    engine::Ref<engine::ScreenText> Name;
    engine::Ref<engine::ScreenText> ConsumablePurchasedCount;
    engine::Ref<engine::GameObject> NonConsumableLockedImage;
    engine::Ref<engine::GameObject> NonConsumablePurchasedImage;
};
