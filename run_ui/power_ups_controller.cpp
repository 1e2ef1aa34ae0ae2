#include "run_ui/power_ups_controller.h"

// The count-down and the durations are filled in by the run interface.
