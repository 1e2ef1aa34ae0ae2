#pragma once
// The rating prompt's scene content: its dialogue, and the rating system that the first scene
// carries with the app's thresholds and counted events.
#include "engine/prefab.h"

namespace engine {
class World;
}

class RatingSystem;

namespace scenes {

// The dialogue: a dimmed screen, a centred panel with the question, and the three answers.
engine::Prefab ratingDialogueTemplate();
// The rating system as the app configures it, on its own object.
RatingSystem* addRatingSystem(engine::World& world);

}  // namespace scenes
