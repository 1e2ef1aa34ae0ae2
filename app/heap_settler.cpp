/*
 * Counts the frames of each new scene and trims the C heap at the third.
 */
#include "app/heap_settler.h"

#include <malloc.h>

namespace app {

namespace {

constexpr int kFramesBeforeSettling = 3;
constexpr int kMmapThresholdBytes = 128 * 1024;  // glibc's own starting value

}  // namespace

void HeapSettler::tuneForWindow() {
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
}

void HeapSettler::afterFrame(const std::string& scene) {
    if (scene != scene_) {
        scene_ = scene;
        frames_ = 0;
    }
    // Coming back to the settled scene before another reaches its third frame trims nothing.
    if (scene_ == settled_ || ++frames_ < kFramesBeforeSettling) return;
    settled_ = scene_;
    malloc_trim(0);
}

}  // namespace app
