#pragma once
// Small helpers the ride's behaviours share: switching scene objects that may be missing, and
// the substring tests by which the game recognises objects from their tags and names.
#include <string_view>

#include "engine/game_object.h"
#include "engine/object.h"

namespace ride {

// Shows or hides an object; a reference the scene left empty (or an object already gone) is
// skipped, so a template without a lamp or a panel still rides.
inline void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

inline bool containsText(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace ride
