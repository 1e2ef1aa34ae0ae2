#include "run_ui/magnet_pick.h"

// Scene data only: the pickup and its coin are wired in the scene.
