/*
 * Builds the store as one hidden tree: a header with the balance, the upgrades page, two more
 * pages, the dialogs and a loading shade. Small helpers make the rows and dialogs and return
 * pointers to their parts; buildStorePanel copies those into the fields of the two shop components
 * on the upgrades page, which share one coins controller. Buttons are tied to the logic by a
 * target object and an operation's name, so a name here has to match one the target answers to.
 * Creation order matters too: the dialogs come after the pages and the loading shade after the
 * dialogs, so that each covers what was built before it.
 */
#include "scenes/store_panel.h"

#include <array>
#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/modal_layer.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "garage/coins_controller.h"
#include "garage/single_purchase.h"
#include "garage/store_pages.h"
#include "garage/upgrades_purchase.h"
#include "common/scene_kit.h"
#include "scenes/store_panel_parts.h"
#include "shell/loading_spin.h"

using engine::GameObject;
using engine::TextAlignment;
using engine::World;

namespace scenes {
namespace store {

// Starts at the header's lower edge and takes the rest of the panel's height, so a page never
// covers the balance or the CLOSE button.
GameObject* page(World& w, GameObject& panel, std::string name) {
    return element(w, panel, std::move(name), {0.0f, 0.0f}, {0.0f, kHeaderHeight},
                   {kPanelSize.x, kPanelSize.y - kHeaderHeight});
}

namespace {

// The panel object gets no image of its own here: the header and the upgrades page each paint this
// colour as their background.
constexpr glm::vec4 kPanelColour{0.07f, 0.09f, 0.15f, 1.0f};
constexpr glm::vec4 kRowColour{0.12f, 0.15f, 0.23f, 1.0f};
constexpr glm::vec4 kSlotColour{0.2f, 0.23f, 0.32f, 1.0f};
constexpr glm::vec4 kBuyColour{0.95f, 0.55f, 0.1f, 1.0f};
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};

// Rows start at 18, 106, 194 and 282, with 12 units between them, and the fourth ends at 358.
// Across a row the columns must not run into each other: titles end at 322, marks start at 330,
// the price plate spans 560 to 770 and the button 800 to 1050.
constexpr float kRowTop = 18.0f, kRowPitch = 88.0f, kRowHeight = 76.0f;
constexpr float kMarksX = 330.0f, kPriceX = 560.0f, kBuyX = 800.0f;

// `operation` is looked up on `target`, which need not be an object near the row: the shops sit on
// the page, not on its rows.
engine::Button* buyButton(World& w, GameObject& row, std::string name, std::string caption,
                          GameObject& target, std::string operation) {
    engine::Button* b = button(w, row, std::move(name), std::move(caption), {0.0f, 0.5f},
                               {kBuyX, 0.0f}, {250.0f, 60.0f}, target, std::move(operation));
    b->gameObject().getComponent<engine::Image>()->color = kBuyColour;
    b->gameObject().getComponentInChildren<engine::ScreenText>(true)->fontSize = 28.0f;
    return b;
}

// The price of the next level on a plate with a coin: the slot is what goes at the top level.
GameObject* priceSlot(World& w, GameObject& row, std::string name, engine::ScreenText*& text) {
    GameObject* slot =
        element(w, row, std::move(name), {0.0f, 0.5f}, {kPriceX, 0.0f}, {210.0f, 56.0f});
    // Decoration, so it is kept from catching the pointer. The same goes for the coin, the row's
    // plate and the level marks.
    image(*slot, kSlotColour)->raycastTarget = false;
    image(*element(w, *slot, "Coin", {0.0f, 0.5f}, {14.0f, 0.0f}, {30.0f, 30.0f}), kGold, "circle")
        ->raycastTarget = false;
    text = label(w, *slot, "Price", "", {0.0f, 0.5f}, {54.0f, 0.0f}, {150.0f, 56.0f}, 30.0f,
                 TextAlignment::MiddleLeft, kGold);
    return slot;
}

GameObject* row(World& w, GameObject& page, std::string name, int index, const char* title,
                const char* caption) {
    GameObject* r =
        element(w, page, std::move(name), {0.0f, 0.0f}, {30.0f, kRowTop + index * kRowPitch},
                {kPanelSize.x - 60.0f, kRowHeight});
    image(*r, kRowColour)->raycastTarget = false;
    label(w, *r, "Title", title, {0.0f, 0.0f}, {22.0f, 8.0f}, {300.0f, 40.0f}, 30.0f,
          TextAlignment::MiddleLeft, kInk);
    label(w, *r, "Caption", caption, {0.0f, 0.0f}, {22.0f, 46.0f}, {300.0f, 26.0f}, 18.0f,
          TextAlignment::MiddleLeft, kDim);
    return r;
}

// Has the buy button's exact place and size, so it can stand in for it at the top level; it starts
// hidden so that the two don't overlap.
GameObject* maxMarker(World& w, GameObject& row, std::string name) {
    GameObject* o = element(w, row, std::move(name), {0.0f, 0.5f}, {kBuyX, 0.0f}, {250.0f, 60.0f});
    text(*o, "MAX", 32.0f, TextAlignment::MiddleCenter, kGold);
    o->setActive(false);
    return o;
}

struct UpgradeRowParts {
    GameObject* slot;
    engine::ScreenText* price;
    UpgradesPurchase::Marks marks;
    GameObject* buy;
    GameObject* upgraded;
};

// `power` is a prefix for object names and for the operation alike: "Magnet" gives "MagnetRow",
// "UpgradeMagnet" and the operation "MagnetPurchase". Rewording it therefore changes what the
// button calls; the visible text is `title`. Each level gets a holder that stays in view and a
// gold mark inside that starts hidden, level 1 at x 330, level 2 at 370.
UpgradeRowParts upgradeRow(World& w, GameObject& page, UpgradesPurchase& shop, int index,
                           const std::string& power, const char* title, const char* caption) {
    UpgradeRowParts p{};
    GameObject* r = row(w, page, power + "Row", index, title, caption);
    for (int k = 0; k < UpgradesPurchase::kLevels; ++k) {
        GameObject* holder = element(w, *r, "Level" + std::to_string(k + 1), {0.0f, 0.5f},
                                     {kMarksX + k * 40.0f, 0.0f}, {30.0f, 30.0f});
        image(*holder, kSlotColour)->raycastTarget = false;
        GameObject* mark = centredElement(w, holder, "Mark", {0.5f, 0.5f}, {24.0f, 24.0f});
        image(*mark, kGold)->raycastTarget = false;
        mark->setActive(false);
        p.marks[k] = mark;
    }
    p.slot = priceSlot(w, *r, power + "PriceSlot", p.price);
    p.buy = &buyButton(w, *r, "Upgrade" + power, "UPGRADE", shop.gameObject(), power + "Purchase")
                 ->gameObject();
    p.upgraded = maxMarker(w, *r, power + "Upgraded");
    return p;
}

// A confirm dialog over the whole panel, a modal layer: a shade over the panel, a box with a
// question, and buttons; while it is up nothing else of the panel takes a press, a key or the
// focus.
struct Dialog {
    GameObject* root;
    GameObject* box;  // where its buttons go
};

Dialog dialog(World& w, GameObject& panel, std::string name, const char* title,
              const char* message) {
    GameObject* d = w.createObject(std::move(name), &panel.transform());
    d->addComponent<engine::RectTransform>()->stretch();
    // Unlike the rows' decoration, the shade keeps its raycastTarget, so presses beside the box
    // land on it and not on the page below.
    image(*d, kShade);
    // The box's 300 units are shared out from the top: title 28 to 78, message 84 to 124, price
    // 126 to 190, and the answers 206 to 270. A taller text needs a taller box.
    GameObject* box = centredElement(w, d, "Box", {0.5f, 0.5f}, {620.0f, 300.0f});
    image(*box, {0.14f, 0.17f, 0.27f, 1.0f});
    label(w, *box, "Title", title, {0.5f, 0.0f}, {0.0f, 28.0f}, {580.0f, 50.0f}, 34.0f,
          TextAlignment::MiddleCenter, kGold);
    label(w, *box, "Message", message, {0.5f, 0.0f}, {0.0f, 84.0f}, {580.0f, 40.0f}, 24.0f,
          TextAlignment::MiddleCenter, kInk);
    // What a purchase costs and what is left, written as the dialog opens.
    label(w, *box, "Price", "", {0.5f, 0.0f}, {0.0f, 126.0f}, {580.0f, 64.0f}, 22.0f,
          TextAlignment::MiddleCenter, kGold);
    d->addComponent<engine::ModalLayer>();
    d->setActive(false);
    return {d, box};
}

// `cancel`: the answer Back gives (no, or the only one).
engine::Button* answer(World& w, const Dialog& d, std::string name, std::string caption, float x,
                       GameObject& target, std::string operation, bool cancel) {
    // `x` is measured from the middle of the box: 220-wide buttons at -130 and 130 leave 40
    // between them, and a lone answer sits at 0.
    engine::Button* btn = button(w, *d.box, std::move(name), std::move(caption), {0.5f, 1.0f},
                                 {x, -30.0f}, {220.0f, 64.0f}, target, std::move(operation));
    btn->gameObject().getComponentInChildren<engine::ScreenText>(true)->fontSize = 28.0f;
    // Each dialog built below has exactly one cancel answer, so Back has a single meaning while it
    // is up.
    btn->isCancel = cancel;
    return btn;
}

}  // namespace
}  // namespace store
}  // namespace scenes

