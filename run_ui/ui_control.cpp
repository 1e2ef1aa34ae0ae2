#include "run_ui/ui_control.h"

UIControl::UIControl() {
    operation("SetCoins", &UIControl::SetCoins);
    operation("gameOverStatus", &UIControl::gameOverStatus);
}

void UIControl::onEnable() {
    Static = this;
}

// Filled in by the run interface.
void UIControl::SetScore(int /*score*/, bool /*isCloseCall*/) {}

// Filled in by the run interface.
void UIControl::SetCoins(int /*coinsCount*/) {}

// Filled in by the run interface.
void UIControl::gameOverStatus() {}
