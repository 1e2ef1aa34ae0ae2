// The main menu through the game's own frame loop, driven by input scripts that tap the menu's
// controls by name the way the headless runner does: buying bikes and the city, choosing what
// to ride, the panels' back key and the hub's buttons.
#include <gtest/gtest.h>

#include "engine/modal_layer.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/input_script.h"
#include "engine/audio.h"
#include "engine/headless_audio_device.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/screen_text.h"
#include "engine/transform.h"
#include "engine/button.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tests/support/shifted_script.h"
#include "garage/bus_selection.h"
#include "garage/vehicle_turntable.h"
#include "scenes/bike_catalogue.h"
#include "ride/game_play_controller.h"
#include "scenes/main_menu_scene.h"
#include "common/game_moments.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class MainMenuTest : public testing::Test {
protected:
    MainMenuTest() {
        app::setUpGame(world);
        world.random().setSeed(5);
    }

    void enter(int coins) {
        world.prefs().setInt("TotalCoins", coins);
        ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    }
    // Plays a script of "T VERB ARGS" lines for `seconds`, T counted from now; any line that
    // finds nothing to tap or call fails the test.
    void play(const std::string& text, double seconds) {
        const std::string shifted = testing_support::shiftedScript(text, world.time().unscaledTime);
        app::ScriptError error;
        script = app::InputScript::parse(shifted, "menu", world.scenes(), error);
        ASSERT_TRUE(script) << error.message;
        world.setInputSource(&*script);
        world.advanceSeconds(seconds, kStep);
        EXPECT_FALSE(script->failure().has_value()) << script->failure().value_or("");
    }

    int stored(const std::string& key) { return world.prefs().getInt(key); }
    bool shown(const char* name) {
        for (const auto& o : world.objects())
            if (o->name == name && !o->destroyRequested()) return o->activeInHierarchy();
        return false;
    }
    engine::GameObject* lockOf(int vehicle) {
        return BusSelection::lockOverlayOf(*world.find("Vehicle" + std::to_string(vehicle)));
    }
    std::string textOf(const char* name) {
        return world.find(name)->getComponent<engine::ScreenText>()->text;
    }
    // What a purchase question says.
    std::string questionOf(const char* dialog) {
        return world.find(dialog)
            ->transform()
            .find("Panel")
            ->find("Message")
            ->gameObject()
            .getComponent<engine::ScreenText>()
            ->text;
    }

    engine::World world;
    std::optional<app::InputScript> script;
    engine::ScopedLogCapture log;
};

