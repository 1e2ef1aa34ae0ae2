#include "ride/rigidbody_travel.h"

// A marker: nothing to do.
