#pragma once
// The player's key bindings: which keys and gamepad buttons do each ride action and each menu
// action. Each action gives the game one name, the one its readers look for ("w" is the
// throttle, "up" moves the menus' focus up, ...); the inputs bound to it give that name when
// pressed (engine::Input's binding resolver). An input that no action claims gives its own
// name, unless that name is some action's (an unbound "w" no longer rides), so the developer
// keys and the window's keys (F3, F11) stay as they are.
//
// Stored under "KeyBinding." + the action's name as the input names, space-separated ("w up
// pad_rt"; empty: nothing bound); absent, the action has its defaults. A stored text naming an
// input that does not exist (or one of the window's keys) reads as the defaults, with one log
// line. One input does one ride action and one menu action at most: binding it to an action
// takes it from any other action of the same kind.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PlayerPrefs;
class World;
}  // namespace engine

namespace bindings {

enum class Group { Ride, Menu };

struct Action {
    std::string_view name;   // of the store key: "KeyBinding.Throttle"
    std::string_view label;  // as the settings screen shows it
    Group group;
    std::string_view gives;  // the name its readers look for
    std::vector<std::string_view> defaults;
};

// The ride's actions, then the menus'.
const std::vector<Action>& actions();
const Action* find(std::string_view name);

// The inputs bound to the action now.
std::vector<std::string> bound(const engine::PlayerPrefs& prefs, const Action& action);
// What an input gives the readers, under the stored bindings.
std::vector<std::string> resolve(const engine::PlayerPrefs& prefs, std::string_view input);
// Whether an input can be bound (known to the engine, not one of the window's own keys).
bool bindable(std::string_view input);
bool isGamepad(std::string_view input);

// Binds `input` to the action in place of the action's inputs of the same device (a key
// replaces its keys, a button its buttons), and takes it from the other actions of its group.
// False (nothing changed) for an input that cannot be bound.
bool bind(engine::PlayerPrefs& prefs, const Action& action, std::string_view input);
// Every action back to its defaults.
void restoreDefaults(engine::PlayerPrefs& prefs);

// "W", "UP", "SPACE", "L-SHIFT", "PAD A", "PAD RT": how an input is named to the player.
std::string label(std::string_view input);
// The action's inputs as one line ("W / UP / PAD RT"; "-" for none).
std::string describe(const engine::PlayerPrefs& prefs, const Action& action);

// Has the world's input follow the bindings kept in its progress store.
void install(engine::World& world);

}  // namespace bindings
