#pragma once
// The rating prompt: one object that survives scene changes, reached through Instance.
// (Counting and the dialogue come next; for now it only exists so callers can reach it.)
#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"

class RatingSystem : public engine::Behaviour {
public:
    TILT_TYPE(RatingSystem)

    static inline engine::Ref<RatingSystem> Instance;

    // Counts a rating event; may show the prompt.
    void EventDidOccur(const std::string& eventName);
};
