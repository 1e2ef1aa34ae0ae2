// The player's key bindings: what each key and button gives the game under the defaults and
// after a remap, conflicts taken from the other actions of the same kind, the defaults given
// back, a bad stored binding read as the defaults with one log line, and a ride driven through
// the world's input by a remapped key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_setup.h"
#include "common/key_bindings.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace {

using Names = std::vector<std::string>;

const bindings::Action& action(const char* name) {
    const bindings::Action* a = bindings::find(name);
    EXPECT_NE(a, nullptr) << name;
    return *a;
}

TEST(KeyBindings, TheDefaultsGiveWhatTheKeysAlwaysDid) {
    engine::PlayerPrefs prefs;
    struct Case {
        const char* input;
        Names gives;
    };
    for (const Case& c : {
             Case{"w", {"w"}},
             Case{"up", {"w", "rctrl", "up"}},  // throttle, nitrous, the menus' up
             Case{"down", {"s", "down"}},
             Case{"space", {"s", "space"}},  // brake, and itself for the menus' press
             Case{"left", {"a", "left"}}, Case{"pad_a", {"lshift", "enter", "pad_a"}},
             Case{"pad_rt", {"w", "pad_rt"}},  // the triggers never move the focus
             Case{"pad_lt", {"s", "pad_lt"}}, Case{"pad_b", {"escape", "pad_b"}},
             Case{"g", {"g"}},    // the developer key, no action's
             Case{"f3", {"f3"}},  // the window's
         }) {
        EXPECT_EQ(bindings::resolve(prefs, c.input), c.gives) << c.input;
    }
}

TEST(KeyBindings, ARemapTakesTheInputFromItsGroupAndTheDefaultsComeBack) {
    engine::PlayerPrefs prefs;
    // K for the throttle: the throttle's keys become K, its button stays.
    ASSERT_TRUE(bindings::bind(prefs, action("Throttle"), "k"));
    EXPECT_EQ(bindings::bound(prefs, action("Throttle")), (Names{"pad_rt", "k"}));
    EXPECT_EQ(bindings::resolve(prefs, "k"), (Names{"w", "k"}));
    EXPECT_EQ(bindings::resolve(prefs, "w"), Names{}) << "an unbound action's name gives nothing";
    EXPECT_EQ(bindings::resolve(prefs, "up"), (Names{"rctrl", "up"})) << "no longer rides";

    // S, the brake's, for the boost: taken from the brake, which keeps its other keys.
    ASSERT_TRUE(bindings::bind(prefs, action("Boost"), "s"));
    EXPECT_EQ(bindings::bound(prefs, action("Brake")), (Names{"down", "space", "pad_lt"}));
    EXPECT_EQ(bindings::bound(prefs, action("Boost")), (Names{"pad_a", "s"}));
    // A menu action may share a key with a ride action: the kinds never run at once.
    ASSERT_TRUE(bindings::bind(prefs, action("MenuPress"), "k"));
    EXPECT_EQ(bindings::bound(prefs, action("Throttle")), (Names{"pad_rt", "k"}));
    EXPECT_EQ(bindings::resolve(prefs, "k"), (Names{"w", "enter", "k"}));
    // A button replaces the action's button, not its keys.
    ASSERT_TRUE(bindings::bind(prefs, action("Throttle"), "pad_rb"));
    EXPECT_EQ(bindings::bound(prefs, action("Throttle")), (Names{"k", "pad_rb"}));
    EXPECT_EQ(bindings::bound(prefs, action("MenuNext")), (Names{"tab", "pad_rb"}))
        << "the other kind keeps it";

    EXPECT_FALSE(bindings::bind(prefs, action("Throttle"), "f11")) << "the window's key";
    EXPECT_FALSE(bindings::bind(prefs, action("Throttle"), "no_such_key"));
    EXPECT_EQ(bindings::bound(prefs, action("Throttle")), (Names{"k", "pad_rb"}));

    bindings::restoreDefaults(prefs);
    for (const bindings::Action& a : bindings::actions())
        EXPECT_EQ(bindings::bound(prefs, a), Names(a.defaults.begin(), a.defaults.end())) << a.name;
    EXPECT_EQ(bindings::describe(prefs, action("Brake")), "S / DOWN / SPACE / PAD LT");
}

TEST(KeyBindings, ABadStoredBindingReadsAsTheDefaultsWithOneLogLine) {
    engine::ScopedLogCapture log;
    engine::PlayerPrefs prefs;
    prefs.setString("KeyBinding.Pause", "p warp_drive");
    prefs.setInt("KeyBinding.Camera", 3);
    prefs.setString("KeyBinding.Brake", "");  // nothing bound: allowed
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bindings::bound(prefs, action("Pause")), (Names{"p", "pad_start"}));
        EXPECT_EQ(bindings::bound(prefs, action("Camera")), (Names{"c", "pad_y"}));
    }
    EXPECT_EQ(bindings::bound(prefs, action("Brake")), Names{});
    EXPECT_EQ(log.count("Settings: \"KeyBinding.Pause\" holds \"p warp_drive\", not input names; "
                        "the defaults are used"),
              1);
    EXPECT_EQ(log.count("Settings: \"KeyBinding.Camera\" holds a number, not input names; the "
                        "defaults are used"),
              1);
}

// Through the world's input, as scripts, recordings and the window feed it.
TEST(KeyBindings, TheWorldsInputGivesTheBoundNamesAndHoldsThemWhileAnyGiverIsDown) {
    engine::World world;
    app::setUpGame(world);
    engine::Input& in = world.input();
    in.beginFrame();
    in.keyDown("up");
    in.keyDown("pad_rt");
    EXPECT_TRUE(in.getKeyDown("w"));
    EXPECT_TRUE(in.getKey("up"));
    EXPECT_FALSE(in.getKey("pad_rt") && in.getKey("down"));
    EXPECT_EQ(in.inputsPressed(), (Names{"up", "pad_rt"}));
    in.beginFrame();
    in.keyUp("up");
    EXPECT_TRUE(in.getKey("w")) << "the trigger still holds the throttle";
    EXPECT_TRUE(in.getKeyUp("up"));
    // Rebound while held: the trigger lets go of what it gave when pressed.
    bindings::bind(world.prefs(), action("Throttle"), "pad_lb");
    in.beginFrame();
    in.keyUp("pad_rt");
    EXPECT_FALSE(in.getKey("w"));
    EXPECT_TRUE(in.getKeyUp("w"));
    in.beginFrame();
    in.keyDown("pad_rt");
    EXPECT_FALSE(in.getKey("w"));
    in.keyDown("pad_lb");
    EXPECT_TRUE(in.getKey("w"));
    in.releaseAll();
    EXPECT_FALSE(in.getKey("w"));

    // Capturing (a binding waits): a press gives nothing, now or at its release.
    in.beginFrame();
    in.keyDown("up");  // held from before
    in.setCapturing(true);
    in.beginFrame();
    in.keyDown("p");
    EXPECT_EQ(in.inputsPressed(), Names{"p"});
    EXPECT_FALSE(in.anyKeyDown());
    in.setCapturing(false);
    in.beginFrame();
    in.keyUp("p");
    in.keyUp("up");
    EXPECT_FALSE(in.getKeyUp("p"));
    EXPECT_TRUE(in.getKeyUp("w")) << "what was held before lets go as it gave";
}

}  // namespace
