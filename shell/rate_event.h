#pragma once
// A counted rating event: the prompt shows when the event has occurred RateEventLimit times
// since its last prompt. The count lives in the progress store under the event's name.
#include <cstdint>
#include <string>

struct RateEvent {
    std::string RateEventName;
    std::int32_t RateEventLimit = 0;
};
