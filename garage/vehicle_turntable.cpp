/*
 * Turns the table every frame and keeps one model active at a time. Next, previous and selected
 * all end in Show, which alone changes the shown index, switches the models and then raises
 * shownChanged.
 */
#include "garage/vehicle_turntable.h"

#include <cmath>

#include "engine/prefs.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "common/store_keys.h"

VehicleTurntable::VehicleTurntable() {
    operation("Show", &VehicleTurntable::Show);
    operation("ShowNext", &VehicleTurntable::ShowNext);
    operation("ShowPrevious", &VehicleTurntable::ShowPrevious);
    operation("ShowSelected", &VehicleTurntable::ShowSelected);
}

void VehicleTurntable::start() {
    // A vehicle shown before start ran keeps its place.
    if (shown_ < 0) ShowSelected();
}

void VehicleTurntable::update() {
    // Unscaled, so the table turns whatever time scale a ride left behind.
    angle_ = std::fmod(angle_ + degreesPerSecond * world().time().unscaledDeltaTime, 360.0f);
    if (engine::GameObject* t = table.get())
        t->transform().setLocalEulerAngles({0.0f, angle_, 0.0f});
}

void VehicleTurntable::Show(int vehicle) {
    // Showing the current vehicle again raises no event.
    if (vehicle < 0 || vehicle >= count() || vehicle == shown_) return;
    shown_ = vehicle;
    for (int i = 0; i < count(); ++i)
        if (engine::GameObject* m = models[static_cast<std::size_t>(i)].get())
            m->setActive(i == vehicle);
    shownChanged.raise(vehicle);
}

void VehicleTurntable::ShowNext() {
    // From -1, with nothing shown yet, this lands on 0.
    if (count() > 0) Show((shown_ + 1) % count());
}

void VehicleTurntable::ShowPrevious() {
    // Adding the count first avoids a negative remainder: with 4 models, index 0 goes to 3.
    if (count() > 0) Show((shown_ + count() - 1) % count());
}

void VehicleTurntable::ShowSelected() {
    const int stored = world().prefs().getInt(keys::SelectedBus);
    Show(stored >= 0 && stored < count() ? stored : 0);
}
