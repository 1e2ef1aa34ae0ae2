// The screens that go over others (dialogues, panels, level screens, the pause panel, the
// rating prompt, an ad) in the orders a player meets them, through the game's own frame loop on
// a fixed step: after every step only the top layer has taken the input, the game runs at the
// lowest hold of the layers that are open, and with none open it runs at its own speed and
// takes the input again. No order of presses leaves the game slowed with nothing on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ad_network_simulation.h"
#include "ads/interstitial_overlay.h"
#include "engine/button.h"
#include "engine/layer_stack.h"
#include "engine/modal_layer.h"
#include "engine/ui.h"
#include "run_ui/help_controller.h"
#include "run_ui/hud_fixture.h"
#include "scenes/rating_prompt.h"
#include "common/game_moments.h"
#include "common/level_flow.h"
#include "shell/rating_dialogue_handler.h"
#include "shell/rating_system.h"

namespace {

using A = AdvertisementType;

struct Order {
    const char* what;
    // "MainMenu", "GamePlay", "Help" (a first ride ever, with its help panel at 7 s) or "Level"
    // (the gameplay scene as a level).
    const char* scene;
    const char* steps;  // one a line, see ModalLayers::run
    const char* top;    // the top layer's object at the end, "none" for no layer
    float timeScale;    // at the end
    std::function<void(class ModalLayers&)> also = {};
};

class ModalLayers : public hudtest::HudFixture, public testing::WithParamInterface<Order> {
public:
    void SetUp() override {
        HudFixture::SetUp();
        level_flow::endLevels();
        AdNetworkSimulation::resetStaticState();
        AdNetworkSimulation::setClosesItself(false);  // an ad stays up until the case closes it
        heard_ = moments::channel().subscribe([this](GameMoment m) { heard.push_back(m); });
    }
    void TearDown() override {
        AdNetworkSimulation::resetStaticState();
        AdNetworkSimulation::setClosesItself(true);
        level_flow::endLevels();
        HudFixture::TearDown();
    }

    void begin(const std::string& scene) {
        // What the first scene leaves for every later one: the ads and the rating prompt.
        engine::GameObject* ads = world.createObject("Ads");
        ads->dontDestroyOnLoad();
        ads->addComponent<AdNetworkSimulation>();
        ads->addComponent<InterstitialOverlay>();
        scenes::addRatingSystem(world);
        world.prefs().setInt("TotalCoins", 20000);
        world.prefs().setInt(HelpController::kShownKey, scene == "Help" ? 0 : 1);
        if (scene == "MainMenu") {
            ASSERT_TRUE(world.loadSceneNow("MainMenu"));
        } else {
            if (scene == "Level") level_flow::beginLevels();
            load();
        }
        step(2);
        for (const char* name : {"PlayBtn", "SettingsBtn", "StoreBtn", "UpgradeMagnet"})
            if (engine::GameObject* o = world.find(name))
                if (auto at = engine::screenPointOf(world, *o)) places[name] = *at;
        ASSERT_TRUE(obeysTheRule("at the start"));
    }

    // One step of a case:
    //   key K [N]     K pressed and released, N times (a frame each way)
    //   tap NAME      a press and release where NAME shows now
    //   tapat NAME    the same where NAME showed when the scene began (hidden or covered now)
    //   wait S        S seconds
    //   ad            an interstitial goes up now
    //   closead       the ad closes
    //   prompt        the rating prompt opens now
    //   ad+prompt     both in the same moment
    //   notnow        the prompt is answered from outside its keys (a scene's script)
    //   crash         the ride runs into traffic and its game-over screen comes up
    //   focuslost     the window loses the focus
    //   drain         Escape, a little apart, until no layer is left (at most 12)
    void run(const std::string& line) {
        std::istringstream words(line);
        std::string verb, arg;
        words >> verb >> arg;
        if (verb == "key") {
            int times = 1;
            words >> times;
            for (int i = 0; i < std::max(times, 1); ++i) key(arg);
        } else if (verb == "tap") {
            tap(arg);
        } else if (verb == "tapat") {
            ASSERT_TRUE(places.contains(arg)) << arg;
            input.press(places[arg]);
            step();
            input.release(places[arg]);
            step();
        } else if (verb == "wait") {
            seconds(std::stod(arg));
        } else if (verb == "ad") {
            showAd();
            step();
        } else if (verb == "closead") {
            AdNetworkSimulation::close();
            step();
        } else if (verb == "prompt") {
            RatingSystem::Instance->ShowRatingUnconditionaly();
            step();
        } else if (verb == "ad+prompt") {
            RatingSystem::Instance->ShowRatingUnconditionaly();
            showAd();
            step();
        } else if (verb == "notnow") {
            ASSERT_NE(prompt(), nullptr);
            prompt()->NotNowButtonPressed();
            step();
        } else if (verb == "crash") {
            toTheEndScreen();
        } else if (verb == "focuslost") {
            UIControl::onFocusLost();
            step();
        } else if (verb == "drain") {
            for (int i = 0; i < 12 && !world.layers().empty(); ++i) {
                seconds(0.3);
                key("escape");
            }
        } else {
            FAIL() << "no such step: " << line;
        }
    }

