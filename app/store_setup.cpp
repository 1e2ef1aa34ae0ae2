/*
 * Supplies a progress store in two ways: opened from disk and handed to the world, or filled in
 * memory and handed to the caller.
 */
#include "app/store_setup.h"

#include <iostream>
#include <memory>
#include <string>

#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace app {

bool openStore(engine::World& world) {
    std::string inUse;
    std::unique_ptr<engine::PlayerPrefs> prefs =
        engine::PlayerPrefs::open(engine::paths::persistent(kStoreFileName), &inUse);
    // The world is left untouched on this path; inUse then carries the text to print.
    if (!prefs) {
        std::cerr << "tiltride: " << inUse << "; close that game first, or give --data-dir "
                  << "another folder\n";
        return false;
    }
    world.setPrefs(std::move(prefs));
    return true;
}

std::unique_ptr<engine::PlayerPrefs> memoryStore(
    const std::map<std::string, engine::PlayerPrefs::Value>& entries) {
    auto prefs = std::make_unique<engine::PlayerPrefs>();
    for (const auto& [key, value] : entries) {
        // The variant's held type picks the setter, so each entry keeps its type; the last branch
        // relies on only strings being left.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            prefs->setInt(key, *i);
        else if (const auto* f = std::get_if<float>(&value))
            prefs->setFloat(key, *f);
        else
            prefs->setString(key, std::get<std::string>(value));
    }
    prefs->commit();
    return prefs;
}

}  // namespace app
