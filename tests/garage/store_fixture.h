#pragma once
// The store panel in its test scene ("StoreTest"), driven the way the headless runner drives
// it: an input script of taps on named buttons, on a fixed step and seed, over a memory-only
// progress store that each case fills first.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "app/input_script.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "ride/ride_fixture.h"

namespace storetest {

using ridetest::kStep;

class StoreFixture : public ridetest::RideFixture {
protected:
    // A fresh store holding `keys`, then the store scene after its first frame.
    void open(std::initializer_list<std::pair<const char*, int>> keys) {
        world.prefs().deleteAll();
        world.prefs().setInt("FirstTimeTruck", 1);  // rides here come after the first-time help
        for (const auto& [key, value] : keys) world.prefs().setInt(key, value);
        script.reset();
        world.setInputSource(&input);
        ASSERT_TRUE(world.loadSceneNow("StoreTest"));
        world.runFrames(1, kStep);
    }

    // Plays `text` (input script lines, times from now) to its end and a little beyond.
    void play(const std::string& text, double seconds) {
        app::ScriptError error;
        // The script's times count from the run's start.
        std::string shifted;
        const double now = world.time().unscaledTime;
        std::size_t from = 0;
        while (from < text.size()) {
            std::size_t to = text.find('\n', from);
            if (to == std::string::npos) to = text.size();
            const std::string line = text.substr(from, to - from);
            from = to + 1;
            if (line.empty()) continue;
            const std::size_t space = line.find(' ');
            shifted +=
                std::to_string(now + std::stod(line.substr(0, space))) + line.substr(space) + "\n";
        }
        script = app::InputScript::parse(shifted, "store script", world.scenes(), error);
        ASSERT_TRUE(script) << error.message;
        world.setInputSource(&*script);
        world.advanceSeconds(seconds, kStep);
        ASSERT_FALSE(script->failure()) << *script->failure();
    }

    int key(const char* name) { return world.prefs().getInt(name); }
    engine::GameObject* object(const std::string& name) { return world.find(name); }
    bool shown(const std::string& name) {
        engine::GameObject* o = world.find(name);
        return o && o->activeInHierarchy();
    }
    // The text of the first screen text at or below the named object.
    std::string textOf(const std::string& name) {
        engine::GameObject* o = world.find(name);
        if (!o) return "<no " + name + ">";
        auto* t = o->getComponentInChildren<engine::ScreenText>(true);
        return t ? t->text : "<no text>";
    }

    std::optional<app::InputScript> script;
};

}  // namespace storetest