    // The stack's rule, now.
    bool obeysTheRule(const std::string& after) {
        float lowest = 1.0f;
        for (engine::ModalLayer* layer : world.layers().layers()) {
            EXPECT_TRUE(layer->gameObject().activeInHierarchy())
                << after << ": a hidden layer is on the stack: " << layer->gameObject().name;
            if (layer->timeScaleHold) lowest = std::min(lowest, *layer->timeScaleHold);
        }
        if (AdNetworkSimulation::showing()) {
            lowest = 0.0f;
            EXPECT_EQ(topName(), InterstitialOverlay::kRootName)
                << after << ": an ad on screen is the top layer";
        }
        EXPECT_FLOAT_EQ(world.time().timeScale, lowest) << after << ": the lowest hold";
        // Slowed or stopped, something on screen says why.
        if (world.time().timeScale < 1.0f) {
            EXPECT_FALSE(world.layers().empty()) << after << ": slowed with nothing on screen";
        }
        // Only the top layer's buttons have the focus.
        if (engine::Button* focus = world.ui().focusedButton()) {
            EXPECT_TRUE(world.layers().reaches(focus->gameObject()))
                << after << ": the focus is under the top layer, on " << focus->gameObject().name;
        }
        return !testing::Test::HasFailure();
    }

    std::string topName() {
        engine::ModalLayer* top = world.layers().top();
        return top ? top->gameObject().name : "none";
    }
    RatingDialogueHandler* prompt() {
        RatingSystem* rating = RatingSystem::Instance.get();
        return rating ? rating->openDialogue() : nullptr;
    }
    int heardOf(GameMoment m) {
        return static_cast<int>(std::count(heard.begin(), heard.end(), m));
    }
    bool isShown(const char* name) {
        engine::GameObject* o = world.findIncludingHidden(name);
        return o && o->activeInHierarchy();
    }

    std::map<std::string, glm::vec2> places;
    std::vector<GameMoment> heard;
    using HudFixture::hud;
    using HudFixture::world;

private:
    void showAd() {
        SimulatedAdNetwork& net = AdNetworkSimulation::network(A::Vungle);
        // Whatever the network was doing, a ready ad now.
        net.setTuning(1.0f, 0.0f);
        net.reset();
        net.initialize();
        ASSERT_TRUE(AdNetworkSimulation::load(A::Vungle));
        net.tick(world.time().unscaledTime);
        ASSERT_TRUE(AdNetworkSimulation::show(A::Vungle));
    }

