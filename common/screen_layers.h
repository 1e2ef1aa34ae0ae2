#pragma once
// Sort orders of the app's screen layers (a root's RectTransform::sortOrder): what is higher is
// drawn above and takes the pointer first.
namespace layers {
constexpr int Scene = 0;            // a scene's own canvases
constexpr int Dialogue = 300;       // prompts over a scene: rating, exit, update
constexpr int Transition = 500;     // the fade between menu panels
constexpr int Loading = 700;        // the loading screen
constexpr int Interstitial = 1000;  // an ad shown full screen, above everything
}  // namespace layers
