#pragma once
// Moves the showcase: scrolls the road, spins the 3D controls, fills the meters, swings the
// slider, fades the group, counts the button's presses and lets the engine hum follow the
// road's speed.
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/object.h"

namespace engine {
class AudioSource;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class MeshRenderer;
class ScreenText;
class Slider;
class TextMesh;
}  // namespace engine

class ShowcaseAnimator : public engine::Behaviour {
public:
    TILT_TYPE(ShowcaseAnimator)

    engine::Ref<engine::MeshRenderer> road;
    engine::Ref<engine::GameObject> spinner;    // turns about y
    engine::Ref<engine::GameObject> uiSpinner;  // the interface camera's control
    engine::Ref<engine::Image> bar;             // fills left to right
    engine::Ref<engine::Image> dial;            // fills round
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::CanvasGroup> fading;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::ScreenText> buttonLabel;
    engine::Ref<engine::ScreenText> speedText;
    engine::Ref<engine::TextMesh> sign;
    engine::Ref<engine::AudioSource> hum;
    engine::Ref<engine::AudioSource> clicks;
    float roadTileLength = 10.0f;  // world units of road a texture tile covers
    float meterSeconds = 4.0f;     // a meter fills in this time, then starts again

    void start() override;
    void update() override;

    int presses() const { return presses_; }
    float speed() const { return speed_; }

private:
    void pressed();

    engine::Subscription onClick_;
    int presses_ = 0;
    float speed_ = 0;
    float roadOffset_ = 0;
};
