#pragma once
// The one place on the ride's screen where hints appear, below the road ahead: the tutorial's
// current hint shows there only while no other hint (the tilt hint, the help panel) is up, and
// steps aside meanwhile, so that hints never stack; a hint that has been in view for a while is
// reported done for the player, who has read it by then or ridden on without it.
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class TutotialManager;

class HintSlot : public engine::Behaviour {
public:
    TILT_TYPE(HintSlot)

    // [Scene-set]
    engine::Ref<TutotialManager> manager;
    // Hints that go first while up; each carries a HintCover that tells the slot at once.
    std::vector<engine::Ref<engine::GameObject>> others;
    float shownSeconds = 9.0f;  // of ride time in view before a hint counts as done

    // [Run state]
    float inView = 0.0f;  // seconds the current hint has been in view
    int current = -1;     // the hint being timed

    void update() override;
    // Shows or hides the current hint by whether any other is up (`going`, a cover on its way
    // out, counts as gone).
    void refresh(const engine::Behaviour* going = nullptr);

private:
    engine::GameObject* currentHint() const;
    bool covered(const engine::Behaviour* going) const;
};
