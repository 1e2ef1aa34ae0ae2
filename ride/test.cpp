/*
 * The up arrow starts a half-second tween to -30 degrees about x, and its completion calls
 * normalPosition, which tweens back to zero in another half second. The completion goes by name,
 * so the string in Brake_rotation must match the one registered in the constructor.
 */
#include "ride/test.h"

#include "engine/input.h"
#include "engine/tween.h"
#include "engine/world.h"

test::test() {
    operation("Brake_rotation", &test::Brake_rotation);
    operation("normalPosition", &test::normalPosition);
}

void test::update() {
    if (world().input().getKeyDown("up")) Brake_rotation();
}

void test::Brake_rotation() {
    if (!gb) return;
    world().tweens().rotateTo(
        gb, {-30.0f, 0.0f, 0.0f},
        {.time = 0.5f, .onComplete = "normalPosition", .target = &gameObject()});
}

void test::normalPosition() {
    if (!gb) return;
    world().tweens().rotateTo(gb, {0.0f, 0.0f, 0.0f}, {.time = 0.5f});
}