engine::GameObject* buildStorePanel(World& w, GameObject& canvas) {
    using namespace scenes;
    using namespace scenes::store;
    GameObject* panel = centredElement(w, &canvas, "StorePanel", {0.5f, 0.5f}, kPanelSize);
    auto* pages = panel->addComponent<StorePages>();

    // The header, over every page: the title, the balance and the way out.
    GameObject* header =
        element(w, *panel, "StoreHeader", {0.0f, 0.0f}, {}, {kPanelSize.x, kHeaderHeight});
    image(*header, kPanelColour);
    label(w, *header, "Title", "STORE", {0.0f, 0.5f}, {30.0f, 0.0f}, {300.0f, 60.0f}, 44.0f,
          TextAlignment::MiddleLeft, kGold);
    image(*element(w, *header, "Coin", {0.5f, 0.5f}, {-90.0f, 0.0f}, {34.0f, 34.0f}), kGold,
          "circle")
        ->raycastTarget = false;
    // On the panel rather than on a page, since the header's balance is shown over all of them.
    // Both shops get this same controller, so they spend from one balance.
    auto* coins = panel->addComponent<CoinsController>();
    coins->TotalCoinsText = label(w, *header, "StoreCoins", "0", {0.5f, 0.5f}, {40.0f, 0.0f},
                                  {200.0f, 60.0f}, 36.0f, TextAlignment::MiddleLeft, kInk);
    engine::Button* close = button(w, *header, "StoreClose", "CLOSE", {1.0f, 0.5f}, {-24.0f, 0.0f},
                                   {170.0f, 56.0f}, *panel, "StoreCloseClick");
    close->gameObject().getComponentInChildren<engine::ScreenText>(true)->fontSize = 28.0f;
    close->isCancel = true;  // Back (Escape, gamepad B)

    // The upgrades page: three power-ups, the score factor, and the ways on.
    GameObject* home = page(w, *panel, "UpgradesPage");
    image(*home, kPanelColour);
    // Both shops sit on the same object, so a button aimed at `home` reaches the right one by its
    // operation's name alone. "MultiplierPurchase" (longer multiplier) and "multiplierPurchase"
    // (higher factor) differ only in the case of the first letter, as do their YesClick forms;
    // keep the spelling exact.
    auto* shop = home->addComponent<UpgradesPurchase>();
    auto* factor = home->addComponent<SinglePurchase>();
    shop->coins = coins;
    factor->coins = coins;
    factor->multiplierMaxValue = 5;

    const UpgradeRowParts magnet =
        upgradeRow(w, *home, *shop, 0, "Magnet", "MAGNET", "pulls the coins in for longer");
    const UpgradeRowParts multiplier =
        upgradeRow(w, *home, *shop, 1, "Multiplier", "MULTIPLIER", "doubles the score for longer");
    const UpgradeRowParts boost =
        upgradeRow(w, *home, *shop, 2, "Boost", "BOOST", "the nitrous burns for longer");
    // The rows don't know the shop's fields, so the parts are copied over by hand. A further
    // power-up needs a block like these and an entry in `confirms` below.
    shop->MagnetPriceSlot = magnet.slot;
    shop->MagnetPriceText = magnet.price;
    shop->MagnetPurchasedImage = magnet.marks;
    shop->MagnetBuyBtn = magnet.buy;
    shop->MagnetUpgraded = magnet.upgraded;
    shop->MultiplierPriceSlot = multiplier.slot;
    shop->MultiplierPriceText = multiplier.price;
    shop->MultiplierPurchasedImage = multiplier.marks;
    shop->MultiplierBuyBtn = multiplier.buy;
    shop->MultiplierUpgraded = multiplier.upgraded;
    shop->BoostPriceSlot = boost.slot;
    shop->BoostPriceText = boost.price;
    shop->BoostPurchasedImage = boost.marks;
    shop->BoostBuyBtn = boost.buy;
    shop->BoostUpgraded = boost.upgraded;

    GameObject* factorRow =
        row(w, *home, "FactorRow", 3, "SCORE FACTOR", "what the multiplier multiplies by");
    factor->MultiplierValueText =
        label(w, *factorRow, "NextFactor", "", {0.0f, 0.5f}, {kMarksX, 0.0f}, {190.0f, 60.0f},
              44.0f, TextAlignment::MiddleCenter, kGold);
    // priceSlot hands the text back through a plain pointer, so it passes through this local on
    // its way to the shop's field.
    engine::ScreenText* factorPrice = nullptr;
    factor->PriceSlot = priceSlot(w, *factorRow, "FactorPriceSlot", factorPrice);
    factor->MultiplierPriceText = factorPrice;
    factor->MultiplierBuyBtn =
        &buyButton(w, *factorRow, "BuyMultiplierFactor", "BUY", *home, "multiplierPurchase")
             ->gameObject();
    factor->MultiplierFullyUpgraded = maxMarker(w, *factorRow, "FactorFullyUpgraded");

    // The other pages and the ride.
    const float bottom = kRowTop + 4 * kRowPitch + 6.0f;
    // The buttons' top is 18 + 4 * 88 + 6 = 376, which is 18 below the last row; a fifth row would
    // have to be counted there. At x 30, 400 and 770, each 320 wide, they stand 50 apart.
    auto wayOn = [&](const char* name, const char* caption, float x, std::string operation,
                     engine::Arg arg) {
        engine::Button* b = button(w, *home, name, caption, {0.0f, 0.0f}, {x, bottom},
                                   {320.0f, 70.0f}, *panel, std::move(operation), std::move(arg));
        b->gameObject().getComponentInChildren<engine::ScreenText>(true)->fontSize = 26.0f;
        return b;
    };
    wayOn("OpenStock", "NITROUS & MAGNET", 30.0f, "ShowPage", std::string("StockPage"));
    wayOn("FreeCoins", "FREE COINS", 400.0f, "ShowPage", std::string("FreeCoinsPage"));
    engine::Button* play = wayOn("StorePlay", "PLAY", 770.0f, "PlayClick", {});
    // wayOn aims its buttons at the panel, where StorePages is, but PLAY is answered on the
    // upgrades page. The action that button() added is redirected, which relies on it being the
    // first in the list.
    play->onClickActions.front().target = home;
    play->gameObject().getComponent<engine::Image>()->color = {0.2f, 0.7f, 0.3f, 1.0f};

    GameObject* stock = buildStockPage(w, *panel, *home);
    GameObject* freeCoins = buildFreeCoinsPage(w, *panel, *home);
    pages->pages = {home, stock, freeCoins};

    // The dialogs, above every page.
    const Dialog notEnough = dialog(w, *panel, "NotEnoughCoinsDialog", "NOT ENOUGH COINS",
                                    "Ride on and collect more coins.");
    answer(w, notEnough, "NotEnoughCoinsOk", "OK", 0.0f, *home, "OkClick", true);
    // One dialog serves both shops, and its OK goes to the page that holds them both.
    shop->NotEnoughCoinsDialog = notEnough.root;
    factor->NotEnoughCoinsDialog = notEnough.root;

    // `field` is a reference to the shop's own member, so the assignment at the end of the loop
    // writes straight into the shop. For "Magnet" the loop makes "MagnetPurchaseDialog", with a
    // YES that calls "MagnetPurchaseYesClick", and stores its root in shop->MagnetPurchaseDialog.
    struct Confirm {
        const char* power;
        const char* title;
        const char* message;
        engine::Ref<GameObject>& field;
    };
    Confirm confirms[] = {
        {"Magnet", "UPGRADE THE MAGNET?", "It will pull coins in for longer.",
         shop->MagnetPurchaseDialog},
        {"Multiplier", "UPGRADE THE MULTIPLIER?", "It will double the score for longer.",
         shop->MultiplierPurchaseDialog},
        {"Boost", "UPGRADE THE BOOST?", "The nitrous will burn for longer.",
         shop->BoostPurchaseDialog},
    };
    for (Confirm& c : confirms) {
        const std::string power = c.power;
        const Dialog d = dialog(w, *panel, power + "PurchaseDialog", c.title, c.message);
        answer(w, d, "Upgrade" + power + "Yes", "YES", -130.0f, *home, power + "PurchaseYesClick",
               false);
        answer(w, d, "Upgrade" + power + "No", "NO", 130.0f, *home, "NoClick", true);
        c.field = d.root;
    }
    const Dialog factorDialog = dialog(w, *panel, "MultiplierFactorDialog", "RAISE THE FACTOR?",
                                       "The multiplier will multiply by one more.");
    answer(w, factorDialog, "BuyMultiplierFactorYes", "YES", -130.0f, *home,
           "multiplierPurchaseYesClick", false);
    // Both shops answer NoClick; each hides only its own dialogs.
    answer(w, factorDialog, "BuyMultiplierFactorNo", "NO", 130.0f, *home, "NoClick", true);
    factor->MultiplierPurchaseDialog = factorDialog.root;

    // Created last so that it lies over the dialogs as well as the pages. Only the factor's shop
    // is given it.
    GameObject* spin = w.createObject("LoadingSpin", &panel->transform());
    spin->addComponent<engine::RectTransform>()->stretch();
    image(*spin, kShade);
    text(*spin, "LOADING...", 48.0f, TextAlignment::MiddleCenter, kInk);
    spin->addComponent<LoadingSpin>();
    spin->addComponent<engine::ModalLayer>();  // nothing of the panel is pressed meanwhile
    spin->setActive(false);
    factor->LoadingSpin = spin;

    // Hidden once everything is wired; showing it is left to the caller. The marks, MAX plates,
    // dialogs and loading shade were switched off one by one, so they stay hidden when the panel
    // itself is shown.
    panel->setActive(false);
    return panel;
}
