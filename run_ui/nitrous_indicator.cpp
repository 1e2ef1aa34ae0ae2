#include "run_ui/nitrous_indicator.h"

NitrousIndicator::NitrousIndicator() {
    operation("UpdateNitrousDisplay", &NitrousIndicator::UpdateNitrousDisplay);
}

void NitrousIndicator::onEnable() {
    NitrousCount = 100;
    Static = this;
}

// Filled in by the run interface.
void NitrousIndicator::UpdateNitrousDisplay() {}
