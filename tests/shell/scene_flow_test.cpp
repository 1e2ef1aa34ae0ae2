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

    // Each frame of the build: the percentage follows the real steps, the bar is 0.1 ahead.
    std::vector<std::string> shown;
    int barChecks = 0;
    float lastFill = 0;
    float progressBefore = 0;  // the routine reads the progress of the frames before it
    for (int i = 0; i < 200 && world.sceneName() != "GamePlay"; ++i) {
        world.runFrames(1, kStep);
        if (world.sceneName() == "GamePlay") break;
        shown.push_back(percentage());
        lastFill = bar().fillAmount();
        if (auto load = world.findObjectOfType<ASyncSceneLoader>()->async) {
            EXPECT_NEAR(bar().fillAmount(), progressBefore + 0.1f, 1e-6f);
            progressBefore = load->progress;
            ++barChecks;
        }
    }
    ASSERT_EQ(world.sceneName(), "GamePlay");
    EXPECT_EQ(world.findObjectOfType<ASyncSceneLoader>(), nullptr);
    ASSERT_NE(world.find("GamePlayController"), nullptr);
    EXPECT_TRUE(world.find("GamePlayController")->activeInHierarchy());
    std::vector<std::string> distinct;
    for (auto& s : shown)
        if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
    // The ride's five build steps, one a frame: a fifth of 90 each (the frame that shows 90 is
    // the one at whose end the ride replaces the loading scene).
    EXPECT_EQ(distinct, (std::vector<std::string>{"0", "18", "36", "54", "72"}));
    EXPECT_EQ(barChecks, 5);
    EXPECT_NEAR(lastFill, 0.82f, 1e-6f);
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
    world.runFrames(10, kStep);
    EXPECT_EQ(world.sceneName(), "GamePlay");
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
        world.runFrames(8, kStep);  // a load, or the loader's five build steps
        EXPECT_EQ(world.sceneName(), c.opens);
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
