/*
 * Runs two timed rotations, one over texts and one over scene objects, on the same pattern. A
 * repeating call starts the fade-out and schedules a second call, which draws a different index,
 * swaps what is shown and fades it in. Start makes that second call directly, so something shows
 * before the first delay has passed.
 */
#include "shell/random_help.h"

#include "engine/log.h"
#include "engine/world.h"

int drawOtherThan(engine::Random& random, int count, int last) {
    if (count <= 1) return 0;
    // Draws until the index differs from the last one; a last of -1 matches nothing, so the first
    // draw stands.
    int i = random.range(0, count);
    while (i == last) i = random.range(0, count);
    return i;
}

RandomHelp::RandomHelp() {
    operation("ChangeText", &RandomHelp::ChangeText);
    operation("setText", &RandomHelp::setText);
}

void RandomHelp::start() {
    invokeRepeating("ChangeText", DelayPerText, DelayPerText);
    Display = gameObject().getComponent<engine::ScreenText>();
    Fade = gameObject().getComponent<KAV_UIFade>();
    LastHelpIndex = -1;
    setText();
}

void RandomHelp::setText() {
    if (texts.empty()) {
        engine::Log::error(gameObject().name, ": no hints to show");
        return;
    }
    LastHelpIndex = drawOtherThan(world().random(), static_cast<int>(texts.size()), LastHelpIndex);
    if (auto* d = Display.get()) d->text = texts[static_cast<std::size_t>(LastHelpIndex)];
    if (auto* f = Fade.get()) f->FadeIn();
}

void RandomHelp::ChangeText() {
    if (auto* f = Fade.get()) f->FadeOut();
    // The text is swapped one second after the fade-out begins, not at once, while the old one
    // would still be visible.
    invoke("setText", 1.0f);
}

RandomObjectEnabler::RandomObjectEnabler() {
    operation("ChangeObject", &RandomObjectEnabler::ChangeObject);
    operation("showObject", &RandomObjectEnabler::showObject);
}

void RandomObjectEnabler::start() {
    // Hides all the objects first, because showObject later hides just the one it showed before.
    for (auto& o : Objects)
        if (auto* g = o.get()) g->setActive(false);
    invokeRepeating("ChangeObject", DelayPerObject, DelayPerObject);
    Fade = gameObject().getComponent<KAV_UIFade>();
    LastObjectIndex = -1;
    showObject();
}

void RandomObjectEnabler::showObject() {
    if (Objects.empty()) {
        engine::Log::error(gameObject().name, ": no pictures to show");
        return;
    }
    // The old object must be hidden before LastObjectIndex is overwritten; -1 means none has been
    // shown yet.
    if (LastObjectIndex >= 0)
        if (auto* g = Objects[static_cast<std::size_t>(LastObjectIndex)].get()) g->setActive(false);
    LastObjectIndex =
        drawOtherThan(world().random(), static_cast<int>(Objects.size()), LastObjectIndex);
    if (auto* g = Objects[static_cast<std::size_t>(LastObjectIndex)].get()) g->setActive(true);
    if (auto* f = Fade.get()) f->FadeIn();
}

void RandomObjectEnabler::ChangeObject() {
    if (auto* f = Fade.get()) f->FadeOut();
    invoke("showObject", 1.5f);
}
