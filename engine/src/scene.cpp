/*
 * Registers scenes as named lists of build steps and finds them again by name, ignoring case, with
 * a fallback scene for names that are unknown.
 */
#include "engine/scene.h"

#include <cctype>

#include "engine/log.h"

namespace engine {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal lengths let one index serve both strings below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void SceneRegistry::add(std::string name, SceneBuilder build) {
    SceneSteps steps;
    steps.push_back(std::move(build));
    addSteps(std::move(name), std::move(steps));
}

void SceneRegistry::addSteps(std::string name, SceneSteps steps) {
    for (auto& e : entries_)
        if (equalsIgnoreCase(e.name, name)) {
            // Registering a name again swaps the steps but keeps the entry's index and its first
            // spelling.
            e.steps = std::move(steps);
            return;
        }
    const int index = static_cast<int>(entries_.size());
    entries_.push_back({std::move(name), index, std::move(steps)});
}

const SceneRegistry::Entry* SceneRegistry::find(std::string_view name) const {
    for (auto& e : entries_)
        if (equalsIgnoreCase(e.name, name)) return &e;
    return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::findOrFallback(std::string_view name) const {
    if (const Entry* e = find(name)) return e;
    // The fallback is itself looked up by name, so it may be unset or unregistered; both end in a
    // null result.
    const Entry* fallback = fallback_.empty() ? nullptr : find(fallback_);
    if (!fallback) {
        Log::line("scene \"", name, "\" is not registered");
        return nullptr;
    }
    Log::line("scene \"", name, "\" is not registered; loading \"", fallback->name, "\" instead");
    return fallback;
}

}  // namespace engine
