#include "common/level_flow.h"

#include <algorithm>

namespace level_flow {
namespace {
bool levels = false;  // for the process, like the scene hand-over it goes with
}

void beginLevels() {
    levels = true;
}
void endLevels() {
    levels = false;
}
bool active() {
    return levels;
}

float goalDistance(int level) {
    return kFirstGoal + kGoalStep * static_cast<float>(std::max(level, 0));
}

}  // namespace level_flow
