#include "shell/rating_system.h"

void RatingSystem::EventDidOccur(const std::string&) {}
