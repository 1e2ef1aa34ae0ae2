#pragma once
// The C library's allocator as a window run wants it. Building a scene (its objects, the
// driver's compiled shaders, merged meshes) frees a lot of short-lived memory that the
// allocator would otherwise keep resident for the rest of the run.
#include <string>

namespace app {

class HeapSettler {
public:
    // Large blocks come straight from the system and go back to it when freed, however large
    // the blocks freed before (the allocator's own threshold would grow with them, and keep
    // later ones in the heap for good). Call once, early.
    static void tuneForWindow();

    // Called after each frame shown: a few frames into a new scene (its first draws made,
    // with whatever they compile), the pages of freed memory go back to the system.
    void afterFrame(const std::string& scene);

private:
    std::string settled_;
    std::string scene_;
    int frames_ = 0;
};

}  // namespace app
