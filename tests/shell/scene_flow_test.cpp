// Scene changes through the loading scene, the first-scene loader and the opacity fade, run
// through the game's own frame loop with every scene registered.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "shell/async_scene_loader.h"
#include "shell/kav_ui_fade.h"
#include "shell/load_custom_scene_on_start_with_scene_name.h"
#include "shell/loading_spin.h"
#include "common/vexa_application.h"
#include "shell/vexa_in_game_loading.h"
#include "shell/vexa_start_loading.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class SceneFlow : public testing::Test {
protected:
    SceneFlow() {
        app::setUpGame(world);
        world.random().setSeed(7);
    }
    std::string percentage() {
        return world.find("LoadingPercentage")->getComponent<engine::ScreenText>()->text;
    }
    engine::Image& bar() { return *world.find("LoadingScaleImage")->getComponent<engine::Image>(); }

    engine::World world;
};

TEST_F(SceneFlow, LoadLevelHandsTheNameOverAndTheLoadingSceneBuildsTheRideBehindItsBar) {
    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    world.runFrames(1, kStep);
    VEXAApplication::LoadLevel("GamePlay");
    EXPECT_EQ(world.prefs().getString("VEXASceneToLoadName"), "GamePlay");
    world.runFrames(1, kStep);
    ASSERT_EQ(world.sceneName(), "VEXAInGameLoadingAnimated");
    world.runFrames(1, kStep);
    EXPECT_EQ(percentage(), "0");
    EXPECT_TRUE(world.find("LoadingScreen")->activeSelf());

    // Each frame of the build the bar fills towards the real progress (0.1 ahead of it, full
    // once the steps are done), never past it and never back, and the percentage reads the bar.
    // The ride takes over once the bar is full: a build of five frames still shows its bar.
    std::vector<std::string> shown;
    float lastFill = 0;
    int framesLoading = 0;
    float progressBefore = 0;  // the routine reads the progress of the frames before it
    for (int i = 0; i < 200 && world.sceneName() != "GamePlay"; ++i) {
        world.runFrames(1, kStep);
        if (world.sceneName() == "GamePlay") break;
        auto* loader = world.findObjectOfType<ASyncSceneLoader>();
        shown.push_back(percentage());
        const float fill = bar().fillAmount();
        EXPECT_GE(fill, lastFill);
        if (auto load = loader->async) {
            ++framesLoading;
            const float target = progressBefore >= 0.9f ? 1.0f : progressBefore + 0.1f;
            EXPECT_LE(fill, target + 1e-6f);
            EXPECT_EQ(percentage(), std::to_string(static_cast<int>(fill * 100.0f + 1e-3f)));
            progressBefore = load->progress;
        }
        lastFill = fill;
    }
    ASSERT_EQ(world.sceneName(), "GamePlay");
    EXPECT_EQ(world.findObjectOfType<ASyncSceneLoader>(), nullptr);
    ASSERT_NE(world.find("GamePlayController"), nullptr);
    EXPECT_TRUE(world.find("GamePlayController")->activeInHierarchy());
    std::vector<std::string> distinct;
    for (auto& s : shown)
        if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
    // The bar full, and 100 read, before the ride; the fill takes 0.4 s at 2.5 a second.
    EXPECT_FLOAT_EQ(lastFill, 1.0f);
    ASSERT_FALSE(distinct.empty());
    EXPECT_EQ(distinct.front(), "0");
    EXPECT_EQ(distinct.back(), "100");
    EXPECT_GE(distinct.size(), 10u);
    EXPECT_NEAR(framesLoading, 24, 2);
}

