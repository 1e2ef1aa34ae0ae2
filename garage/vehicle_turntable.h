#pragma once
// The garage's turntable: the bikes' models on a slowly turning table, one shown at a time.
// It starts on the stored "SelectedBus" (the first bike when that names none).
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"

class VehicleTurntable : public engine::Behaviour {
public:
    TILT_TYPE(VehicleTurntable)
    VehicleTurntable();

    // [Scene-set]
    std::vector<engine::Ref<engine::GameObject>> models;  // by vehicle index
    engine::Ref<engine::GameObject> table;                // turns, the models on it
    float degreesPerSecond = 24.0f;

    void start() override;
    void update() override;

    // [Operations] Indices outside the models are ignored; next and previous wrap round.
    void Show(int vehicle);
    void ShowNext();
    void ShowPrevious();
    void ShowSelected();  // back to the stored "SelectedBus"

    int shown() const { return shown_; }
    // Raised after the shown bike changed, with its index.
    engine::Event<int> shownChanged;

private:
    int count() const { return static_cast<int>(models.size()); }
    int shown_ = -1;
    float angle_ = 215.0f;  // a three-quarter view of the bike's front
};
