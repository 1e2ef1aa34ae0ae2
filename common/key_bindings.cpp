/*
 * Maps physical inputs to the actions they are bound to, and lets the player change that. Each
 * action has a fixed input name that it gives; resolve() translates a pressed input into the names
 * of the actions holding it, and install() hooks this into the world's input. Bindings are stored
 * per action as space-separated text, which bound() checks and bind() rewrites.
 */
#include "common/key_bindings.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <variant>

#include "common/store_keys.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace bindings {

namespace {

using G = Group;

// Runs of whitespace count as one separator, and empty text gives an empty list.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

std::string join(const std::vector<std::string>& inputs) {
    std::string out;
    for (const std::string& i : inputs) out += (out.empty() ? "" : " ") + i;
    return out;
}

std::vector<std::string> defaultsOf(const Action& a) {
    return {a.defaults.begin(), a.defaults.end()};
}

}  // namespace

const std::vector<Action>& actions() {
    // The input name after the group is what the action gives; the braces hold its default inputs.
    // An input may serve several actions: "up" is in Throttle, Nitrous and MenuUp.
    static const std::vector<Action> list{
        {"Throttle", "THROTTLE", G::Ride, "w", {"w", "up", "pad_rt"}},
        {"Brake", "BRAKE", G::Ride, "s", {"s", "down", "space", "pad_lt"}},
        {"SteerLeft", "STEER LEFT", G::Ride, "a", {"a", "left"}},
        {"SteerRight", "STEER RIGHT", G::Ride, "d", {"d", "right"}},
        {"Boost", "BOOST", G::Ride, "lshift", {"lshift", "pad_a"}},
        {"Nitrous", "NITROUS", G::Ride, "rctrl", {"rctrl", "up"}},
        {"Camera", "CAMERA VIEW", G::Ride, "c", {"c", "pad_y"}},
        {"Pause", "PAUSE", G::Ride, "p", {"p", "pad_start"}},
        {"Lights", "HEADLIGHT", G::Ride, "l", {"l"}},
        {"MenuUp", "MENU UP", G::Menu, "up", {"up", "pad_up"}},
        {"MenuDown", "MENU DOWN", G::Menu, "down", {"down", "pad_down"}},
        {"MenuLeft", "MENU LEFT", G::Menu, "left", {"left", "pad_left"}},
        {"MenuRight", "MENU RIGHT", G::Menu, "right", {"right", "pad_right"}},
        {"MenuNext", "MENU NEXT", G::Menu, "tab", {"tab", "pad_rb"}},
        {"MenuPress", "PRESS", G::Menu, "enter", {"enter", "pad_a"}},
        {"Back", "BACK", G::Menu, "escape", {"escape", "pad_b", "pad_back"}},
    };
    return list;
}

// The pointer is into the static list, so it stays valid and suits bind(), which compares
// addresses.
const Action* find(std::string_view name) {
    for (const Action& a : actions())
        if (a.name == name) return &a;
    return nullptr;
}

bool bindable(std::string_view input) {
    return engine::Input::isKnownKey(input) && input != "f3" && input != "f11";
}

bool isGamepad(std::string_view input) {
    return input.starts_with("pad_");
}

std::vector<std::string> bound(const engine::PlayerPrefs& prefs, const Action& action) {
    const std::string key = keys::KeyBinding(action.name);
    const auto it = prefs.all().find(key);
    if (it == prefs.all().end()) return defaultsOf(action);
    const auto* text = std::get_if<std::string>(&it->second);
    std::vector<std::string> inputs;
    if (text) inputs = split(*text);
    // Empty text passes, because all_of is true for an empty list: the action is then unbound and
    // does not return to its defaults. One unknown name rejects the whole text.
    const bool good = text && std::all_of(inputs.begin(), inputs.end(), bindable);
    if (!good) {
        // Once a process for each bad value: the bindings are read at every key press.
        static std::set<std::string> reported;
        const std::string what = text ? "\"" + *text + "\"" : "a number";
        if (reported.insert(key + '\n' + what).second)
            engine::Log::line("Settings: \"", key, "\" holds ", what,
                              ", not input names; the defaults are used");
        return defaultsOf(action);
    }
    return inputs;
}

