#include "run_ui/coin_control.h"

// The flight and the magnet reactions are filled in by the run interface.