TEST_F(MainMenuTest, TheHubStartsAloneWithTheBalanceAndTimeRunning) {
    // A screen of the scene before (a paused ride's panel) holding the clock goes with it.
    engine::GameObject* paused = world.createObject("PausePanel");
    engine::ModalLayer::of(*paused).setTimeScaleHold(0.0f);
    ASSERT_EQ(world.time().timeScale, 0.0f);
    world.prefs().setInt("TotalDiamonds", 12);
    enter(2500);
    // Back in the hub asks whether to quit, slowing the menu; back again keeps playing.
    play("0.2 key down escape\n0.3 key up escape\n", 0.6);
    EXPECT_TRUE(shown("MainMenuExitDialogue(Clone)"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.01f);
    play("0.01 key down escape\n0.02 key up escape\n", 0.05);
    EXPECT_EQ(world.find("MainMenuExitDialogue(Clone)"), nullptr);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(world.sceneName(), "MainMenu");
    EXPECT_TRUE(shown("PlayBtn"));
    for (const char* panel :
         {"BusSelection", "EnvSelection", "SettingsPanel", "StorePanel", "Loading", "BlackOut"})
        EXPECT_FALSE(shown(panel)) << panel;
    EXPECT_EQ(textOf("TotalCoins"), "2500");
    EXPECT_EQ(textOf("TotalDiamonds"), "12");
}

// Buying vehicle 2 (2000 coins) from different balances; "SelectedBus" is never touched.
TEST_F(MainMenuTest, BuyingABikeChargesItsPriceOnceOrSaysTheCoinsAreShort) {
    const struct {
        int coins;
        bool bought;
        int left;
    } cases[] = {
        {2500, true, 500}, {2000, true, 0}, {1999, false, 1999}, {0, false, 0}, {5000, true, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        world.prefs().deleteAll();
        world.prefs().setInt("SelectedBus", 1);
        world.prefs().setInt("LockBus1", 1);
        enter(c.coins);
        play("0.1 tap PlayBtn\n0.5 tap BuyVehicle2\n", 1.0);
        EXPECT_EQ(shown("BuyVehicleDialog"), c.bought) << "a BUY the balance allows asks first";
        EXPECT_EQ(stored("LockBus2"), 0);
        if (c.bought) {
            EXPECT_EQ(questionOf("BuyVehicleDialog"),
                      "The CAFE RACER costs 2000 coins.\nYou have " + std::to_string(c.coins) +
                          "; " + std::to_string(c.left) + " will be left.");
            play("0.1 tap BuyVehicleYes\n", 0.4);
        }
        EXPECT_EQ(stored("TotalCoins"), c.left);
        EXPECT_EQ(stored("LockBus2"), c.bought ? 1 : 0);
        EXPECT_EQ(stored("SelectedBus"), 1);
        EXPECT_EQ(lockOf(2)->activeSelf(), !c.bought);
        EXPECT_EQ(shown("BusLowCoins"), !c.bought);
        EXPECT_EQ(textOf("BusCoins"), std::to_string(c.left));
        if (!c.bought) {
            EXPECT_EQ(textOf("BusLowCoins"), "NOT ENOUGH COINS: THE CAFE RACER COSTS 2000");
        }
        EXPECT_TRUE(shown("BusSelection")) << "buying does not leave the panel";

        // A second purchase of a bike already bought (its button is gone with the lock) is
        // refused rather than charged again.
        if (c.bought) {
            play("0.1 call BusSelection.PurchaseBus 2\n", 0.3);
            EXPECT_EQ(stored("TotalCoins"), c.left);
        }
    }
}

// A bike too dear, then one the balance allows: its question comes up without the word that the
// first one costs too much.
TEST_F(MainMenuTest, TheQuestionOfABikeTheBalanceAllowsTakesDownTheWordAboutAnother) {
    enter(2500);
    play("0.1 tap PlayBtn\n0.5 tap BuyVehicle5\n", 0.8);
    ASSERT_TRUE(shown("BusLowCoins"));
    EXPECT_EQ(textOf("BusLowCoins"), "NOT ENOUGH COINS: THE SUPERSPORT COSTS 5000");
    play("0.1 tap BuyVehicle1\n", 0.3);
    EXPECT_TRUE(shown("BuyVehicleDialog"));
    EXPECT_FALSE(shown("BusLowCoins"));
}

TEST_F(MainMenuTest, TheLocksFollowTheStoreAndOnlyAnOpenBikeGoesOn) {
    world.prefs().setInt("LockBus3", 7);  // any value but 0 is bought
    enter(0);
    play("0.1 tap PlayBtn\n0.4 tap Vehicle5\n", 0.8);
    EXPECT_FALSE(lockOf(3)->activeSelf());
    for (int n : {1, 2, 4, 5, 6}) EXPECT_TRUE(lockOf(n)->activeSelf()) << n;
    EXPECT_EQ(lockOf(0), nullptr);
    // The locked bike is shown on the turntable but neither chosen nor stored.
    EXPECT_TRUE(shown("BusSelection"));
    EXPECT_FALSE(shown("EnvSelection"));
    EXPECT_EQ(world.findObjectOfType<VehicleTurntable>()->shown(), 5);
    EXPECT_TRUE(shown("Model5"));
    EXPECT_EQ(stored("SelectedBus"), 0);
    EXPECT_EQ(textOf("VehicleStatus"), "LOCKED  -  5000 COINS");

    play("0.1 tap Vehicle3\n", 0.5);
    EXPECT_EQ(stored("SelectedBus"), 3);
    EXPECT_FALSE(shown("BusSelection"));
    EXPECT_TRUE(shown("EnvSelection"));
    EXPECT_TRUE(log.contains("Selected Bus 3"));
}

TEST_F(MainMenuTest, BuyingTheCityNeedsItsPriceAndALockedRoadStartsNothing) {
    const int price = scenes::kCityPrice;
    for (int coins : {price - 1, 2 * price + 10}) {
        SCOPED_TRACE(coins);
        world.prefs().deleteAll();
        enter(coins);
        // A price below nothing (a mistaken button) would pay the player: refused.
        play(
            "0.1 tap PlayBtn\n0.4 tap Vehicle0\n0.6 call levelSelection.PurchaseEnv1 -500\n"
            "0.7 tap Env1\n1.0 tap BuyEnv1\n",
            1.4);
        EXPECT_EQ(shown("BuyEnvDialog"), coins >= price);
        if (coins >= price) play("0.1 tap BuyEnvYes\n", 0.4);
        const bool bought = coins >= price;
        EXPECT_EQ(world.sceneName(), "MainMenu") << "tapping the locked city rides nothing";
        EXPECT_EQ(stored("SelectedEnv"), 0);
        EXPECT_EQ(stored("LockEnv1"), bought ? 1 : 0);
        EXPECT_EQ(stored("TotalCoins"), bought ? coins - price : coins);
        EXPECT_EQ(shown("EnvLowCoins"), !bought);
        EXPECT_EQ(shown("BuyEnv1"), !bought);
        EXPECT_TRUE(log.contains("PurchaseEnv1: a price of -500 is refused"));
        if (bought) {  // bought once, never charged again
            play("0.1 call levelSelection.PurchaseEnv1 3000\n", 0.3);
            EXPECT_EQ(stored("TotalCoins"), coins - price);
        }
    }
}

// A whole visit: a bike and the city bought and chosen, then the ride through the loading
// scene on them; the balance the menu shows when it comes back is what the purchases left.
TEST_F(MainMenuTest, ChosenBikeAndRoadAreWhatTheRideRides) {
    std::vector<GameMoment> moments;
    engine::Subscription listening =
        moments::channel().subscribe([&](GameMoment m) { moments.push_back(m); });
    enter(6000);
    play(
        "0.1 tap PlayBtn\n"
        "0.4 key down right\n0.45 key up right\n"  // a look at the next bike first
        "0.6 tap BuyVehicle2\n0.8 tap BuyVehicleYes\n1.1 tap Vehicle2\n"
        "1.4 tap BuyEnv1\n1.6 tap BuyEnvYes\n1.9 tap Env1\n",
        4.4);
    EXPECT_EQ((std::vector<GameMoment>{GameMoment::GameStarted, GameMoment::StartButtonPress,
                                       GameMoment::SelectionScreenEntered}),
              std::vector<GameMoment>(moments.begin(),
                                      moments.begin() + std::min<std::size_t>(3, moments.size())));
    EXPECT_EQ(stored("SelectedBus"), 2);
    EXPECT_EQ(stored("SelectedEnv"), 1);
    EXPECT_EQ(stored("TotalCoins"), 6000 - 2000 - scenes::kCityPrice);
    EXPECT_EQ(world.prefs().getString("VEXASceneToLoadName"), "GamePlay");
    ASSERT_EQ(world.sceneName(), "GamePlay");
    auto* ride = world.findObjectOfType<GamePlayController>();
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(ride->playerObj->name, "PlayerBikeCafeRacer(Clone)");
    EXPECT_TRUE(ride->CityEnv->activeSelf());
    EXPECT_FALSE(ride->HillEnv->activeSelf());
    EXPECT_TRUE(log.contains("Selected Env 1"));

    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    world.runFrames(2, kStep);
    EXPECT_EQ(textOf("TotalCoins"), std::to_string(6000 - 2000 - scenes::kCityPrice));
    EXPECT_EQ(world.findObjectOfType<VehicleTurntable>()->shown(), 2) << "the hub shows the ride";
    EXPECT_GE(world.audio().headless()->timesPlayed("buttonClick"), 4);
}

// Into a ride on the first bike and the hills, riding straight on until the traffic ends it, and
// back through the tally's main menu: the hub shows the balance the tally banked.
TEST_F(MainMenuTest, AfterTheTallyTheHubShowsTheNewBalance) {
    world.prefs().setInt("FirstTimeTruck", 1);  // no first-ride help holding the ride
    enter(120);
    play("0.1 tap PlayBtn\n0.4 tap Vehicle0\n0.7 tap Env0\n3.0 key down w\n", 3.2);
    ASSERT_EQ(world.sceneName(), "GamePlay");
    for (int i = 0; i < 180 * 60 && !GamePlayController::isGameEnded; ++i)
        world.runFrames(1, kStep);
    ASSERT_TRUE(GamePlayController::isGameEnded) << "a rider who never steers meets the traffic";
    const int collected = GamePlayController::collectedCoinsCounts;
    world.advanceSeconds(6.0, kStep);  // the game-over screen and the tally's count
    EXPECT_EQ(stored("TotalCoins"), 120 + collected);
    play("0.1 call UIControl.MainMenuClick\n", 0.5);
    ASSERT_EQ(world.sceneName(), "MainMenu");
    EXPECT_EQ(textOf("TotalCoins"), std::to_string(120 + collected));
    EXPECT_TRUE(shown("PlayBtn"));
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(MainMenuTest, BackClosesTheTopmostPanelOnly) {
    enter(0);
    play(
        "0.1 tap PlayBtn\n0.3 tap Vehicle0\n"
        "0.6 key down escape\n0.65 key up escape\n",
        0.8);
    EXPECT_TRUE(shown("BusSelection")) << "back from the roads is the bikes";
    EXPECT_FALSE(shown("EnvSelection"));
    EXPECT_FALSE(shown("PlayBtn"));
    play("0.1 key down escape\n0.15 key up escape\n", 0.3);
    EXPECT_FALSE(shown("BusSelection"));
    EXPECT_TRUE(shown("PlayBtn")) << "and from the bikes the hub";

    play("0.1 tap SettingsBtn\n", 0.3);
    EXPECT_TRUE(shown("SettingsPanel"));
    play("0.1 key down escape\n0.15 key up escape\n", 0.3);
    EXPECT_FALSE(shown("SettingsPanel"));
    play("0.1 tap StoreBtn\n", 0.3);
    EXPECT_TRUE(shown("StorePanel"));
    play("0.1 key down escape\n0.15 key up escape\n", 0.3);
    EXPECT_FALSE(shown("StorePanel"));
    EXPECT_EQ(world.sceneName(), "MainMenu");
}

TEST_F(MainMenuTest, TheTurntableFollowsTheFocusedCardAndItsArrowsWrapRound) {
    world.prefs().setInt("SelectedBus", 6);
    world.prefs().setInt("LockBus6", 1);
    enter(0);
    play("0.1 tap PlayBtn\n", 0.5);
    auto* turntable = world.findObjectOfType<VehicleTurntable>();
    EXPECT_EQ(turntable->shown(), 6) << "the focus comes up on the ridden bike's card";
    play("0.1 key down left\n0.15 key up left\n0.2 key down left\n0.25 key up left\n", 0.4);
    EXPECT_EQ(turntable->shown(), 4);
    EXPECT_EQ(textOf("VehicleName"), std::string(scenes::kBikes[4].title));
    play("0.1 tap NextVehicle\n0.2 tap NextVehicle\n0.3 tap NextVehicle\n", 0.5);
    EXPECT_EQ(turntable->shown(), 0) << "past the last bike: the first";
    EXPECT_EQ(textOf("VehicleName"), "SCOOTER");
    EXPECT_EQ(textOf("VehicleStatus"), "FREE");
    play("0.1 tap PrevVehicle\n", 0.3);
    EXPECT_EQ(turntable->shown(), 6);
    int live = 0;
    for (int n = 0; n < 7; ++n) live += shown(("Model" + std::to_string(n)).c_str()) ? 1 : 0;
    EXPECT_EQ(live, 1);
    // Leaving without choosing: the hub shows the bike that is ridden again.
    play("0.1 tap BusBack\n", 0.3);
    EXPECT_EQ(turntable->shown(), 6);
    EXPECT_EQ(stored("SelectedBus"), 6);
}

TEST_F(MainMenuTest, PanelChangesPassUnderTheOverlayWhichHidesItself) {
    enter(0);
    play("0.1 tap PlayBtn\n", 0.15);
    EXPECT_TRUE(shown("BlackOut"));
    play("", 0.5);
    EXPECT_FALSE(shown("BlackOut"));
}

TEST_F(MainMenuTest, MoreGamesOpensTheDeveloperPageAndSettingsMute) {
    enter(0);
    play("0.1 tap MoreAppsBtn\n0.3 tap SettingsBtn\n0.6 tap MuteToggle\n", 0.9);
    EXPECT_EQ(world.platform().openedUrls(),
              (std::vector<std::string>{scenes::kDeveloperPageAddress}));
    EXPECT_TRUE(log.contains("no desktop to open it on (headless)"));
    EXPECT_EQ(world.audio().listenerVolume(), 0.0f);
    play("0.1 tap SettingsClose\n0.4 tap SettingsBtn\n0.7 tap MuteToggle\n", 0.9);
    EXPECT_EQ(world.audio().listenerVolume(), 1.0f);
}

}  // namespace

// [Buying in the garage] A BUY asks first, with the price; the bike bought stays on the table with
// the keys' focus on its card, so that Enter rides it.
TEST_F(MainMenuTest, ABikeBoughtStaysOnTheTableAndEnterRidesIt) {
    enter(5000);
    play("0.1 tap PlayBtn\n0.5 tap BuyVehicle3\n", 0.9);
    auto* turntable = world.findObjectOfType<VehicleTurntable>();
    EXPECT_EQ(turntable->shown(), 3) << "the bike asked about is on the table";
    ASSERT_TRUE(shown("BuyVehicleDialog"));
    EXPECT_EQ(world.ui().focusedButton()->gameObject().name, "BuyVehicleNo")
        << "the question's first focus changes nothing";
    play("0.1 tap BuyVehicleYes\n", 0.6);
    EXPECT_FALSE(shown("BuyVehicleDialog"));
    EXPECT_EQ(stored("LockBus3"), 1);
    EXPECT_EQ(stored("TotalCoins"), 2000);
    EXPECT_EQ(turntable->shown(), 3) << "the table keeps the bike just bought";
    EXPECT_EQ(textOf("VehicleStatus"), "OWNED");
    ASSERT_NE(world.ui().focusedButton(), nullptr);
    EXPECT_EQ(world.ui().focusedButton()->gameObject().name, "Vehicle3");
    play("0.1 key down enter\n0.15 key up enter\n", 0.5);
    EXPECT_EQ(stored("SelectedBus"), 3);
    EXPECT_TRUE(shown("EnvSelection"));
}

// A double click on BUY: the second click lands on the question, which neither buys nor lets the
// click through to the card beneath; Escape answers it as NOT NOW.
TEST_F(MainMenuTest, ADoubleClickOnBuyAsksOnceAndBuysNothingByItself) {
    enter(5000);
    play("0.1 tap PlayBtn\n0.5 tap BuyVehicle2\n0.55 tap BuyVehicle2\n", 0.9);
    EXPECT_EQ(stored("LockBus2"), 0);
    EXPECT_EQ(stored("TotalCoins"), 5000);
    EXPECT_TRUE(shown("BusSelection"));
    EXPECT_FALSE(shown("EnvSelection"));
    EXPECT_TRUE(shown("BuyVehicleDialog"));
    // Arrows under the question move its focus, never the table behind it.
    play("0.1 key down left\n0.15 key up left\n0.2 key down left\n0.25 key up left\n", 0.4);
    EXPECT_EQ(world.findObjectOfType<VehicleTurntable>()->shown(), 2);
    play("0.1 key down escape\n0.15 key up escape\n", 0.4);
    EXPECT_FALSE(shown("BuyVehicleDialog"));
    EXPECT_TRUE(shown("BusSelection")) << "Escape closed the question, not the panel";
    EXPECT_EQ(stored("LockBus2"), 0);
    EXPECT_EQ(stored("TotalCoins"), 5000);
    EXPECT_EQ(world.findObjectOfType<VehicleTurntable>()->shown(), 2);
}

// The roads open with the keys' focus on the first open road, the hills, not on BACK; the city
// asks with its price and, bought, takes the focus.
TEST_F(MainMenuTest, TheRoadsOpenOnTheHillsAndTheCityBoughtTakesTheFocus) {
    enter(scenes::kCityPrice + 100);
    play("0.1 tap PlayBtn\n0.4 tap Vehicle0\n", 0.9);
    ASSERT_TRUE(shown("EnvSelection"));
    ASSERT_NE(world.ui().focusedButton(), nullptr);
    EXPECT_EQ(world.ui().focusedButton()->gameObject().name, "Env0");
    play("0.1 tap BuyEnv1\n", 0.4);
    ASSERT_TRUE(shown("BuyEnvDialog"));
    EXPECT_EQ(questionOf("BuyEnvDialog"),
              "The city costs " + std::to_string(scenes::kCityPrice) + " coins.\nYou have " +
                  std::to_string(scenes::kCityPrice + 100) + "; 100 will be left.");
    EXPECT_EQ(stored("LockEnv1"), 0);
    play("0.1 tap BuyEnvYes\n", 0.6);
    EXPECT_EQ(stored("LockEnv1"), 1);
    EXPECT_EQ(stored("TotalCoins"), 100);
    ASSERT_NE(world.ui().focusedButton(), nullptr);
    EXPECT_EQ(world.ui().focusedButton()->gameObject().name, "Env1");
}
