#include "run_ui/bus_sound_controller.h"

// The sources are made from the scene's clips by the run interface.
