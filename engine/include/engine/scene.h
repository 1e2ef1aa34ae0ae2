#pragma once
// Scene builders registered by name; names match without regard to letter case.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

using SceneBuilder = std::function<void(World&)>;
// A scene built in parts: a direct load runs them all at once, an asynchronous load one a
// frame, so a long build never holds the window still and the load's progress is real.
using SceneSteps = std::vector<SceneBuilder>;

// An asynchronous scene load in progress.
struct SceneLoad {
    std::string scene;
    float progress = 0;  // 0 .. 0.9 while reading, 1 once active
    bool isDone = false;
    bool allowSceneActivation = true;
    int framesRead = 0;  // build steps done so far
    int stepCount = 0;
};

class SceneRegistry {
public:
    struct Entry {
        std::string name;
        int buildIndex;
        SceneSteps steps;
    };
    // Adding a name again replaces its builder and keeps its build index.
    void add(std::string name, SceneBuilder build);
    void addSteps(std::string name, SceneSteps steps);
    const Entry* find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    // The scene a load of a name that is not registered goes to instead (none by default):
    // a stored or configured name that names nothing must not strand the player.
    void setFallback(std::string name) { fallback_ = std::move(name); }
    // The entry `name` loads: its own, else the fallback's, with a log line; null when neither.
    const Entry* findOrFallback(std::string_view name) const;

private:
    std::vector<Entry> entries_;
    std::string fallback_;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine
