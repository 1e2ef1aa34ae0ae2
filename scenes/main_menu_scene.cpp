/*
 * Builds the main menu: a showroom with the bikes on a turntable and, over it, a hub, a bike
 * panel, a road panel, the settings, the store, the purchase questions and a black overlay. The
 * builders make objects and fill in references; the attached behaviours do the work at run time. A
 * button names an operation and a target object, so whatever answers must sit on that object: the
 * menu object for the hub, the panel itself for its cards. buildMainMenuScene joins the parts in
 * an order that lets later ones refer to earlier ones.
 */
#include "scenes/main_menu_scene.h"

#include "scenes/settings_screen_scene.h"

#include <string>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/light.h"
#include "engine/modal_layer.h"
#include "engine/rect_transform.h"
#include "engine/render_settings.h"
#include "engine/world.h"
#include "garage/black_out_fade.h"
#include "garage/bus_selection.h"
#include "garage/coins_diamonds_display_count.h"
#include "garage/garage_store.h"
#include "garage/level_selection.h"
#include "garage/main_menu.h"
#include "garage/vehicle_turntable.h"
#include "scenes/bike_stat_bars.h"
#include "scenes/bike_catalogue.h"
#include "scenes/gameplay_look.h"
#include "scenes/gameplay_sounds.h"
#include "scenes/menu_dialogues.h"
#include "common/scene_kit.h"
#include "shell/back_handlers.h"
#include "shell/exit_dialogue.h"
#include "shell/main_menu_buttons.h"
#include "shell/update_dialogue.h"
#include "scenes/store_panel.h"
#include "garage/black_out_fade.h"
#include "shell/back_handlers.h"
#include "common/screen_layers.h"

using engine::GameObject;
using engine::MeshKind;
using engine::TextAlignment;
using engine::World;

