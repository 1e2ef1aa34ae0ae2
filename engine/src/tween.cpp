/*
 * Changes properties of game objects over time and reports progress by sending messages. add
 * records a tween; update steps the live ones, and a step advances the tween's clock, waits out
 * its delay, has begin take the starting state once, applies the new value and sends the messages.
 * Stopping marks a tween done instead of erasing it, and tweens added during a pass wait in
 * added_, so the list being walked keeps its shape while callbacks run. update removes the done
 * ones and merges the new ones afterwards.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/graphic.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/text_mesh.h"
#include "engine/world.h"

namespace engine {

namespace {

// Game time is a sum of frame times; a 1 s tween at 60 frames a second ends on frame 60.
constexpr double kSlack = 1e-6;

// NaN, infinite and negative times become 0, which later means no delay or a tween that finishes
// in its first running step.
float sane(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

// The signed turn from one angle to another the short way round, in (-180, 180].
float shortTurn(float from, float to) {
    // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
    // -340, then +20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

glm::vec3 shortTurn(glm::vec3 from, glm::vec3 to) {
    return {shortTurn(from.x, to.x), shortTurn(from.y, to.y), shortTurn(from.z, to.z)};
}

// A knock that swings past rest a few times with shrinking swings: 0 at both ends.
float punchCurve(float t) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    // One swing takes 0.3 of the run while its height halves every tenth: at t = 0.075 the sine is
    // 1 and the result about 0.59. The curve itself is not 0 at t = 1, hence the check above.
    constexpr float kPeriod = 0.3f;
    return std::pow(2.0f, -10.0f * t) * std::sin(t * 2.0f * std::numbers::pi_v<float> / kPeriod);
}

// Points at the colour inside the component itself, so writing through it recolours the component;
// null when it is of none of these types.
glm::vec4* colorSlot(Component& c) {
    if (auto* r = dynamic_cast<MeshRenderer*>(&c)) return &r->material().color;
    if (auto* g = dynamic_cast<Graphic*>(&c)) return &g->color;
    if (auto* t = dynamic_cast<TextMesh*>(&c)) return &t->color;
    return nullptr;
}

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {}
TweenSystem::~TweenSystem() = default;

double TweenSystem::clockOf(const Tween& t) const {
    return t.options.ignoreTimeScale ? world_.time().unscaledTime : world_.time().time;
}

template <class F>
void TweenSystem::forEach(F&& f) {
    // f must not add to either list, since growing a vector would invalidate the loop over it.
    for (auto& t : tweens_) f(t);
    for (auto& t : added_) f(t);
}

TweenId TweenSystem::add(Kind kind, Channel channel, TweenSubject subject, glm::vec4 from,
                         glm::vec4 to, TweenOptions options) {
    // Without a live object nothing is recorded and 0 is returned; onComplete will not be sent, so
    // the log names it.
    GameObject* o = subject.object();
    if (!o || o->destroyRequested()) {
        Log::line(
            "Tween: no object to tween",
            options.onComplete.empty() ? "" : "; its completion is lost: ", options.onComplete);
        return 0;
    }
    Tween t;
    t.id = nextId_++;
    t.kind = kind;
    t.channel = channel;
    t.object = o;
    options.time = sane(options.time);
    options.delay = sane(options.delay);
    // Remembers that a receiver was named, so that send does not fall back to the tweened object
    // once that receiver is gone. Must be read before the options are moved away.
    t.hasTarget = static_cast<bool>(options.target);
    t.options = std::move(options);
    t.from = from;
    t.to = to;
    // Counts time from now on; clockOf looks at the options, so they have to be in place already.
    t.clock = clockOf(t);
    // Taken before the move below. During a pass the tween goes to added_, as growing tweens_
    // could leave step with a dangling reference.
    const TweenId id = t.id;
    (stepping_ ? added_ : tweens_).push_back(std::move(t));
    return id;
}

TweenId TweenSystem::valueTo(TweenSubject object, float from, float to, TweenOptions options) {
    // The start value comes from the caller here; the position channel has no effect on this kind.
    return add(Kind::Value, Channel::Position, object, glm::vec4(from), glm::vec4(to),
               std::move(options));
}
TweenId TweenSystem::moveTo(TweenSubject object, glm::vec3 position, TweenOptions options) {
    // The empty start is filled in by begin, when the delay is over.
    return add(Kind::Move, Channel::Position, object, {}, glm::vec4(position, 0),
               std::move(options));
}
TweenId TweenSystem::scaleTo(TweenSubject object, glm::vec3 localScale, TweenOptions options) {
    return add(Kind::Scale, Channel::Scale, object, {}, glm::vec4(localScale, 0),
               std::move(options));
}
TweenId TweenSystem::rotateTo(TweenSubject object, glm::vec3 eulerDegrees, TweenOptions options) {
    return add(Kind::Rotate, Channel::Rotation, object, {}, glm::vec4(eulerDegrees, 0),
               std::move(options));
}
TweenId TweenSystem::colorTo(TweenSubject object, glm::vec4 color, TweenOptions options) {
    return add(Kind::Color, Channel::Position, object, {}, color, std::move(options));
}
TweenId TweenSystem::fadeTo(TweenSubject object, float alpha, TweenOptions options) {
    // The alpha fills all four components, and apply reads back only x.
    return add(Kind::Fade, Channel::Position, object, {}, glm::vec4(alpha), std::move(options));
}
TweenId TweenSystem::shakePosition(TweenSubject object, glm::vec3 amount, TweenOptions options) {
    // For shakes and punches the target holds the size of the offset, not a place to arrive at.
    return add(Kind::Shake, Channel::Position, object, {}, glm::vec4(amount, 0),
               std::move(options));
}
TweenId TweenSystem::shakeRotation(TweenSubject object, glm::vec3 degrees, TweenOptions options) {
    return add(Kind::Shake, Channel::Rotation, object, {}, glm::vec4(degrees, 0),
               std::move(options));
}
TweenId TweenSystem::shakeScale(TweenSubject object, glm::vec3 amount, TweenOptions options) {
    return add(Kind::Shake, Channel::Scale, object, {}, glm::vec4(amount, 0), std::move(options));
}
TweenId TweenSystem::punchPosition(TweenSubject object, glm::vec3 amount, TweenOptions options) {
    return add(Kind::Punch, Channel::Position, object, {}, glm::vec4(amount, 0),
               std::move(options));
}
TweenId TweenSystem::punchRotation(TweenSubject object, glm::vec3 degrees, TweenOptions options) {
    return add(Kind::Punch, Channel::Rotation, object, {}, glm::vec4(degrees, 0),
               std::move(options));
}
TweenId TweenSystem::punchScale(TweenSubject object, glm::vec3 amount, TweenOptions options) {
    return add(Kind::Punch, Channel::Scale, object, {}, glm::vec4(amount, 0), std::move(options));
}

void TweenSystem::update() {
    // Callbacks may start tweens (they join after this pass) and stop them (marked done).
    stepping_ = true;
    for (auto& t : tweens_)
        if (!t.done) step(t);
    stepping_ = false;
    // Erasing waits until no step holds a reference. Tweens merged below take their first step in
    // the next update, and one already stopped while waiting is skipped and erased there.
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

void TweenSystem::step(Tween& t) {
    GameObject* o = t.object.get();
    if (!o || o->destroyRequested()) {
        t.done = true;  // the object is gone: nothing to finish, nobody to tell
        return;
    }
    const double clock = clockOf(t);
    const double dt = clock - t.clock;
    // Moves on even while the object is hidden, so hidden time is not counted: after three hidden
    // seconds the tween resumes with one frame's worth, not a jump.
    t.clock = clock;
    if (!o->activeInHierarchy() || dt <= 0) return;  // waits while hidden; frozen at scale 0

    t.elapsed += dt;
    const double delay = t.options.delay, duration = t.options.time;
    if (!t.started) {
        if (t.elapsed < delay - kSlack) return;
        begin(t);
    }
    // Time past the delay is not lost: with a delay of 0.5 and 0.52 elapsed, the run starts at
    // 0.02.
    const double run = t.elapsed - delay;
    // A duration of 0 is last at once, so the division below never sees it.
    const bool last = run >= duration - kSlack;
    const float fraction = last ? 1.0f : static_cast<float>(run / duration);
    apply(t, fraction);

    const float eased = ease(t.options.ease, fraction);
    const Arg progress = t.kind == Kind::Value
                             ? Arg(last ? t.to.x : t.from.x + (t.to.x - t.from.x) * eased)
                             : Arg(eased);
    send(t, t.options.onUpdate, progress);
    // The update message may have stopped this tween, and then no completion is sent. It is marked
    // done before the completion message, so the receiver already finds it finished.
    if (last && !t.done) {
        t.done = true;
        send(t, t.options.onComplete, {});
    }
}

void TweenSystem::begin(Tween& t) {
    t.started = true;
    GameObject& o = *t.object;
    // The newest tween to start wins: running ones of the same kind and channel on this object end
    // without a completion message. This comes before the start is read, so an older shake has
    // already given its offset back. Value tweens change no property and may overlap.
    if (t.kind != Kind::Value) {
        forEach([&](Tween& other) {
            if (&other != &t && other.started && !other.done && other.kind == t.kind &&
                other.channel == t.channel && other.object == &o)
                end(other);
        });
    }
    Transform& tr = o.transform();
    // The start is read now rather than in add, so a delayed tween sets out from wherever the
    // object is when the delay ends.
    switch (t.kind) {
        case Kind::Move:
            t.from = glm::vec4(t.options.local ? tr.localPosition : tr.position(), 0);
            break;
        case Kind::Scale:
            t.from = glm::vec4(tr.localScale, 0);
            break;
        case Kind::Rotate:
            t.from = glm::vec4(t.options.local ? tr.localEulerAngles() : tr.eulerAngles(), 0);
            break;
        case Kind::Fade:
            // The first enabled group fades as a whole; only without one does the fade fall
            // through to the colours of the single components.
            for (auto* g : o.getComponents<CanvasGroup>()) {
                if (!g->enabled()) continue;
                t.group = g;
                t.from = glm::vec4(g->alpha());
                break;
            }
            if (t.group) break;
            [[fallthrough]];
        case Kind::Color:
            for (auto& c : o.components()) {
                if (c->destroyRequested()) continue;
                // Each component keeps its own starting colour, so differently coloured parts all
                // blend from what they were.
                if (glm::vec4* slot = colorSlot(*c)) t.paints.push_back({c.get(), *slot});
            }
            if (t.paints.empty()) Log::line("Tween: ", o.name, " has nothing to colour");
            break;
        case Kind::Value:
        case Kind::Shake:
        case Kind::Punch:
            break;
    }
}

void TweenSystem::apply(Tween& t, float fraction) {
    Transform& tr = t.object->transform();
    const bool last = fraction >= 1.0f;
    const float e = ease(t.options.ease, fraction);
    // The last step returns the target itself, so the end is exact whatever the easing or rounding
    // gives.
    auto mix = [&](glm::vec4 a, glm::vec4 b) { return last ? b : a + (b - a) * e; };

    // Replaces the previous offset instead of setting a position, so other movement of the object
    // survives: going from an offset of 0.3 to -0.1 shifts it by -0.4.
    auto setOffset = [&](glm::vec3 next) {
        const glm::vec3 prev = t.offset;
        t.offset = next;
        switch (t.channel) {
            case Channel::Position:
                if (t.options.local)
                    tr.localPosition += next - prev;
                else
                    tr.setPosition(tr.position() + next - prev);
                break;
            case Channel::Rotation:
                // Turns do not subtract like positions: the old offset is undone by its inverse
                // before the new one is applied.
                tr.localRotation =
                    tr.localRotation * glm::inverse(quatFromEuler(prev)) * quatFromEuler(next);
                break;
            case Channel::Scale:
                tr.localScale += next - prev;
                break;
        }
    };

    switch (t.kind) {
        case Kind::Value:
            break;
        case Kind::Move: {
            const glm::vec3 p(mix(t.from, t.to));
            if (t.options.local)
                tr.localPosition = p;
            else
                tr.setPosition(p);
            break;
        }
        case Kind::Scale:
            tr.localScale = glm::vec3(mix(t.from, t.to));
            break;
        case Kind::Rotate: {
            const glm::vec3 from(t.from), to(t.to);
            // From 350 to 10 degrees the turn is +20, so halfway with linear easing gives 360
            // rather than 180.
            const glm::vec3 euler = last ? to : from + shortTurn(from, to) * e;
            if (t.options.local)
                tr.setLocalEulerAngles(euler);
            else
                tr.setEulerAngles(euler);
            break;
        }
        case Kind::Color:
            for (auto& p : t.paints)
                if (p.part)
                    if (glm::vec4* slot = colorSlot(*p.part)) *slot = mix(p.start, t.to);
            break;
        case Kind::Fade:
            // If the group has gone since begin, the loop below does nothing, because paints were
            // not collected for a fade with a group.
            if (auto* g = static_cast<CanvasGroup*>(t.group.get())) {
                g->setAlpha(mix(t.from, t.to).x);
                break;
            }
            for (auto& p : t.paints)
                if (p.part)
                    if (glm::vec4* slot = colorSlot(*p.part))
                        slot->a = mix(glm::vec4(p.start.a), t.to).x;
            break;
        case Kind::Shake: {
            glm::vec3 next(0.0f);
            if (!last) {
                // The reach shrinks evenly, without easing: an amount of 2 at a quarter of the run
                // gives random offsets within 1.5 either way. The last step uses zero, which
                // restores the object.
                const glm::vec3 reach = glm::vec3(t.to) * (1.0f - fraction);
                Random& r = world_.random();
                next = {r.range(-reach.x, reach.x), r.range(-reach.y, reach.y),
                        r.range(-reach.z, reach.z)};
            }
            setOffset(next);
            break;
        }
        case Kind::Punch:
            setOffset(glm::vec3(t.to) * punchCurve(fraction));
            break;
    }
}

// Sends no message and leaves other kinds where they have got to. Since it only marks the tween,
// it can be called from a callback during update.
void TweenSystem::end(Tween& t) {
    if (t.done) return;
    t.done = true;
    if (t.started && (t.kind == Kind::Shake || t.kind == Kind::Punch) && t.object &&
        !t.object->destroyRequested()) {
        apply(t, 1.0f);  // takes the offset back: a stopped shake leaves the object at rest
    }
}

void TweenSystem::send(const Tween& t, const std::string& operation, const Arg& arg) {
    if (operation.empty()) return;
    // A named receiver that no longer exists drops the message.
    GameObject* receiver = t.hasTarget ? t.options.target.get() : t.object.get();
    if (receiver) receiver->sendMessage(operation, arg);
}

void TweenSystem::stop(TweenId id) {
    forEach([&](Tween& t) {
        if (t.id == id) end(t);
    });
}

void TweenSystem::stop(const GameObject& object, bool includeChildren) {
    forEach([&](Tween& t) {
        // A tween whose object is gone is passed over here; step marks it done.
        GameObject* o = t.object.get();
        if (o &&
            (o == &object || (includeChildren && o->transform().isChildOf(object.transform()))))
            end(t);
    });
}

void TweenSystem::stopByName(std::string_view name) {
    forEach([&](Tween& t) {
        if (t.options.name == name) end(t);
    });
}

void TweenSystem::stopAll() {
    forEach([&](Tween& t) { end(t); });
}

bool TweenSystem::isRunning(TweenId id) const {
    // A tween still waiting out its delay counts as running; a stopped one does not, even before
    // update erases it.
    auto live = [&](const Tween& t) { return t.id == id && !t.done; };
    return std::any_of(tweens_.begin(), tweens_.end(), live) ||
           std::any_of(added_.begin(), added_.end(), live);
}

int TweenSystem::count() const {
    auto live = [](const Tween& t) { return !t.done; };
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                            std::count_if(added_.begin(), added_.end(), live));
}

int TweenSystem::count(const GameObject& object) const {
    // Counts tweens on this very object, not on its children.
    auto live = [&](const Tween& t) { return !t.done && t.object == &object; };
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                            std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace engine
