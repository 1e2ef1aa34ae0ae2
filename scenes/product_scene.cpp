/*
 * Lays out the product screen and wires it to the component that does the selling. Each catalogue
 * entry becomes a row, and the row's texts and owned mark are stored back in that entry. The
 * completed list then moves into ProductsPurchaseHandler, which sits on its own object and is the
 * target of the buy buttons. Those buttons pass the row's position as the product id, so rows, ids
 * and the handler's list must keep the same order. The balances plate and the back button have
 * components of their own.
 */
#include "scenes/product_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "garage/coins_diamonds_display_count.h"
#include "common/button_sound_controller.h"
#include "scenes/gameplay_sounds.h"
#include "scenes/product_catalogue.h"
#include "common/scene_kit.h"
#include "shell/back_handlers.h"
#include "shell/products_purchase_handler.h"

using engine::GameObject;
using engine::World;

namespace scenes {
namespace {

// The price on a buy button, with the currency in small type beneath it.
engine::ScreenText* priceCaption(World& w, engine::Button& b, const char* currency) {
    // The caption is the button's child named "Label", found by that name. The text is returned so
    // that the product can keep it as its price display.
    auto* price =
        b.gameObject().transform().find("Label")->gameObject().getComponent<engine::ScreenText>();
    // Raised ten pixels to make room for the currency line at the button's bottom edge.
    price->gameObject().getComponent<engine::RectTransform>()->anchoredPosition.y -= 10.0f;
    label(w, b.gameObject(), "Currency", currency, {0.5f, 1.0f}, {0.0f, -6.0f}, {200.0f, 22.0f},
          16.0f, engine::TextAlignment::MiddleCenter, kDim);
    return price;
}

}  // namespace

void buildProductScene(World& w) {
    mainCamera(w, {0.08f, 0.1f, 0.16f, 1.0f});

    GameObject* canvas = w.createObject("Canvas");
    label(w, *canvas, "Title", "PRODUCTS", {0.5f, 0.0f}, {0.0f, 70.0f}, {900.0f, 90.0f}, 64.0f,
          engine::TextAlignment::MiddleCenter, kGold);

    // What the player has to spend, kept up to date as purchases change it.
    GameObject* balances =
        plate(w, *canvas, "Balances", {1.0f, 0.0f}, {-28.0f, 24.0f}, {300.0f, 84.0f});
    auto* readouts = balances->addComponent<CoinsDiamondsDisplayCount>();
    // Row 0 is coins at y 6 and row 1 diamonds at y 44, which ends at 78 inside the plate's 84.
    for (int row = 0; row < 2; ++row) {
        const float y = 6.0f + 38.0f * static_cast<float>(row);
        label(w, *balances, row ? "DiamondsCaption" : "CoinsCaption", row ? "DIAMONDS" : "COINS",
              {0.0f, 0.0f}, {16.0f, y}, {140.0f, 34.0f}, 20.0f, engine::TextAlignment::MiddleLeft,
              kDim);
        engine::ScreenText* value = label(w, *balances, row ? "TotalDiamonds" : "TotalCoins", "0",
                                          {1.0f, 0.0f}, {-16.0f, y}, {150.0f, 34.0f}, 28.0f,
                                          engine::TextAlignment::MiddleRight, row ? kInk : kGold);
        (row ? readouts->DiamondsCountDisplay : readouts->CoinsCountDisplay) = value;
    }

    GameObject* controller = w.createObject("Products");
    auto* list = controller->addComponent<ProductsPurchaseHandler>();
    GameObject* rows = centredElement(w, canvas, "ProductRows", {0.5f, 0.56f}, {1000.0f, 400.0f});
    // A local copy that the loop completes, because the catalogue comes without displays.
    std::vector<ProductInfo> products = productCatalogue();
    for (int i = 0; i < static_cast<int>(products.size()); ++i) {
        // A reference, so the displays set below land in the list itself and not in a copy.
        ProductInfo& p = products[static_cast<std::size_t>(i)];
        const std::string id = std::to_string(i);
        // Rows are 88 high at a pitch of 100, leaving gaps of 12. The 400 high container fits
        // four, the last spanning 300 to 388.
        GameObject* row = element(w, *rows, "Product" + id, {0.5f, 0.0f},
                                  {0.0f, 100.0f * static_cast<float>(i)}, {1000.0f, 88.0f});
        image(*row, {0.12f, 0.15f, 0.22f, 0.9f});
        p.DoesContainsUI = true;
        p.Product.Name = label(w, *row, "Name", "", {0.0f, 0.5f}, {30.0f, 0.0f}, {360.0f, 60.0f},
                               30.0f, engine::TextAlignment::MiddleLeft, kInk);
        p.Product.ConsumablePurchasedCount =
            label(w, *row, "Count", "", {0.0f, 0.5f}, {380.0f, 0.0f}, {120.0f, 60.0f}, 26.0f,
                  engine::TextAlignment::MiddleLeft, kDim);
        // Takes the same place as the count, since a product shows either a count or the owned
        // mark.
        GameObject* owned =
            element(w, *row, "Owned", {0.0f, 0.5f}, {380.0f, 0.0f}, {160.0f, 60.0f});
        text(*owned, "OWNED", 26.0f, engine::TextAlignment::MiddleLeft, kGold);
        p.Product.NonConsumablePurchasedImage = owned;
        // Sold for coins or diamonds, each on its own button with the price as its caption.
        if (p.PurchaseWithCoins) {
            // The argument is the product's index in the list handed over below. With its right
            // edge 230 from the row's right, this button spans 570 to 770.
            engine::Button* b =
                button(w, *row, "BuyCoins" + id, "", {1.0f, 0.5f}, {-230.0f, 0.0f}, {200.0f, 64.0f},
                       *controller, "PurchaseProductWithCoinsWithProductId", engine::Arg(i));
            p.Product.PriceInCoins = priceCaption(w, *b, "COINS");
        }
        // Tested separately from coins, so one product can offer both. This button spans 780 to
        // 980, clear of the coin button by 10, and neither shifts when the other is absent.
        if (p.PurchaseWithDiamonds) {
            engine::Button* b = button(w, *row, "BuyDiamonds" + id, "", {1.0f, 0.5f},
                                       {-20.0f, 0.0f}, {200.0f, 64.0f}, *controller,
                                       "PurchaseProductWithDiamondsWithProductId", engine::Arg(i));
            p.Product.PriceInDiamonds = priceCaption(w, *b, "DIAMONDS");
        }
    }
    // Moved only once the rows have filled in their displays; the local list is not to be used
    // after this.
    list->Products = std::move(products);
    // What the last buy button did, under the list beside BACK: bought, or why not.
    list->PurchaseMessage =
        label(w, *canvas, "PurchaseMessage", "", {0.5f, 1.0f}, {100.0f, -47.0f}, {820.0f, 44.0f},
              26.0f, engine::TextAlignment::MiddleCenter, kGold);

    // Made before its button, which needs the object as its target.
    GameObject* back = w.createObject("ProductBack");
    back->addComponent<ProductSceneHandler>();
    // Back (Escape, gamepad B) is this button, as in every screen.
    button(w, *canvas, "ProductsBack", "BACK", {0.0f, 1.0f}, {40.0f, -47.0f}, {200.0f, 70.0f},
           *back, "StoreBackPressed")
        ->isCancel = true;

    w.createObject("ButtonSound")->addComponent<ButtonSoundController>()->ButtonAudioClip =
        w.audio().clip(clips::kClick);
}

}  // namespace scenes
