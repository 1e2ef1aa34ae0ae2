/*
 * Turns a text of timed events into a sorted list and feeds it to the world as the frames go by.
 * parse checks each line as far as it can without a running game and stops at the first error;
 * names of objects, classes and operations can only be checked when their event is applied. poll
 * is the per-frame entry: it releases an earlier tap, applies the events now due, then mixes
 * steering keys into the script's tilt. A failure or a quit is kept as state for the caller to ask
 * about, and stops further events.
 */
#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input.h"
#include "engine/screen_point.h"

namespace app {
namespace {

// A finite decimal number: "nan" and "inf" are refused, as no time, tilt or position is one.
std::optional<double> parseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "1.5x" is refused rather than read as 1.5.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

constexpr float kMaxTilt = 16.0f;  // g

std::string trim(const std::string& s) {
    // The carriage return counts as blank because load opens files in binary, where Windows line
    // ends keep it.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

// The first reading that fits decides the type: 3 is an int, 3.0 a float, "3" in quotes a string,
// and any other text is kept as it stands. Blank text gives an empty argument.
engine::Arg parseArg(const std::string& raw) {
    const std::string text = trim(raw);
    if (text.empty()) return {};
    if (text == "true") return true;
    if (text == "false") return false;
    int i = 0;
    // A whole number too large for an int is not refused: it fails here and becomes a float on the
    // next try.
    if (auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
        ec == std::errc() && p == text.data() + text.size())
        return i;
    if (auto d = parseNumber(text)) return static_cast<float>(*d);
    // The length check keeps a lone quote mark from counting as both the opening and the closing
    // one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& fileName,
                                              const engine::SceneRegistry& scenes,
                                              ScriptError& error) {
    InputScript script;
    script.fileName_ = fileName;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Returns the empty optional itself, so that a caller can set the message and leave parse in
    // one statement.
    auto fail = [&](const std::string& why) {
        error.message = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        // A # starts a comment wherever it stands, even inside quotes, so no name or argument can
        // contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string when, verb;
        words >> when >> verb;
        auto at = parseNumber(when);
        if (!at || *at < 0) return fail("\"" + when + "\" is not a time in seconds");
        if (verb.empty()) return fail("a time needs an event after it");
        ScriptEvent e;
        e.at = *at;
        e.line = lineNo;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        // A missing word and a malformed one both give false, and the output is written only on
        // success.
        auto number = [&](std::size_t i, float& out) {
            auto v = i < args.size() ? parseNumber(args[i]) : std::nullopt;
            if (!v) return false;
            out = static_cast<float>(*v);
            return true;
        };
        if (verb == "key") {
            if (args.size() != 2 || (args[0] != "down" && args[0] != "up"))
                return fail("expected \"key down NAME\" or \"key up NAME\"");
            if (!engine::Input::isKnownKey(args[1])) return fail("unknown key \"" + args[1] + "\"");
            e.verb = args[0] == "down" ? ScriptEvent::Verb::KeyDown : ScriptEvent::Verb::KeyUp;
            e.name = args[1];
        } else if (verb == "tilt") {
            if (args.size() != 1 || !number(0, e.x))
                return fail("expected \"tilt X\" with a number X");
            // A phone's accelerometer reads a few g at most; far larger readings would carry the
            // bike's speed and the ride's distance out of any range.
            if (e.x < -kMaxTilt || e.x > kMaxTilt) return fail("tilt is outside -16 to 16 g");
            e.verb = ScriptEvent::Verb::Tilt;
        } else if (verb == "pointer") {
            if (args.size() != 3 || (args[0] != "down" && args[0] != "up") || !number(1, e.x) ||
                !number(2, e.y))
                return fail("expected \"pointer down X Y\" or \"pointer up X Y\" with numbers");
            // The edges are allowed: x 1280 and y 720 still pass.
            if (e.x < 0 || e.x > engine::kReferenceWidth || e.y < 0 ||
                e.y > engine::kReferenceHeight)
                return fail("pointer position is outside the 1280x720 screen");
            e.verb =
                args[0] == "down" ? ScriptEvent::Verb::PointerDown : ScriptEvent::Verb::PointerUp;
        } else if (verb == "tap") {
            if (args.empty()) return fail("expected \"tap NAME\"");
            e.verb = ScriptEvent::Verb::Tap;
            // Cut from the line rather than joined from the words, so spaces inside an object's
            // name survive. The time before it has parsed as a number, so the first "tap" found is
            // the verb.
            e.name = trim(line.substr(line.find("tap") + 3));
        } else if (verb == "call") {
            if (args.empty()) return fail("expected \"call CLASS.OPERATION [ARG]\"");
            // Split at the first dot, with something needed on both sides: "Shop.Buy 2" gives
            // class Shop, operation Buy and the int 2, while ".Buy" and "Shop." are refused.
            const auto dot = args[0].find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == args[0].size())
                return fail("expected CLASS.OPERATION, got \"" + args[0] + "\"");
            e.verb = ScriptEvent::Verb::Call;
            e.name = args[0].substr(0, dot);
            e.operation = args[0].substr(dot + 1);
            const auto target = line.find(args[0]);
            // The rest of the line is passed on whole, so a quoted argument may contain spaces.
            e.arg = parseArg(line.substr(target + args[0].size()));
        } else if (verb == "scene") {
            if (args.empty() || args.size() > 2)
                return fail("expected \"scene NAME\" or \"scene NAME SEED\"");
            if (!scenes.find(args[0])) return fail("no scene named \"" + args[0] + "\"");
            e.verb = ScriptEvent::Verb::Scene;
            e.name = args[0];
            if (args.size() == 2) {
                std::uint32_t seed = 0;
                const std::string& s = args[1];
                auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
                // Reading into an unsigned 32-bit number refuses a minus sign and anything too
                // large, such as 4294967296, as well as trailing characters.
                if (ec != std::errc() || p != s.data() + s.size())
                    return fail("a scene's seed is a whole number from 0 to 4294967295, not \"" +
                                s + "\"");
                e.seed = seed;
            }
        } else if (verb == "quit") {
            if (!args.empty()) return fail("\"quit\" takes nothing after it");
            e.verb = ScriptEvent::Verb::Quit;
        } else {
            return fail("unknown event \"" + verb +
                        "\" (key, tilt, pointer, tap, call, scene, quit)");
        }
        script.events_.push_back(std::move(e));
    }
    // Lines may stand in any order of time. The sort is stable, so events with the same time keep
    // the order of the file, as a key pressed and released at one moment needs.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path,
                                             const engine::SceneRegistry& scenes,
                                             ScriptError& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error.message = "cannot read input file " + path;
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file is no error: it gives a script without events.
    text << file.rdbuf();
    return parse(text.str(), path, scenes, error);
}

// Tells only that a quit line exists, not that the run will get as far as its time.
bool InputScript::hasQuit() const {
    return std::any_of(events_.begin(), events_.end(),
                       [](const ScriptEvent& e) { return e.verb == ScriptEvent::Verb::Quit; });
}

void InputScript::poll(engine::World& world) {
    // A tap is pressed in one poll and released in the next, before any new event, so the game has
    // a frame in which to see the pointer down.
    if (pendingRelease_) {
        world.input().pointerRelease({releaseX_, releaseY_});
        pendingRelease_ = false;
    }
    // The frame starts where the previous one ended.
    const double frameStart = world.time().unscaledTime - world.time().unscaledDeltaTime + 1e-9;
    // The small addition to the frame's start absorbs rounding in the summed steps: an event at
    // 0.5 is due even if the start comes out as 0.4999999999. All events due are applied in the
    // same frame, and each is counted before it is applied, so none runs twice.
    while (next_ < events_.size() && events_[next_].at <= frameStart && !quitReached_ && !failure_)
        apply(events_[next_++], world);
    // A script without steering keys feeds only its tilt lines, as it always has.
    const bool wasTilting = keyTilt_.value() != 0.0f;
    const float keys = keyTilt_.update(world.input(), world.time().unscaledDeltaTime);
    if (keys == 0.0f && !wasTilting) return;
    // Only the sum with keys is held to -1 to 1: a script tilt of 0.4 with keys at 0.8 gives 1.
    // When the keys let go, the script's own tilt comes back unclamped.
    const float x = keys == 0.0f ? scriptTilt_ : std::clamp(scriptTilt_ + keys, -1.0f, 1.0f);
    engine::Input& input = world.input();
    if (input.acceleration().x != x) input.setAcceleration({x, 0.0f, 0.0f});
}

// Returns nothing when the call was made, otherwise the reason why it was not, to which the caller
// adds its place in the file.
std::optional<std::string> callLiveBehaviour(engine::World& world, const std::string& className,
                                             const std::string& operation, const engine::Arg& arg) {
    // The world offers a disabled or sleeping behaviour when no live one is there; a call on it
    // would be lost without a trace.
    engine::Behaviour* b = world.findBehaviourByType(className);
    if (!b || !b->isActiveAndEnabled()) return "no live behaviour of class " + className;
    if (!b->hasOperation(operation)) return className + " has no operation " + operation;
    b->call(operation, arg);
    return std::nullopt;
}

void InputScript::apply(const ScriptEvent& e, engine::World& world) {
    // The watcher hears of an event before it takes effect, so also of a call that then fails.
    // Taps are not reported to it.
    if (applied_ && e.verb != ScriptEvent::Verb::Tap) applied_(e);
    auto where = fileName_ + ":" + std::to_string(e.line) + ": ";
    auto& input = world.input();
    switch (e.verb) {
        case ScriptEvent::Verb::KeyDown:
            input.keyDown(e.name);
            break;
        case ScriptEvent::Verb::KeyUp:
            input.keyUp(e.name);
            break;
        case ScriptEvent::Verb::Tilt:
            // Remembered so that poll can add the key tilt to it and return to it afterwards.
            scriptTilt_ = e.x;
            input.setAcceleration({e.x, 0.0f, 0.0f});
            break;
        case ScriptEvent::Verb::PointerDown:
            input.pointerPress({e.x, e.y});
            break;
        case ScriptEvent::Verb::PointerUp:
            input.pointerRelease({e.x, e.y});
            break;
        case ScriptEvent::Verb::Tap: {
            // Looked up only now, since the object may not have existed when the script was
            // parsed.
            engine::GameObject* target = world.find(e.name);
            if (!target) {
                failure_ = where + "tap: no active object named \"" + e.name + "\"";
                return;
            }
            auto point = engine::screenPointOf(world, *target);
            if (!point) {
                failure_ = where + "tap: no camera shows \"" + e.name + "\"";
                return;
            }
            input.pointerPress(*point);
            // The release uses the point stored here instead of finding the object again, which
            // may have moved or gone by the next frame.
            pendingRelease_ = true;
            releaseX_ = point->x;
            releaseY_ = point->y;
            break;
        }
        case ScriptEvent::Verb::Call:
            if (auto why = callLiveBehaviour(world, e.name, e.operation, e.arg)) {
                failure_ = where + "call: " + *why;
                return;
            }
            break;
        case ScriptEvent::Verb::Scene:
            // Handed over before the scene is requested, so that the seed is in place when the
            // change happens.
            if (e.seed) world.seedAtSceneChange(*e.seed);
            world.loadScene(e.name);
            break;
        case ScriptEvent::Verb::Quit:
            // Ends the loop in poll, so later lines with the same time are not applied.
            quitReached_ = true;
            break;
    }
}

}  // namespace app
