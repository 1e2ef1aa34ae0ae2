/*
 * Names what can raise a rating dialogue and how the launch conditions combine, with a text per
 * dialogue type for the log; None and unlisted values both read as "None".
 */
#pragma once
// Which condition raised a rating dialogue, and how launch conditions combine.
#include <string_view>

enum class RatingDialogueType { None = 0, DayBased = 1, LaunchCountBased = 2, EventBaseds = 3 };

enum class ConditionType { AND = 0, OR = 1 };

inline std::string_view ratingDialogueTypeName(RatingDialogueType t) {
    switch (t) {
        case RatingDialogueType::DayBased:
            return "DayBased";
        case RatingDialogueType::LaunchCountBased:
            return "LaunchCountBased";
        case RatingDialogueType::EventBaseds:
            return "EventBaseds";
        default:
            return "None";
    }
}
