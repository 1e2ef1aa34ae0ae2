#pragma once
// Whether the ride being played is a level of the level flow (chosen on the level selection)
// or the endless ride of the main menu, and what a level asks of the rider. A level is the
// ride with a distance to reach: level n (from 0) asks for kFirstGoal + n * kGoalStep metres;
// reaching it completes the level, a crash before it fails the level.
namespace level_flow {

inline constexpr float kFirstGoal = 1000.0f;  // metres
inline constexpr float kGoalStep = 500.0f;

// The next rides are levels until endLevels(); the level is the stored "SelectedLevel".
void beginLevels();
void endLevels();
bool active();

float goalDistance(int level);

}  // namespace level_flow
