#pragma once
// Scene builders registered by name; names match without regard to letter case.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

using SceneBuilder = std::function<void(World&)>;

// An asynchronous scene load in progress.
struct SceneLoad {
    std::string scene;
    float progress = 0;   // 0 .. 0.9 while reading, 1 once active
    bool isDone = false;
    bool allowSceneActivation = true;
    int framesRead = 0;
};

class SceneRegistry {
public:
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder build;
    };
    // Adding a name again replaces its builder and keeps its build index.
    void add(std::string name, SceneBuilder build);
    const Entry* find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine
