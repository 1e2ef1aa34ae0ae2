#pragma once
// The gameplay scene's look: the materials every object and template of the ride shares.
#include <array>
#include <memory>
#include <string>

#include "engine/material.h"

namespace scenes {

// A lit material of one colour, optionally textured.
engine::MaterialPtr colour(float r, float g, float b, std::string texture = {});
// A building's walls: a grid of windows, some lit, repeated up and along the facade.
engine::MaterialPtr facade(float r, float g, float b);
// A material that glows in its own colour.
engine::MaterialPtr lamp(float r, float g, float b);

// The materials of the scene, shared by every object and template that uses them.
struct Palette {
    engine::MaterialPtr asphalt = colour(0.18f, 0.18f, 0.2f);
    engine::MaterialPtr laneMark = lamp(0.92f, 0.92f, 0.88f);
    engine::MaterialPtr kerb = colour(1.0f, 1.0f, 1.0f, "kerb");
    engine::MaterialPtr pavement = colour(0.42f, 0.41f, 0.4f);
    engine::MaterialPtr grass = colour(0.24f, 0.5f, 0.2f, "grass");
    engine::MaterialPtr hill = colour(0.2f, 0.42f, 0.18f);
    engine::MaterialPtr trunk = colour(0.36f, 0.24f, 0.14f);
    engine::MaterialPtr leaves = colour(0.12f, 0.4f, 0.14f);
    engine::MaterialPtr pine = colour(0.08f, 0.3f, 0.16f);
    engine::MaterialPtr rock = colour(0.45f, 0.43f, 0.4f);
    std::array<engine::MaterialPtr, 4> buildings{
        facade(0.75f, 0.7f, 0.62f), facade(0.55f, 0.62f, 0.75f), facade(0.85f, 0.82f, 0.78f),
        facade(0.7f, 0.5f, 0.45f)};
    engine::MaterialPtr windowLight = lamp(0.95f, 0.85f, 0.5f);
    engine::MaterialPtr lampPost = colour(0.25f, 0.25f, 0.28f);
    // The sky quad's vertices carry the gradient of the "sky" picture.
    engine::MaterialPtr sky = [] {
        engine::MaterialPtr m = colour(1.0f, 1.0f, 1.0f);
        m->unlit = true;
        return m;
    }();
    engine::MaterialPtr tyre = colour(0.06f, 0.06f, 0.06f);
    engine::MaterialPtr chrome = colour(0.75f, 0.75f, 0.78f);
    engine::MaterialPtr seat = colour(0.08f, 0.08f, 0.08f);
    engine::MaterialPtr rider = colour(0.15f, 0.17f, 0.25f);
    engine::MaterialPtr helmet = colour(0.9f, 0.9f, 0.92f);
    engine::MaterialPtr headLamp = lamp(1.0f, 0.98f, 0.85f);
    engine::MaterialPtr brakeLamp = lamp(0.9f, 0.05f, 0.05f);
    engine::MaterialPtr indicatorLamp = lamp(1.0f, 0.6f, 0.05f);
    engine::MaterialPtr needle = lamp(1.0f, 0.2f, 0.1f);
    engine::MaterialPtr dial = colour(0.05f, 0.05f, 0.07f);
    engine::MaterialPtr navScreen = lamp(0.2f, 0.6f, 0.9f);
    engine::MaterialPtr flame = lamp(0.3f, 0.6f, 1.0f);
    engine::MaterialPtr boostFlame = lamp(1.0f, 0.45f, 0.08f);
    engine::MaterialPtr boostCore = lamp(1.0f, 0.95f, 0.6f);
    // The wind streaks: white, their alpha faded in with the speed.
    engine::MaterialPtr streak = [] {
        engine::MaterialPtr m = lamp(1.0f, 1.0f, 1.0f);
        m->unlit = true;
        m->color.a = 0.0f;
        return m;
    }();
    engine::MaterialPtr sirenRed = lamp(1.0f, 0.1f, 0.1f);
    engine::MaterialPtr sirenBlue = lamp(0.1f, 0.2f, 1.0f);
    engine::MaterialPtr chassis = colour(0.1f, 0.1f, 0.1f);
    engine::MaterialPtr glass = colour(0.2f, 0.3f, 0.38f);
    engine::MaterialPtr tailLamp = lamp(0.7f, 0.05f, 0.05f);
    engine::MaterialPtr coin = [] {
        engine::MaterialPtr m = colour(1.0f, 0.78f, 0.1f);
        m->emissive = {0.35f, 0.25f, 0.0f};
        return m;
    }();
    engine::MaterialPtr sparkle = lamp(1.0f, 1.0f, 0.7f);
    engine::MaterialPtr magnet = lamp(0.9f, 0.15f, 0.2f);
    engine::MaterialPtr multiplier = lamp(0.2f, 0.85f, 0.3f);
    engine::MaterialPtr nitrous = lamp(0.2f, 0.5f, 1.0f);
};
using PalettePtr = std::shared_ptr<const Palette>;

}  // namespace scenes
