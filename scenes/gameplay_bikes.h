#pragma once
// The ride's bike templates: a catalogue bike's model (bike_catalogue) with the body, collider,
// first-person view and ride behaviour tuned by its design.
#include "scenes/bike_catalogue.h"

namespace scenes {

// The bike of `design`, tagged "Player", with its ride behaviour tuned by the design.
engine::GameObject* buildBike(engine::World& w, const PalettePtr& pal, const BikeDesign& design);

}  // namespace scenes
