#include "run_ui/button_sound_controller.h"

// The source is made from the scene's clip by the run interface.
