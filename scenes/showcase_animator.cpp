/*
 * Animates the showcase from the world clock: start hooks up the button and the sounds, then
 * update moves the rest every frame. One speed drives the road, the read-out and the hum, so they
 * stay in step. A reference left unset just drops its own effect.
 */
#include "scenes/showcase_animator.h"

#include <cmath>
#include <string>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/screen_text.h"
#include "engine/slider.h"
#include "engine/text_mesh.h"
#include "engine/world.h"

void ShowcaseAnimator::start() {
    if (button) onClick_ = button->onClick.subscribe([this] { pressed(); });
    if (hum) {
        hum->clip = world().audio().clip("engineHum");
        hum->loop = true;
        hum->volume = 0.35f;
        if (hum->clip) hum->play();
    }
    if (clicks) clicks->clip = world().audio().clip("buttonClick");
}

void ShowcaseAnimator::update() {
    const float t = static_cast<float>(world().time().time);
    const float dt = world().time().deltaTime;
    // Swings between 8 and 36, so the read-out goes from 12 to 54 km/h and the hum's pitch from
    // 0.9 to 1.6.
    speed_ = 22.0f + 14.0f * std::sin(t * 0.6f);  // units per second

    // The road's texture runs toward the viewer as if riding along it.
    if (road && roadTileLength > 0) {
        // Summed frame by frame because the speed varies; speed times total time would make the
        // road jump. Wrapping at one whole tile is unseen and keeps the offset small.
        roadOffset_ = std::fmod(roadOffset_ + speed_ * dt / roadTileLength, 1.0f);
        road->material().setTextureOffset("_MainTex", {0.0f, roadOffset_});
    }
    if (spinner) spinner->transform().rotate({0.0f, 90.0f * dt, 0.0f});
    if (uiSpinner) uiSpinner->transform().rotate({0.0f, 120.0f * dt, 0.0f});
    // With 4 seconds a meter, t = 5 gives 0.25; a zero or negative duration shows a full meter
    // instead of dividing by it.
    const float meter = meterSeconds > 0 ? std::fmod(t / meterSeconds, 1.0f) : 1.0f;
    if (bar) bar->setFillAmount(meter);
    if (dial) dial->setFillAmount(meter);
    if (slider) slider->setValue(0.5f + 0.5f * std::sin(t * 0.9f));
    if (fading) fading->setAlpha(0.55f + 0.45f * std::sin(t * 1.7f));
    if (speedText) speedText->text = std::to_string(static_cast<int>(speed_ * 1.5f)) + " km/h";
    if (sign) sign->color = {1.0f, 0.85f + 0.15f * std::sin(t * 3.0f), 0.3f, 1.0f};

    if (hum) hum->pitch = 0.7f + speed_ / 40.0f;  // the hum rises with speed
}

void ShowcaseAnimator::pressed() {
    ++presses_;
    engine::Log::line("Showcase: button pressed ", presses_);
    if (buttonLabel) buttonLabel->text = "Pressed " + std::to_string(presses_);
    if (clicks && clicks->clip) clicks->playOneShot(clicks->clip);
}
