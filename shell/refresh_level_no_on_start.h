#pragma once
// A label that shows the chosen level when its screen starts: "Level 0" for the first.
#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class RefreshLevelNoOnStart : public engine::Behaviour {
public:
    TILT_TYPE(RefreshLevelNoOnStart)
    std::string LevelPrefix = "Level ";
    engine::Ref<engine::ScreenText> Label;  // its own text, found at start
    void start() override;
};
