#pragma once
// Scene changes through the loading scene, and the process-wide menu counter.
#include <string>

class VEXAApplication {
public:
    // Stores `name` under "VEXASceneToLoadName" and loads the loading scene, which loads it.
    // Refused with a log line while an asynchronous load is still building its scene.
    static void LoadLevel(const std::string& name);

    // Starts of the framework's main menu in this process.
    static inline int MainMenuDisplayCount = 0;
};
