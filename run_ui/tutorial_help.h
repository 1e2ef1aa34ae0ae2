#pragma once
// One hint of the tutorial sequence: its panel and the wait before it is shown.
#include "engine/game_object.h"
#include "engine/object.h"

struct TutorialHelp {
    engine::Ref<engine::GameObject> HelpGO;  // the hint's panel
    float Delay = 0;                         // seconds before it is shown
};
