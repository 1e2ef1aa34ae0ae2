#pragma once
// The gameplay scene's heads-up display around the ride's read-outs: the interface camera with
// its controls (pause, camera view, brake, nitrous, the end and pause menu buttons), the pedals,
// the speedometer, the close-call score and the coin count with their pop-ups, the tutorial
// hints, the pause panel with its settings and key list, the end-of-run tally, and the loading
// overlay. It links them to the HUD behaviour (UIControl) that the ride scene created.
//
// Of the two end-of-run presentations the scene carries the HUD's own tally (best score); the
// panel of 3D texts (EndScoreDisplayer, best distance) is not placed, since each banks the coins.
namespace engine {
class World;
}

namespace scenes {

// The layer of the interface camera's controls; the chase camera does not draw it.
inline constexpr int kHudControlLayer = 5;
// The share control's address: the maker's social page.
inline constexpr const char* kSocialPageAddress = "https://www.facebook.com/";

// Call after the ride's content is built: it finds the ride controller, the HUD, the chase
// camera, the read-outs, the tilt hint and the nitrous meter and lays the HUD out around them.
void buildGameplayHud(engine::World& world);

}  // namespace scenes