TEST_F(SceneFlow, TheRideThroughTheLoadingSceneIsTheRideLoadedDirectly) {
    auto objects = [](engine::World& w) {
        std::vector<std::string> out;
        const auto dump = w.dump();  // kept: the loop walks inside it
        for (auto& o : dump["objects"]) {
            // The ad SDK's own object comes with the ad settings' download, which only the
            // world that ran frames has finished; it is no part of the scene.
            if (o["name"] == "Chartboost") continue;
            out.push_back(o["name"].get<std::string>() + (o["active"] ? "" : " (off)"));
        }
        return out;
    };
    // One world at a time: the ride's class-wide state belongs to the last one built.
    std::vector<std::string> direct;
    {
        engine::World other;
        app::setUpGame(other);
        ASSERT_TRUE(other.loadSceneNow("GamePlay"));
        direct = objects(other);
    }
    world.prefs().setString("VEXASceneToLoadName", "gameplay");  // either spelling
    ASSERT_TRUE(world.loadSceneNow("VEXAInGameLoadingAnimated"));
    for (int i = 0; i < 200 && world.sceneName() != "GamePlay"; ++i) world.runFrames(1, kStep);
    ASSERT_EQ(world.sceneName(), "GamePlay");
    const auto a = objects(world), &b = direct;
    EXPECT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST_F(SceneFlow, ASecondLoadDuringALoadIsRefusedWithALogLineAndTheFirstGoesOn) {
    world.prefs().setString("VEXASceneToLoadName", "GamePlay");
    ASSERT_TRUE(world.loadSceneNow("VEXAInGameLoadingAnimated"));
    for (int i = 0; i < 120 && !world.asyncLoadRunning(); ++i)
        world.runFrames(1, kStep);  // the loader's second
    ASSERT_TRUE(world.asyncLoadRunning());
    engine::ScopedLogCapture capture;
    VEXAApplication::LoadLevel("MainMenu");
    EXPECT_TRUE(capture.contains("LoadLevel(\"MainMenu\") refused: a scene is still loading"));
    EXPECT_EQ(world.prefs().getString("VEXASceneToLoadName"), "GamePlay");
    world.runFrames(40, kStep);  // the build and the bar's fill
    EXPECT_EQ(world.sceneName(), "GamePlay");
}

// Input written at the start of the frames that follow, as the devices write it.
class HeldInput final : public engine::InputSource {
public:
    std::function<void(engine::Input&)> each;
    void poll(engine::World& world) override {
        if (each) each(world.input());
    }
};

TEST_F(SceneFlow, TheSplashFadesItsLogoInAndGivesWayToTheLoaderAfterTwoSeconds) {
    ASSERT_TRUE(world.loadSceneNow("Splash"));
    auto* logo = world.find("Logo")->getComponent<engine::CanvasGroup>();
    world.runFrames(31, kStep);  // half a second of fading
    EXPECT_NEAR(logo->alpha(), 0.5f, 0.05f);
    world.runFrames(40, kStep);
    EXPECT_FLOAT_EQ(logo->alpha(), 1.0f);
    EXPECT_TRUE(world.platform().keepScreenOn());
    world.runFrames(120 - 71 - 2, kStep);
    EXPECT_EQ(world.sceneName(), "Splash");
    world.runFrames(3, kStep);
    EXPECT_EQ(world.sceneName(), "VEXAStartLoading");
    world.runFrames(80, kStep);  // and the loader the menu
    EXPECT_EQ(world.sceneName(), "MainMenu");
}

TEST_F(SceneFlow, APressOnTheSplashSkipsItAndBackQuits) {
    struct Case {
        const char* what;
        std::function<void(engine::Input&)> hold;
        const char* scene;
        bool quits;
    };
    const Case cases[] = {
        {"a tap",
         [](engine::Input& in) {
             in.pointerPress({640.0f, 360.0f});
         },
         "VEXAStartLoading", false},
        {"Enter", [](engine::Input& in) { in.keyDown("enter"); }, "VEXAStartLoading", false},
        {"gamepad A", [](engine::Input& in) { in.keyDown("pad_a"); }, "VEXAStartLoading", false},
        {"back", [](engine::Input& in) { in.keyDown("escape"); }, "Splash", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World w;
        app::setUpGame(w);
        HeldInput input;
        w.setInputSource(&input);
        ASSERT_TRUE(w.loadSceneNow("Splash"));
        w.runFrames(10, kStep);
        input.each = c.hold;
        w.runFrames(3, kStep);
        EXPECT_EQ(w.sceneName(), c.scene);
        EXPECT_EQ(w.platform().quitRequested(), c.quits);
        w.setInputSource(nullptr);
    }
}

TEST_F(SceneFlow, TheFirstSceneLoaderWaitsItsAnimationTimeAndAFifthOfASecond) {
    struct Case {
        float animationTime;
        float wait;
    };
    for (Case c : {Case{1.0f, 1.2f}, Case{3.0f, 3.2f}}) {
        SCOPED_TRACE(c.animationTime);
        ASSERT_TRUE(world.loadSceneNow("VEXAStartLoading"));
        world.findObjectOfType<VEXAStartLoading>()->AnimationTime = c.animationTime;
        const int frames = static_cast<int>(c.wait / kStep + 0.5f);
        world.runFrames(frames - 2, kStep);
        EXPECT_EQ(world.sceneName(), "VEXAStartLoading");
        world.runFrames(3, kStep);
        EXPECT_EQ(world.sceneName(), "MainMenu");
    }
}

TEST_F(SceneFlow, ThePlainLoadersOpenTheirScenesTheSpinnerAfterASecond) {
    struct Case {
        const char* what;
        std::function<void(engine::World&)> build;
        int frames;  // it keeps its scene this long
        const char* opens;
    };
    const Case cases[] = {
        {"plain loading scene",
         [](engine::World& w) { w.createObject("l")->addComponent<VEXAInGameLoading>(); }, 0,
         "MainMenu"},
        {"fixed-name loader",
         [](engine::World& w) {
             engine::GameObject* o = w.createObject("l");
             auto* named = o->addComponent<LoadCustomSceneOnStartWithSceneName>();
             named->SceneName = "gameplay";
             named->Loader = o->addComponent<ASyncSceneLoader>();
         },
         60, "GamePlay"},
        {"spinner", [](engine::World& w) { w.createObject("l")->addComponent<LoadingSpin>(); }, 60,
         "GamePlay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.prefs().setString("VEXASceneToLoadName", "mainmenu");
        world.scenes().add("Probe", c.build);
        ASSERT_TRUE(world.loadSceneNow("Probe"));
        if (c.frames > 0) {
            world.runFrames(c.frames, kStep);
            EXPECT_EQ(world.sceneName(), "Probe");
        }
        world.runFrames(40, kStep);  // a load, or the loader's build and the bar's fill
        EXPECT_EQ(world.sceneName(), c.opens);
    }
}

TEST_F(SceneFlow, ANameThatNamesNoSceneLeadsToTheMainMenuWithALogLine) {
    struct Case {
        const char* what;
        std::function<void(engine::World&)> leave;
        std::string name;
    };
    const Case cases[] = {
        {"the store's back with an empty \"StoreBackScene\"",
         [](engine::World& w) {
             w.prefs().setString("StoreBackScene", "");
             VEXAApplication::LoadLevel(w.prefs().getString("StoreBackScene"));
         },
         ""},
        {"a main-menu name configured as nothing",
         [](engine::World&) { VEXAApplication::LoadLevel(""); }, ""},
        {"a stored scene name of another build",
         [](engine::World&) { VEXAApplication::LoadLevel("NoSuchScene"); }, "NoSuchScene"},
        {"a direct load", [](engine::World& w) { w.loadScene("NoSuchScene"); }, "NoSuchScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ScopedLogCapture log;
        ASSERT_TRUE(world.loadSceneNow("GamePlay"));
        world.runFrames(1, kStep);
        c.leave(world);
        for (int i = 0; i < 300 && world.sceneName() != "MainMenu"; ++i) world.runFrames(1, kStep);
        EXPECT_EQ(world.sceneName(), "MainMenu");
        EXPECT_TRUE(log.contains("scene \"" + c.name +
                                 "\" is not registered; loading \"MainMenu\" instead"));
    }
}

TEST(KavUiFade, AFadeInFromClearIsOpaqueAfterTwoThirdsOfASecondAtAnyFrameRate) {
    for (int hz : {30, 60, 144}) {
        SCOPED_TRACE(hz);
        engine::World w;
        engine::GameObject* o = w.createObject("group");
        auto* group = o->addComponent<engine::CanvasGroup>();
        group->setAlpha(0.0f);
        auto* fade = o->addComponent<KAV_UIFade>();
        w.step(1.0f / static_cast<float>(hz));  // it finds its group as it starts
        group->setAlpha(0.0f);
        fade->FadeIn();
        const int frames = hz * 2 / 3;
        w.runFrames(frames - 1, 1.0f / static_cast<float>(hz));
        EXPECT_LT(group->alpha(), 1.0f);
        w.runFrames(1, 1.0f / static_cast<float>(hz));
        EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f);
        EXPECT_TRUE(fade->TextIn);  // stays set

        fade->FadeOut();
        w.runFrames(frames, 1.0f / static_cast<float>(hz));
        EXPECT_NEAR(group->alpha(), 0.0f, 1e-4f);
        EXPECT_FALSE(fade->TextIn);
    }
}

}  // namespace