// With the defaults, "up" gives "w", "rctrl" and "up", while "pad_a" gives "lshift", "enter" and,
// being no action's given name, itself.
std::vector<std::string> resolve(const engine::PlayerPrefs& prefs, std::string_view input) {
    std::vector<std::string> gives;
    bool someonesName = false;
    for (const Action& a : actions()) {
        if (a.gives == input) someonesName = true;
        const std::vector<std::string> inputs = bound(prefs, a);
        if (std::find(inputs.begin(), inputs.end(), input) != inputs.end() &&
            std::find(gives.begin(), gives.end(), a.gives) == gives.end())
            gives.emplace_back(a.gives);
    }
    // An input that some action gives does not pass through by itself. Otherwise "w" would still
    // work the throttle after Throttle was bound elsewhere. The result can therefore be empty.
    if (!someonesName && std::find(gives.begin(), gives.end(), input) == gives.end())
        gives.emplace_back(input);
    return gives;
}

// Replaces the action's inputs of the same device kind and takes the input from others in its
// group. Binding Throttle to "space" turns its defaults into "pad_rt space" and leaves Brake "s
// down pad_lt". The action must be the entry in actions() itself.
bool bind(engine::PlayerPrefs& prefs, const Action& action, std::string_view input) {
    if (!bindable(input)) return false;
    const bool pad = isGamepad(input);
    for (const Action& other : actions()) {
        // Ride and menu actions may share an input, so the other group keeps its own.
        if (other.group != action.group) continue;
        std::vector<std::string> inputs = bound(prefs, other);
        const std::vector<std::string> before = inputs;
        if (&other == &action)
            std::erase_if(inputs, [&](const std::string& i) { return isGamepad(i) == pad; });
        else
            std::erase(inputs, std::string(input));
        // Added after the erasing, which would otherwise remove it again.
        if (&other == &action) inputs.emplace_back(input);
        // Unchanged actions are not written, so one without a stored entry goes on using the
        // table's defaults.
        if (inputs != before) prefs.setString(keys::KeyBinding(other.name), join(inputs));
    }
    return true;
}

void restoreDefaults(engine::PlayerPrefs& prefs) {
    // Writes the defaults out as text instead of removing the keys.
    for (const Action& a : actions())
        prefs.setString(keys::KeyBinding(a.name), join(defaultsOf(a)));
}

std::string label(std::string_view input) {
    static const std::pair<std::string_view, std::string_view> named[] = {
        {"lshift", "L-SHIFT"},     {"rshift", "R-SHIFT"},    {"lctrl", "L-CTRL"},
        {"rctrl", "R-CTRL"},       {"escape", "ESC"},        {"backspace", "BACKSPACE"},
        {"pad_lt", "PAD LT"},      {"pad_rt", "PAD RT"},     {"pad_lb", "PAD LB"},
        {"pad_rb", "PAD RB"},      {"pad_back", "PAD BACK"}, {"pad_start", "PAD START"},
        {"pad_up", "PAD UP"},      {"pad_down", "PAD DOWN"}, {"pad_left", "PAD LEFT"},
        {"pad_right", "PAD RIGHT"}};
    for (const auto& [name, shown] : named)
        if (name == input) return std::string(shown);
    std::string out;
    if (isGamepad(input)) {
        out = "PAD ";
        input.remove_prefix(4);
    }
    // Only a to z change, so "pad_y" becomes "PAD Y" and digits stay as they are.
    for (char c : input) out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

std::string describe(const engine::PlayerPrefs& prefs, const Action& action) {
    std::string out;
    for (const std::string& i : bound(prefs, action)) out += (out.empty() ? "" : " / ") + label(i);
    // A dash marks an action with no inputs.
    return out.empty() ? "-" : out;
}

void install(engine::World& world) {
    // The resolver reads the store on each call, so a new binding applies without installing
    // again. The world must outlive it.
    engine::World* w = &world;
    world.input().setBindingResolver(
        [w](std::string_view input) { return resolve(w->prefs(), input); });
}

}  // namespace bindings
