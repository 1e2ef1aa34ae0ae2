/*
 * Offers one named operation, which deactivates the object it sits on without destroying it.
 */
#include "run_ui/increment_score_handler.h"

#include "engine/game_object.h"

IncrementScoreHandler::IncrementScoreHandler() {
    operation("HideIncScore", &IncrementScoreHandler::HideIncScore);
}

void IncrementScoreHandler::HideIncScore() {
    gameObject().setActive(false);
}
