#pragma once
// One coin on the road. Only what the bike's pickup touches is here so far; the flight to the
// bike, the magnet's trigger size and the end-of-run removal are filled in by the run
// interface.
#include "engine/behaviour.h"

class coinControl : public engine::Behaviour {
public:
    TILT_TYPE(coinControl)

    static inline bool isONMagetPower = false;  // the magnet is active (shared by all coins)

    bool moveToPlayer = false;  // set by the bike when it touches the coin
};
