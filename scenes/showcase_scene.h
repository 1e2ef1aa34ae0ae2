#pragma once
// "Showcase": what the renderer, the screen elements and the sound can do, in one scene that
// needs no game code: a lit road with a scrolling texture, boxes of several materials, 3D and
// screen text, a filling meter, a slider, buttons (one locked), a fading group, and an interface
// camera drawing a spinning control in its own viewport over the main view.
namespace engine {
class World;
}

namespace scenes {

// Layer of the interface camera's 3D controls, which the main camera leaves out.
inline constexpr int kShowcaseInterfaceLayer = 5;

void buildShowcaseScene(engine::World& world);

}  // namespace scenes
