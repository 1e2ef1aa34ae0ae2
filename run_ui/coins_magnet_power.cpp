/*
 * Looks up the object tagged "Player" once at start and keeps it in PlayerBike.
 */
#include "run_ui/coins_magnet_power.h"

#include "engine/world.h"

void CoinsMagnetPower::start() {
    PlayerBike = world().findWithTag("Player");
}