    engine::Subscription heard_;
};

const Order kOrders[] = {
    // [The menu]
    {"Back opens the quit question and Back closes it", "MainMenu", "key escape",
     "MainMenuExitDialogue(Clone)", 0.01f},
    {"and the second Back gives the menu its own speed", "MainMenu", "key escape\nkey escape",
     "none", 1.0f},
    {"the prompt over the quit question takes Back first", "MainMenu",
     "key escape\nprompt\nwait 0.3\nkey escape", "MainMenuExitDialogue(Clone)", 0.01f},
    {"bursts of Escape around the prompt leave nothing held", "MainMenu",
     "key escape 3\nprompt\nkey escape 5\nkey enter 2\nkey tab 3\ndrain", "none", 1.0f},
    {"an ad and the prompt in one moment: the ad on top, the keys go nowhere", "MainMenu",
     "ad+prompt\nkey enter 3\nkey escape 3\nkey tab 2\nkey space", "InterstitialAd", 0.0f,
     [](ModalLayers& t) {
         EXPECT_NE(t.prompt(), nullptr) << "the prompt under the ad was not answered";
         EXPECT_FALSE(t.isShown("MainMenuExitDialogue(Clone)"));
     }},
    {"the ad closed, the prompt has the menu at a tenth", "MainMenu", "ad+prompt\nclosead",
     "RatingDialogue(Clone)", 0.1f},
    {"the prompt answered under the ad: the ad alone holds, then nothing", "MainMenu",
     "prompt\nad\nnotnow\nclosead", "none", 1.0f},
    {"the ad over the prompt, the prompt answered last", "MainMenu",
     "prompt\nad\nkey escape\nclosead\nwait 0.3\nkey escape", "none", 1.0f},
    {"the store covers the hub: its buttons and Tab stay in the store", "MainMenu",
     "tap StoreBtn\ntapat PlayBtn\ntapat SettingsBtn\nkey tab 12", "StorePanel", 1.0f,
     [](ModalLayers& t) {
         EXPECT_FALSE(t.isShown("BusSelection")) << "the hub's PLAY under the store";
         EXPECT_FALSE(t.isShown("SettingsPanel")) << "the hub's SETTINGS under the store";
         EXPECT_FALSE(t.isShown("Hub")) << "nothing of the hub shows around the store";
     }},
    {"Back closes the store and the hub is back", "MainMenu", "tap StoreBtn\nkey escape", "none",
     1.0f, [](ModalLayers& t) { EXPECT_TRUE(t.isShown("PlayBtn")); }},
    {"a purchase dialog keeps the focus: Tab and Enter stay in it", "MainMenu",
     "tap StoreBtn\ntap UpgradeMagnet\nkey tab 3", "MagnetPurchaseDialog", 1.0f,
     [](ModalLayers& t) {
         engine::Button* focus = t.world.ui().focusedButton();
         ASSERT_NE(focus, nullptr);
         EXPECT_TRUE(focus->gameObject().name == "UpgradeMagnetYes" ||
                     focus->gameObject().name == "UpgradeMagnetNo");
     }},
    {"Back on the dialog gives the focus back to UPGRADE", "MainMenu",
     "tap StoreBtn\ntap UpgradeMagnet\nkey escape", "StorePanel", 1.0f,
     [](ModalLayers& t) {
         engine::Button* focus = t.world.ui().focusedButton();
         ASSERT_NE(focus, nullptr);
         EXPECT_EQ(focus->gameObject().name, "UpgradeMagnet");
     }},
    {"over the settings, Enter and Tab never reach the hidden store", "MainMenu",
     "tap SettingsBtn\nkey tab 7\nkey right 2\nkey enter", "SettingsPanel", 1.0f,
     [](ModalLayers& t) { EXPECT_FALSE(t.isShown("StorePanel")); }},
    {"the hub's settings: Escape five times closes them, then asks and closes the question "
     "twice",
     "MainMenu", "tap SettingsBtn\nkey escape 5", "none", 1.0f},
    {"the prompt over the hub's settings takes Back first, the settings are next", "MainMenu",
     "tap SettingsBtn\nprompt\nwait 0.3\nkey escape", "SettingsPanel", 1.0f},
    {"an ad over the hub's settings takes the keys; closed, the settings are back", "MainMenu",
     "tap SettingsBtn\nad\nkey escape 5\nkey tab\nkey enter\nkey p\nclosead", "SettingsPanel",
     1.0f},

    // [The ride]
    {"the pause panel's settings: P and Tab stay in them, Escape gives the panel back", "GamePlay",
     "key p\ntap PauseSettings\nkey p 2\nkey tab 3\nkey escape", "PauseController", 0.0f,
     [](ModalLayers& t) {
         EXPECT_TRUE(t.hud()->isPaused());
         engine::Button* focus = t.world.ui().focusedButton();
         ASSERT_NE(focus, nullptr);
         EXPECT_EQ(focus->gameObject().name, "PauseSettings") << "back on what opened them";
     }},
    {"the pause panel's settings: Enter presses their own focus, never RESUME", "GamePlay",
     "key p\ntap PauseSettings\nkey enter 2\nkey tab 2\nkey enter", "PauseSettingsScreen", 0.0f,
     [](ModalLayers& t) { EXPECT_TRUE(t.hud()->isPaused()); }},
    {"the pause panel's settings: Escape five times, then Tab, Enter and P", "GamePlay",
     "key p\ntap PauseSettings\nkey escape 5\nkey tab\nkey enter\nkey p", "none", 1.0f,
     [](ModalLayers& t) {
         // The settings, the panel (RESUME), the exit dialogue twice over and once more: the
         // last one open with its LEAVE chosen by Tab and pressed, P left to the next scene.
         EXPECT_EQ(t.world.prefs().getString("VEXASceneToLoadName"), "MainMenu");
         EXPECT_NE(t.world.sceneName(), "GamePlay");
     }},
    {"the prompt over the pause panel's settings takes Back first", "GamePlay",
     "key p\ntap PauseSettings\nprompt\nwait 0.3\nkey escape", "PauseSettingsScreen", 0.0f},
    {"an ad over the pause panel's settings takes the keys; closed, the settings are back",
     "GamePlay", "key p\ntap PauseSettings\nad\nkey escape 3\nkey enter\nkey p\nclosead",
     "PauseSettingsScreen", 0.0f},
    {"the pause panel's settings: bursts of Escape, P and Tab leave nothing held", "GamePlay",
     "key p\ntap PauseSettings\nkey escape 3\nkey p 3\nkey tab 2\ndrain", "none", 1.0f,
     [](ModalLayers& t) { EXPECT_FALSE(t.hud()->isPaused()); }},
    {"P under the ride's exit dialogue does nothing, Escape closes it", "GamePlay",
     "key escape\nkey p\nkey escape", "none", 1.0f,
     [](ModalLayers& t) { EXPECT_FALSE(t.hud()->isPaused()); }},
    {"the focus lost under the exit dialogue: the pause goes under it", "GamePlay",
     "key escape\nfocuslost\nkey p", "GameplayExitDialogue(Clone)", 0.0f},
    {"the dialogue answered, the pause panel is next, then the ride", "GamePlay",
     "key escape\nfocuslost\nkey escape", "PauseController", 0.0f,
     [](ModalLayers& t) { EXPECT_TRUE(t.hud()->isPaused()); }},
    {"the help panel: Space on its CLOSE closes it and the ride runs", "Help",
     "wait 7.2\nkey p 2\nkey tab 3\nkey space", "none", 1.0f,
     [](ModalLayers& t) { EXPECT_FALSE(t.hud()->isPaused()); }},
    {"the help panel: P and Tab under it do nothing", "Help", "wait 7.2\nkey p 2\nkey tab 3",
     "HelpPanel", 0.0f, [](ModalLayers& t) { EXPECT_FALSE(t.hud()->isPaused()); }},
    {"the help panel: Escape is its CLOSE", "Help", "wait 7.2\nkey escape\nkey p",
     "PauseController", 0.0f},
    {"the pause panel stops the ride, Escape resumes", "GamePlay", "key p\nkey escape", "none",
     1.0f},
    {"pause, then bursts of Escape and P", "GamePlay", "key p\nkey escape 4\nkey p 3\ndrain",
     "none", 1.0f},
    {"the prompt stands a ride still; an ad over it takes Escape", "GamePlay",
     "prompt\nad\nkey escape 3\nkey enter", "InterstitialAd", 0.0f,
     [](ModalLayers& t) { EXPECT_NE(t.prompt(), nullptr); }},
    {"the ad closed, the prompt still holds the ride", "GamePlay",
     "prompt\nad\nkey escape 3\nclosead", "RatingDialogue(Clone)", 0.0f},
    {"an ad over the game-over screen: no key presses PLAY AGAIN or MAIN MENU", "GamePlay",
     "crash\nad\nkey enter 3\nkey space 2\nkey pad_a 2\nkey escape 2\ntap PlayAgain",
     "InterstitialAd", 0.0f,
     [](ModalLayers& t) {
         EXPECT_EQ(t.world.sceneName(), "GamePlay");
         EXPECT_TRUE(GamePlayController::isGameEnded) << "no new ride under the ad";
     }},
    {"the ad closed over the game-over screen, Escape is its MAIN MENU again", "GamePlay",
     "crash\nad\nclosead\nkey escape\nwait 0.1", "none", 1.0f,
     [](ModalLayers& t) { EXPECT_EQ(t.world.sceneName(), "MainMenu"); }},

    // [A level]
    {"a failed level: its screen holds the ride and GameFail is heard once", "Level",
     "crash\nwait 3\nkey tab", "GameFailScreen", 0.01f,
     [](ModalLayers& t) {
         EXPECT_EQ(t.heardOf(GameMoment::GameFail), 1);
         // The endless end screen stays out of sight under the level's.
         EXPECT_FALSE(t.isShown("GameEndMenu"));
         EXPECT_FALSE(t.isShown("PlayAgain"));
     }},
    {"the exit dialogue cannot open under LEVEL FAILED: Back is its LEVELS", "Level",
     "crash\nwait 3\nkey escape", "none", 1.0f,
     [](ModalLayers& t) {
         EXPECT_EQ(t.world.prefs().getString("VEXASceneToLoadName"), "LevelSelection");
         EXPECT_FALSE(t.isShown("GameplayExitDialogue(Clone)"));
     }},
};

TEST_P(ModalLayers, EndsAsTheStacksRuleSays) {
    const Order& o = GetParam();
    begin(o.scene);
    std::istringstream lines(o.steps);
    for (std::string line; std::getline(lines, line);) {
        run(line);
        if (HasFatalFailure()) return;
        obeysTheRule(line);
    }
    EXPECT_EQ(topName(), o.top);
    EXPECT_FLOAT_EQ(world.time().timeScale, o.timeScale);
    if (o.also) o.also(*this);
}

INSTANTIATE_TEST_SUITE_P(Orders, ModalLayers, testing::ValuesIn(kOrders),
                         [](const testing::TestParamInfo<Order>& info) {
                             return "Order" + std::to_string(info.index);
                         });

}  // namespace
