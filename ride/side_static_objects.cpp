#include "ride/side_static_objects.h"

// A marker: nothing to do.
