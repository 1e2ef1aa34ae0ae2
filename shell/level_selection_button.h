#pragma once
// One level button of the level selection: locked (greyed, lock shown) or playable.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class LevelSelectionButton : public engine::Behaviour {
public:
    TILT_TYPE(LevelSelectionButton)

    engine::Ref<engine::GameObject> Lock;  // the lock icon
    engine::Ref<engine::ScreenText> t;     // not used

    void LockButton();
    void UnlockButton();
    bool locked() const { return locked_; }

private:
    void setPlayable(bool on);
    bool locked_ = false;
};