namespace scenes {
namespace {

constexpr glm::vec4 kShowroomBackground{0.07f, 0.09f, 0.14f, 1.0f};
// Opaque, unlike the bike panel's clear shade: the road panel hides the showroom and the hub
// behind it.
constexpr glm::vec4 kPanelShade{0.02f, 0.03f, 0.07f, 1.0f};
constexpr glm::vec4 kBand{0.03f, 0.04f, 0.09f, 0.72f};
constexpr glm::vec4 kPlay{0.95f, 0.55f, 0.1f, 1.0f};
constexpr glm::vec4 kBuy{0.15f, 0.6f, 0.25f, 1.0f};
constexpr glm::vec4 kWarning{1.0f, 0.45f, 0.35f, 1.0f};
// Opaque as well, because the lock lies over the card's "OWNED" line, which must not show through
// before the bike is bought.
constexpr glm::vec4 kLockShade{0.03f, 0.03f, 0.06f, 1.0f};
// Over a road's picture, which shows through a little.
constexpr glm::vec4 kRoadLockShade{0.02f, 0.02f, 0.04f, 0.8f};

// [Showroom] ----------------------------------------------------------------------------------

// The bikes on a turntable under a low camera, lit from the front left above. The table sits
// a little above the screen's middle, clear of the panels' bands above and below.
VehicleTurntable* buildShowroom(World& w) {
    GameObject* cameraObject = node(w, nullptr, "Main Camera", {0.0f, 2.5f, -10.4f}, {10.8f, 0, 0});
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->fieldOfView = 30.0f;
    camera->farClipPlane = 100.0f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kShowroomBackground;

    GameObject* sun = node(w, nullptr, "Sun", {}, {38.0f, 28.0f, 0.0f});
    sun->addComponent<engine::Light>()->intensity = 1.05f;
    auto* look = w.createObject("RenderSettings")->addComponent<engine::RenderSettings>();
    look->ambientLight = {0.5f, 0.52f, 0.58f};
    // The floor fades into the background far behind the table: no horizon line.
    look->fog = true;
    // The same constant as the camera's background. Change one without the other and the far floor
    // stands out as an edge against the backdrop.
    look->fogColor = glm::vec3(kShowroomBackground);
    // The turntable is about 10.7 units from the camera, just past the start, so the bikes are
    // hardly tinted. The fog is full at 45, well inside the far clip plane at 100, so the floor
    // has already faded where the camera stops drawing it.
    look->fogStartDistance = 10.0f;
    look->fogEndDistance = 45.0f;

    const auto pal = std::make_shared<const Palette>();
    engine::MaterialPtr floor = colour(0.16f, 0.17f, 0.21f);
    engine::MaterialPtr deck = colour(0.32f, 0.33f, 0.38f);
    engine::MaterialPtr rim = colour(0.85f, 0.5f, 0.1f);
    rim->emissive = {0.3f, 0.15f, 0.02f};
    part(w, nullptr, "Floor", MeshKind::Plane, floor, {0.0f, -0.02f, 20.0f}, {12.0f, 1.0f, 12.0f});
    // The floor and the rim have no parent and stay still. The deck and the models go under the
    // "Table" node, which is the one handed to the turntable.
    part(w, nullptr, "TurntableRim", MeshKind::Cylinder, rim, {0.0f, 0.0f, 0.0f},
         {3.3f, 0.08f, 3.3f});

    GameObject* turntableObject = w.createObject("Turntable");
    auto* turntable = turntableObject->addComponent<VehicleTurntable>();
    GameObject* table = node(w, &turntableObject->transform(), "Table");
    part(w, &table->transform(), "Deck", MeshKind::Cylinder, deck, {0.0f, 0.05f, 0.0f},
         {3.1f, 0.1f, 3.1f});
    turntable->table = table;
    // Every bike is built here, once, and switched off; showing one is left to the turntable. A
    // model's place in the list is its index in kBikes, and the cards send the same number, so the
    // orders must stay in step.
    for (int i = 0; i < kBikeCount; ++i) {
        GameObject* model =
            node(w, &table->transform(), "Model" + std::to_string(i), {0.0f, 0.1f, 0.0f});
        const BikeModel m = buildBikeModel(w, model->transform(), *pal, kBikes[i]);
        m.nitrousFlame->setActive(false);  // only a boost lights it
        model->setActive(false);
        turntable->models.emplace_back(model);
    }
    return turntable;
}

// [Screen helpers] ----------------------------------------------------------------------------

// A panel over the whole screen that takes every press no control of its own takes, so nothing
// of the hub under it reacts.
GameObject* fullPanel(World& w, GameObject& parent, std::string name, glm::vec4 shade) {
    GameObject* o = w.createObject(std::move(name), &parent.transform());
    o->addComponent<engine::RectTransform>()->stretch();
    // The image is what catches the presses, so it is needed even when the shade is fully clear,
    // as for the bike panel. band() and the other decorations turn their raycastTarget off
    // instead.
    image(*o, shade);
    return o;
}

GameObject* band(World& w, GameObject& parent, std::string name, glm::vec2 anchor,
                 glm::vec2 position, glm::vec2 size) {
    GameObject* o = element(w, parent, std::move(name), anchor, position, size);
    // A band is only a backing: a press on it falls through to whatever lies below.
    image(*o, kBand)->raycastTarget = false;
    return o;
}

// For buttons made by button(), which gives them a "Label" child. The result of find is used
// untested, so do not pass a Button added by hand, such as a card's.
engine::ScreenText& captionOf(engine::Button& b) {
    return *b.gameObject()
                .transform()
                .find("Label")
                ->gameObject()
                .getComponent<engine::ScreenText>();
}

// A control in its own colour with a dark caption.
engine::Button* colouredButton(World& w, GameObject& parent, std::string name, std::string caption,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                               glm::vec4 colour, float fontSize, GameObject& target,
                               std::string operation, engine::Arg arg = {}) {
    engine::Button* b = button(w, parent, std::move(name), std::move(caption), anchor, position,
                               size, target, std::move(operation), std::move(arg));
    // button() has already given the image and the caption their usual look, so the colour, size
    // and text colour are set over it afterwards.
    b->gameObject().getComponent<engine::Image>()->color = colour;
    engine::ScreenText& text = captionOf(*b);
    text.fontSize = fontSize;
    text.color = {0.06f, 0.06f, 0.08f, 1.0f};
    return b;
}

// The balance in the panel's top right corner.
engine::ScreenText* coinsCorner(World& w, GameObject& panel, const std::string& name) {
    // The name goes to the number's label and, with "Plate" added, to its backing. The "0" stands
    // until the behaviour that receives the returned label writes the balance.
    GameObject* plateObject =
        band(w, panel, name + "Plate", {1.0f, 0.0f}, {-28.0f, 20.0f}, {250.0f, 60.0f});
    label(w, *plateObject, "Caption", "COINS", {0.0f, 0.5f}, {16.0f, 0.0f}, {90.0f, 40.0f}, 22.0f,
          TextAlignment::MiddleLeft, kDim);
    return label(w, *plateObject, name, "0", {1.0f, 0.5f}, {-16.0f, 0.0f}, {150.0f, 44.0f}, 34.0f,
                 TextAlignment::MiddleRight, kGold);
}

// An element made across its parent's whole width, at the height it was given.
void stretchAcross(GameObject& o) {
    // With the anchors at both sides, size.x is what is added to the parent's width, so it has to
    // be 0; a width left from before would make the element that much too wide. The vertical
    // anchors and the height are not touched.
    auto* rect = o.getComponent<engine::RectTransform>();
    rect->anchorMin.x = 0.0f;
    rect->anchorMax.x = 1.0f;
    rect->size.x = 0.0f;
    rect->anchoredPosition.x = 0.0f;
}

// A panel's top band: its back button (the panel's Close, named prefix + "Back"), its title and
// the balance (named prefix + "Coins"), which is returned.
engine::ScreenText* panelHeader(World& w, GameObject& panel, const std::string& prefix,
                                std::string title) {
    // The reference width is only a starting value: stretchAcross replaces it, so the band follows
    // the real window.
    stretchAcross(
        *band(w, panel, "TopBand", {0.5f, 0.0f}, {0.0f, 0.0f}, {engine::kReferenceWidth, 100.0f}));
    // "Close" is sent to the panel object, so one header serves both panels: BusSelection answers
    // on one, levelSelection on the other.
    button(w, panel, prefix + "Back", "BACK", {0.0f, 0.0f}, {28.0f, 22.0f}, {130.0f, 56.0f}, panel,
           "Close")
        ->isCancel = true;  // Back (Escape, gamepad B)
    label(w, panel, "Title", std::move(title), {0.0f, 0.0f}, {184.0f, 18.0f}, {600.0f, 64.0f},
          44.0f, TextAlignment::MiddleLeft, kGold);
    return coinsCorner(w, panel, prefix + "Coins");
}

GameObject* lowCoinsMessage(World& w, GameObject& panel, std::string name, glm::vec2 anchor,
                            glm::vec2 position) {
    GameObject* o = element(w, panel, std::move(name), anchor, position, {720.0f, 38.0f});
    // Takes no presses, so the message cannot block a control it happens to lie over.
    image(*o, {0.25f, 0.03f, 0.03f, 0.9f})->raycastTarget = false;
    // On the object itself: the behaviours write what could not be paid into it.
    text(*o, "NOT ENOUGH COINS", 22.0f, TextAlignment::MiddleCenter, kWarning);
    return o;
}

// [Hub] ---------------------------------------------------------------------------------------

GameObject* buildHub(World& w, GameObject& canvas, GameObject& menuObject, MainMenu& menu) {
    // Makes the hub's read-outs and buttons and fills in the menu's references to them. All five
    // buttons send to menuObject, not to the hub, so their operations are answered there.
    GameObject* hub = w.createObject("Hub", &canvas.transform());
    hub->addComponent<engine::RectTransform>()->stretch();

    label(w, *hub, "Title", "TILTRIDE", {0.0f, 0.0f}, {40.0f, 22.0f}, {520.0f, 96.0f}, 80.0f,
          TextAlignment::MiddleLeft, kGold);
    label(w, *hub, "Subtitle", "ride the endless road", {0.0f, 0.0f}, {44.0f, 112.0f},
          {520.0f, 32.0f}, 22.0f, TextAlignment::MiddleLeft, kDim);

    // Coins and diamonds, kept up to date while the store panel spends.
    GameObject* balances =
        band(w, *hub, "Balances", {1.0f, 0.0f}, {-28.0f, 24.0f}, {300.0f, 96.0f});
    label(w, *balances, "CoinsCaption", "COINS", {0.0f, 0.0f}, {16.0f, 8.0f}, {110.0f, 40.0f},
          22.0f, TextAlignment::MiddleLeft, kDim);
    engine::ScreenText* coins = label(w, *balances, "TotalCoins", "0", {1.0f, 0.0f}, {-16.0f, 8.0f},
                                      {170.0f, 40.0f}, 34.0f, TextAlignment::MiddleRight, kGold);
    label(w, *balances, "DiamondsCaption", "DIAMONDS", {0.0f, 0.0f}, {16.0f, 52.0f},
          {130.0f, 36.0f}, 20.0f, TextAlignment::MiddleLeft, kDim);
    engine::ScreenText* diamonds =
        label(w, *balances, "TotalDiamonds", "0", {1.0f, 0.0f}, {-16.0f, 52.0f}, {150.0f, 36.0f},
              26.0f, TextAlignment::MiddleRight, kInk);
    auto* readouts = balances->addComponent<CoinsDiamondsDisplayCount>();
    readouts->CoinsCountDisplay = coins;
    readouts->DiamondsCountDisplay = diamonds;
    // The same label is held by the read-out behaviour and by the menu; there is one coin number
    // in the hub, not two to keep equal.
    menu.TotalCoins = coins;

    colouredButton(w, *hub, "PlayBtn", "PLAY", {0.5f, 1.0f}, {0.0f, -30.0f}, {330.0f, 92.0f}, kPlay,
                   46.0f, menuObject, "PlayClick");
    // The side buttons mirror each other: the outer ones stand 40 from the edge, and the inner
    // ones at 40 + 200 + 16 = 256, which leaves a gap of 16.
    button(w, *hub, "StoreBtn", "STORE", {0.0f, 1.0f}, {40.0f, -44.0f}, {200.0f, 64.0f}, menuObject,
           "StoreClick");
    button(w, *hub, "MoreAppsBtn", "MORE GAMES", {0.0f, 1.0f}, {256.0f, -44.0f}, {200.0f, 64.0f},
           menuObject, "MoreAppsClick");
    button(w, *hub, "SettingsBtn", "SETTINGS", {1.0f, 1.0f}, {-40.0f, -44.0f}, {200.0f, 64.0f},
           menuObject, "SettingClick");
    // The level flow: rides with a goal, chosen on the level selection.
    button(w, *hub, "LevelsBtn", "LEVELS", {1.0f, 1.0f}, {-256.0f, -44.0f}, {200.0f, 64.0f},
           menuObject, "StartButtonPressed");

    // Shares PLAY's place, 30 above the middle of the bottom edge, so the two are not meant to be
    // seen together. The menu holds it through Loading.
    GameObject* loading =
        element(w, *hub, "Loading", {0.5f, 1.0f}, {0.0f, -30.0f}, {300.0f, 40.0f});
    fillLabel(w, *loading, "Text", "LOADING...", 26.0f, TextAlignment::MiddleCenter);
    menu.Loading = loading;
    return hub;
}

// [Vehicle panel] -----------------------------------------------------------------------------

constexpr float kCardWidth = 164.0f, kCardHeight = 150.0f, kCardGap = 10.0f;

GameObject* vehicleCard(World& w, GameObject& panel, int n) {
    // The row about the bottom's centre, whatever the window's width.
    const float row = kBikeCount * kCardWidth + (kBikeCount - 1) * kCardGap;
    // Centre of card n, measured from the middle of the screen. With five bikes the row is 5 * 164
    // + 4 * 10 = 860 wide, so card 0 is at (164 - 860) / 2 = -348 and each next one 174 further,
    // up to 348.
    const float x = (kCardWidth - row) * 0.5f + n * (kCardWidth + kCardGap);
    GameObject* card = element(w, panel, "Vehicle" + std::to_string(n), {0.5f, 1.0f}, {x, -14.0f},
                               {kCardWidth, kCardHeight});
    image(*card, {0.16f, 0.2f, 0.3f, 0.92f});
    auto* b = card->addComponent<engine::Button>();
    // One press sends two operations to the panel, both with the card's number, which is also the
    // bike's index in kBikes.
    b->onClickActions.push_back({&panel, "SelectBusNum", n});
    b->onClickActions.push_back({&panel, "SelectBus", n});

    // Child 0: the card's face; child 1: the lock overlay over its lower part.
    GameObject* face = w.createObject("Face", &card->transform());
    face->addComponent<engine::RectTransform>()->stretch();
    label(w, *face, "Name", kBikes[n].title, {0.5f, 0.0f}, {0.0f, 10.0f}, {kCardWidth - 8, 36.0f},
          20.0f, TextAlignment::MiddleCenter, kInk);
    // Written once and never changed here: on a bike for sale the lock covers it, and taking the
    // lock away is enough to show "OWNED".
    label(w, *face, "Owned", n == 0 ? "FREE" : "OWNED", {0.5f, 1.0f}, {0.0f, -44.0f},
          {kCardWidth, 36.0f}, 22.0f, TextAlignment::MiddleCenter, kDim);
    // The first bike is free and has no lock, so its card has a single child. Code that reaches
    // for child 1 must leave card 0 out.
    if (n == 0) return card;

    // Covers the card from 48 to 146 of its 150, so the name, which ends at 46, stays readable
    // while the "OWNED" line at 70 to 106 is hidden.
    GameObject* lock =
        element(w, *card, "Lock", {0.5f, 1.0f}, {0.0f, -4.0f}, {kCardWidth - 8.0f, 98.0f});
    // A press on the lock beside BUY goes through to the card, so a locked bike can still be
    // picked and looked at.
    image(*lock, kLockShade)->raycastTarget = false;
    label(w, *lock, "Price", std::to_string(garage::vehiclePrice(n)) + " COINS", {0.5f, 0.0f},
          {0.0f, 4.0f}, {kCardWidth - 8.0f, 34.0f}, 22.0f, TextAlignment::MiddleCenter, kGold);
    // Sends the bike's number and not its price. It targets the panel, like the card, but has a
    // button of its own, so a press on it is not a press on the card.
    colouredButton(w, *lock, "BuyVehicle" + std::to_string(n), "BUY", {0.5f, 1.0f}, {0.0f, -8.0f},
                   {120.0f, 46.0f}, kBuy, 24.0f, panel, "PurchaseBus", n);
    return card;
}

GameObject* buildVehiclePanel(World& w, GameObject& canvas, GameObject& overlay,
                              VehicleTurntable& turntable) {
    // A clear shade: the turntable stays visible behind the panel, while the hub beneath gets no
    // presses.
    GameObject* panel = fullPanel(w, canvas, "BusSelection", glm::vec4(0.0f));
    auto* bus = panel->addComponent<BusSelection>();
    bus->BlackOut = &overlay;
    bus->turntable = &turntable;

    bus->TotalCoins = panelHeader(w, *panel, "Bus", "CHOOSE YOUR BIKE");

    // Looking around the turntable.
    for (int side : {-1, 1})
        captionOf(*button(w, *panel, side < 0 ? "PrevVehicle" : "NextVehicle", side < 0 ? "<" : ">",
                          {0.5f, 0.0f}, {470.0f * static_cast<float>(side), 270.0f}, {84.0f, 84.0f},
                          turntable.gameObject(), side < 0 ? "ShowPrevious" : "ShowNext"))
            .fontSize = 48.0f;

    // Starts 178 above the bottom edge, 6 clear of the card band, which is 172 high.
    GameObject* info = band(w, *panel, "Info", {0.5f, 1.0f}, {0.0f, -178.0f}, {520.0f, 72.0f});
    bus->vehicleName = label(w, *info, "VehicleName", "", {0.5f, 0.0f}, {0.0f, 2.0f},
                             {500.0f, 40.0f}, 34.0f, TextAlignment::MiddleCenter, kGold);
    bus->vehicleStatus = label(w, *info, "VehicleStatus", "", {0.5f, 1.0f}, {0.0f, -4.0f},
                               {500.0f, 28.0f}, 20.0f, TextAlignment::MiddleCenter, kInk);

    // Made before the cards so that they are drawn over it. A card reaches 14 + 150 = 164 above
    // the edge and so fits inside the band's 172.
    stretchAcross(*band(w, *panel, "CardBand", {0.5f, 1.0f}, {0.0f, 0.0f},
                        {engine::kReferenceWidth, 172.0f}));
    // Added in number order, so that Vehicles[n] is the card that sends n.
    for (int n = 0; n < kBikeCount; ++n) bus->Vehicles.emplace_back(vehicleCard(w, *panel, n));

    // Just under the top band, which is 100 high.
    bus->lowCoinText = lowCoinsMessage(w, *panel, "BusLowCoins", {0.5f, 0.0f}, {0.0f, 104.0f});

    // The figures of the bike on the turntable, left of it under the turning arrow.
    GameObject* stats = band(w, *panel, "Stats", {0.0f, 0.0f}, {40.0f, 380.0f}, {300.0f, 138.0f});
    auto* bars = stats->addComponent<BikeStatBars>();
    bars->turntable = &turntable;
    const char* captions[] = {"TOP SPEED", "ACCELERATION", "HANDLING"};
    // One row for each figure, 43 apart, at 8, 51 and 94. The last bar ends at 94 + 25 + 10 = 129,
    // inside the band's 138; a fourth row would need a taller band as well as more room in values
    // and bars.
    for (int i = 0; i < 3; ++i) {
        const float y = 8.0f + 43.0f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        label(w, *stats, "StatCaption" + n, captions[i], {0.0f, 0.0f}, {14.0f, y}, {160.0f, 24.0f},
              18.0f, TextAlignment::MiddleLeft, kDim);
        bars->values[static_cast<std::size_t>(i)] =
            label(w, *stats, "StatValue" + n, "", {1.0f, 0.0f}, {-14.0f, y}, {130.0f, 24.0f}, 18.0f,
                  TextAlignment::MiddleRight, kInk);
        // The track and the bar have the same place and size. The track is made first and so lies
        // underneath, showing where the bar is not filled.
        image(
            *element(w, *stats, "StatTrack" + n, {0.0f, 0.0f}, {14.0f, y + 25.0f}, {272.0f, 10.0f}),
            {0.05f, 0.06f, 0.1f, 0.9f})
            ->raycastTarget = false;
        engine::Image* bar = image(
            *element(w, *stats, "StatBar" + n, {0.0f, 0.0f}, {14.0f, y + 25.0f}, {272.0f, 10.0f}),
            kGold);
        bar->raycastTarget = false;
        // Without the Filled type the bar would be drawn at full width whatever its fill amount.
        bar->type = engine::ImageType::Filled;
        bar->fillMethod = engine::FillMethod::Horizontal;
        bars->bars[static_cast<std::size_t>(i)] = bar;
    }
    return panel;
}

// [Environment panel] -------------------------------------------------------------------------

void picture(World& w, GameObject& card, const char* name, glm::vec2 position, glm::vec2 size,
             glm::vec4 colour, const char* sprite = "") {
    // Positions run right and down from the card's top left corner, and later pictures cover
    // earlier ones, so the order of the calls is the order of depth. No picture takes a press; the
    // button over the card does.
    image(*element(w, card, name, {0.0f, 0.0f}, position, size), colour, sprite)->raycastTarget =
        false;
}

// Makes one road's card: 0 is the free hills, 1 the city. What goes into LockEnv0 or LockEnv1 is
// the button object "Env0" or "Env1", not the lock; for the city the lock is found as that
// object's first child.
GameObject* environmentCard(World& w, GameObject& panel, levelSelection& level, int n,
                            int cityPrice) {
    constexpr glm::vec2 kSize{460.0f, 330.0f};
    // The cards are 460 wide with their middles at -250 and 250, which leaves 40 between them.
    GameObject* card = element(w, panel, "EnvCard" + std::to_string(n), {0.5f, 0.5f},
                               {n == 0 ? -250.0f : 250.0f, 10.0f}, kSize);
    image(*card, {0.16f, 0.2f, 0.3f, 0.95f})->raycastTarget = false;

    // The picture: sky, then the hills or the city's blocks, then the road.
    picture(w, *card, "Sky", {10.0f, 10.0f}, {440.0f, 250.0f}, glm::vec4(1.0f), "sky");
    if (n == 0) {
        // Round tops over the grass line; the grass covers their lower halves.
        picture(w, *card, "HillFar", {190.0f, 80.0f}, {250.0f, 180.0f}, {0.2f, 0.42f, 0.18f, 1.0f},
                "circle");
        // Both hills end at 260, the picture's lower edge (10 + 250). The near one is 140 high
        // from 120, so its middle is at 190, just where the grass begins.
        picture(w, *card, "HillNear", {30.0f, 120.0f}, {240.0f, 140.0f},
                {0.28f, 0.52f, 0.22f, 1.0f}, "circle");
        picture(w, *card, "Grass", {10.0f, 190.0f}, {440.0f, 70.0f}, glm::vec4(1.0f), "grass");
    } else {
        const float heights[] = {150.0f, 110.0f, 180.0f, 130.0f, 165.0f};
        const glm::vec4 tints[] = {{0.75f, 0.7f, 0.62f, 1.0f},
                                   {0.55f, 0.62f, 0.75f, 1.0f},
                                   {0.85f, 0.82f, 0.78f, 1.0f},
                                   {0.7f, 0.5f, 0.45f, 1.0f},
                                   {0.6f, 0.6f, 0.66f, 1.0f}};
        // Taking the height from 220 makes every block stand on the same line: the first, 150
        // high, runs from 70 to 220. The pavement begins at 216 and overlaps them by 4, so no sky
        // shows between. The last block ends at 22 + 344 + 74 = 440, inside the picture's edge at
        // 450.
        for (int i = 0; i < 5; ++i)
            picture(w, *card, "Block", {22.0f + 86.0f * static_cast<float>(i), 220.0f - heights[i]},
                    {74.0f, heights[i]}, tints[i], "windows");
        picture(w, *card, "Pavement", {10.0f, 216.0f}, {440.0f, 44.0f}, {0.42f, 0.41f, 0.4f, 1.0f});
    }
    picture(w, *card, "Road", {180.0f, 200.0f}, {100.0f, 60.0f}, glm::vec4(1.0f), "road");
    label(w, *card, "Name", n == 0 ? "HILLS" : "CITY", {0.5f, 1.0f}, {0.0f, -30.0f},
          {440.0f, 44.0f}, 34.0f, TextAlignment::MiddleCenter, kGold);
    // The city's lock says what it costs; once open it needs no word.
    label(w, *card, "State", n == 0 ? "FREE" : "", {0.5f, 1.0f}, {0.0f, -4.0f}, {440.0f, 28.0f},
          20.0f, TextAlignment::MiddleCenter, kDim);

    // The button over the whole card; the city's holds its lock overlay as its first child.
    GameObject* env = w.createObject("Env" + std::to_string(n), &card->transform());
    env->addComponent<engine::RectTransform>()->stretch();
    // Fully clear but still there to be pressed; the card's own image and its pictures have given
    // up their presses to it.
    image(*env, glm::vec4(0.0f));
    auto* b = env->addComponent<engine::Button>();
    b->onClickActions.push_back({&panel, "SelectEnvNum", n});
    b->onClickActions.push_back({&panel, "SelectEnv", n});
    if (n == 1) {
        // Must remain the first child of the button object. The pictures and labels belong to the
        // card instead, so they do not count among its children.
        GameObject* lock = w.createObject("Lock", &env->transform());
        lock->addComponent<engine::RectTransform>()->stretch();
        image(*lock, kRoadLockShade)->raycastTarget = false;
        label(w, *lock, "Locked", "LOCKED", {0.5f, 0.0f}, {0.0f, 70.0f}, {440.0f, 50.0f}, 40.0f,
              TextAlignment::MiddleCenter, kInk);
        label(w, *lock, "Price", std::to_string(cityPrice) + " COINS", {0.5f, 0.0f}, {0.0f, 126.0f},
              {440.0f, 40.0f}, 30.0f, TextAlignment::MiddleCenter, kGold);
        // Sends the price, where a bike's BUY sends the bike's number. The label above is made
        // from the same cityPrice, so what is shown and what is sent agree.
        colouredButton(w, *lock, "BuyEnv1", "BUY", {0.5f, 0.0f}, {0.0f, 186.0f}, {180.0f, 60.0f},
                       kBuy, 30.0f, panel, "PurchaseEnv1", cityPrice);
    }
    (n == 0 ? level.LockEnv0 : level.LockEnv1) = env;
    return card;
}

// Takes the finished bike panel, since this one refers back to it. The link the other way is set
// in buildMainMenuScene, once both exist.
GameObject* buildEnvironmentPanel(World& w, GameObject& canvas, GameObject& overlay,
                                  GameObject& vehiclePanel) {
    GameObject* panel = fullPanel(w, canvas, "EnvSelection", kPanelShade);
    auto* level = panel->addComponent<levelSelection>();
    level->BlackOut = &overlay;
    level->busSelection = &vehiclePanel;

    level->TotalCoins = panelHeader(w, *panel, "Env", "CHOOSE YOUR ROAD");
    for (int n = 0; n < 2; ++n) environmentCard(w, *panel, *level, n, kCityPrice);
    label(w, *panel, "Hint", "Choose a road to start the ride", {0.5f, 1.0f}, {0.0f, -96.0f},
          {800.0f, 36.0f}, 24.0f, TextAlignment::MiddleCenter, kDim);
    // Below the hint: the message covers 36 to 74 above the bottom edge, the hint 96 to 132, so
    // both can be read at once.
    level->lowCoinText = lowCoinsMessage(w, *panel, "EnvLowCoins", {0.5f, 1.0f}, {0.0f, -36.0f});
    return panel;
}

// [Settings panel] ----------------------------------------------------------------------------

GameObject* buildSettingsPanel(World& w) {
    return buildSettingsScreen(w, nullptr, kSettingsScreenLayer);
}

// The questions a BUY asks first, over the panel that asked: what it costs and what is left.
// A second click of BUY lands on the question's shade, never on what lies under it.
void buildPurchaseQuestions(World& w, GameObject& vehicles, GameObject& roads) {
    // One question: hidden until a BUY opens it, its buttons answering on the panel.
    auto question = [&w](const char* name, const char* title, const DialogueChoice& yes,
                         const DialogueChoice& no, GameObject& panel, auto& behaviour) {
        // dialogue() fills this in with the label for the question's text, which is empty at
        // first; the behaviour gets it so that it can write the cost. The behaviour is taken as
        // auto& because the two panels have different classes that share the member names
        // buyDialog and buyQuestion.
        engine::ScreenText* message = nullptr;
        GameObject* root = dialogue(w, name, title, "", {yes, no}, &message, &panel);
        // A layer of its own over the panel: it keeps the keys and the focus while open, Back
        // answers NOT NOW, and the focus goes back to the panel when it closes.
        root->addComponent<engine::ModalLayer>();
        // Hidden last, when it is complete. The behaviour keeps a reference to the root, so it can
        // open it without a search.
        root->setActive(false);
        behaviour.buyDialog = root;
        behaviour.buyQuestion = message;
    };
    // The operations go to the panel, not to the dialogue, so the class that asked also gets the
    // answer. The final true is on NOT NOW and marks the answer that Back gives.
    question("BuyVehicleDialog", "BUY THIS BIKE?", {"BuyVehicleYes", "BUY", "PurchaseBusYesClick"},
             {"BuyVehicleNo", "NOT NOW", "PurchaseBusNoClick", true}, vehicles,
             *vehicles.getComponent<BusSelection>());
    // The component is used untested, so the panels have to be fully built before this function is
    // called.
    question("BuyEnvDialog", "BUY THE CITY?", {"BuyEnvYes", "BUY", "PurchaseEnv1YesClick"},
             {"BuyEnvNo", "NOT NOW", "PurchaseEnv1NoClick", true}, roads,
             *roads.getComponent<levelSelection>());
}

// Makes the black cover for changes between screens. It has a sort order of its own, so it lies
// over panels made after it.
GameObject* buildOverlay(World& w) {
    GameObject* o = w.createObject("BlackOut");
    auto* rect = o->addComponent<engine::RectTransform>();
    rect->stretch();
    rect->sortOrder = layers::Transition;
    // The image and the group both let presses through, so the cover darkens the screen without
    // locking it; whatever must not be pressed during a fade has to be stopped elsewhere.
    image(*o, {0.0f, 0.0f, 0.0f, 1.0f})->raycastTarget = false;
    o->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    o->addComponent<BlackOutHandler>();
    o->addComponent<BlackOutFade>();
    // Inactive until something switches it on; left active, the opaque black image could cover the
    // menu from the start.
    o->setActive(false);
    return o;
}

}  // namespace

// Builds the showroom first because the bike panel needs the turntable, and the overlay before the
// panels that hold it. The purchase questions come after both panels, whose behaviours they fill
// in.
void buildMainMenuScene(World& w) {
    VehicleTurntable* turntable = buildShowroom(w);
    buildEffectsPlayer(w);
    buildButtonClick(w);

    GameObject* menuObject = w.createObject("MainMenu");
    auto* menu = menuObject->addComponent<MainMenu>();
    menu->developerPage = kDeveloperPageAddress;

    GameObject* canvas = w.createObject("Canvas");
    canvas->addComponent<engine::RectTransform>()->stretch();
    // The overlay is made first so the panels can refer to it; its layer puts it on top.
    GameObject* overlay = buildOverlay(w);
    menu->blackOut = overlay;
    menu->hubPanel = buildHub(w, *canvas, *menuObject, *menu);
    GameObject* vehicles = buildVehiclePanel(w, *canvas, *overlay, *turntable);
    GameObject* roads = buildEnvironmentPanel(w, *canvas, *overlay, *vehicles);
    // Closes the circle between the two panels: the road panel was given the bike panel when it
    // was made, but the bike panel had to exist first.
    vehicles->getComponent<BusSelection>()->EnvSelection = roads;
    buildPurchaseQuestions(w, *vehicles, *roads);
    menu->BusSelection = vehicles;
    menu->EnvSelection = roads;
    // The settings screen and the store are made by other builders; the loop below tests each
    // panel's pointer before giving it a layer.
    menu->SettingController = buildSettingsPanel(w);
    menu->Store = buildStorePanel(w, *canvas);
    // Each panel is a layer over the hub: while it is up nothing of the hub takes a press, a
    // key or the focus.
    for (GameObject* panel : {vehicles, roads, menu->SettingController.get(), menu->Store.get()})
        if (panel) engine::ModalLayer::of(*panel);

    // The back key in the hub asks whether to quit; the panels take it first (MainMenu).
    auto* exit = menuObject->addComponent<MainMenuBackHandler>();
    exit->ExitDialogue = mainMenuExitDialogueTemplate();
    // The handler does not read the key for itself. The menu holds it through exitDialogue and can
    // ask it when no panel has taken the key; reading it in both places could answer one press
    // twice.
    exit->readsBackKey = false;
    menu->exitDialogue = exit;
    // These sit on the menu object because the hub's buttons send their operations to it by name;
    // on another object they would not be reached.
    menuObject->addComponent<MainMenuHandler>();
    menuObject->addComponent<MainMenuButtons>();
    menuObject->addComponent<UpdateDialogueShowTest>()->UpdateDialogue = updateDialogueTemplate();
}

}  // namespace scenes
