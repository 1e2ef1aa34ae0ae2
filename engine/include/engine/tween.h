#pragma once
// Tweens: a value or an object driven towards a target over game time, along an easing curve,
// after a delay, with callbacks by operation name.
//
//   world.tweens().valueTo(gameObject(), 0, coins,
//       {.time = 1, .delay = 1.2f, .ease = Ease::InOutCubic,
//        .onUpdate = "changeCoinText", .onComplete = "TotalScoreCount"});
//
// - Tweens run once a frame after the routines, in game time: a time scale of 0 freezes them
//   (no steps, no callbacks). A tween made during a frame takes its first step in the next one.
// - A tween reads its start value when its delay is over, so a tween started by another's
//   completion begins where that one ended.
// - Each frame it runs it sends onUpdate with a float: the current value for value tweens, the
//   eased fraction for the others. Its last step lands exactly on the target, sends onUpdate a
//   last time and then onComplete once, with no argument.
// - Callbacks go to `target` when one is given, otherwise to the tweened object; no receiver
//   is fine.
// - A tween of an inactive object waits; one of a destroyed object ends without callbacks.
// - Starting a move, scale, rotate, colour, fade, shake or punch ends one of the same kind that
//   already runs on that object (value tweens never clash).
// - Shake and punch add an offset that they take back at their end (or when stopped), so other
//   motion of the object goes on underneath; they follow their own curves and ignore `ease`.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/arg.h"
#include "engine/component.h"
#include "engine/ease.h"
#include "engine/object.h"

namespace engine {

class World;
class GameObject;

struct TweenOptions {
    float time = 1.0f;   // seconds of game time from start to target
    float delay = 0.0f;  // seconds of game time before the start
    Ease ease = kDefaultEase;
    std::string onUpdate{};        // operation sent every step, with a float
    std::string onComplete{};      // operation sent once at the end
    Ref<GameObject> target{};      // receives the callbacks; the tweened object when empty
    bool local = false;            // move, rotate and shake position: local space instead of world
    bool ignoreTimeScale = false;  // run in unscaled time (dialogues over a paused game)
    std::string name{};            // for stopByName
};

using TweenId = std::uint64_t;

// What a tween acts on: an object, or the object of a component (a 3D text, an image).
class TweenSubject {
public:
    TweenSubject(std::nullptr_t) {}
    TweenSubject(GameObject* o) : object_(o) {}
    TweenSubject(GameObject& o) : object_(&o) {}
    TweenSubject(Component* c) : object_(c ? &c->gameObject() : nullptr) {}
    TweenSubject(Component& c) : object_(&c.gameObject()) {}
    template <class T>
    TweenSubject(const Ref<T>& r) : TweenSubject(r.get()) {}

    GameObject* object() const { return object_; }

private:
    GameObject* object_ = nullptr;
};

class TweenSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem();

    // Steps every tween; called by the frame loop.
    void update();

    // Sends onUpdate with a value going from `from` to `to`; changes nothing by itself.
    TweenId valueTo(TweenSubject object, float from, float to, TweenOptions options = {});
    TweenId moveTo(TweenSubject object, glm::vec3 position, TweenOptions options = {});
    TweenId scaleTo(TweenSubject object, glm::vec3 localScale, TweenOptions options = {});
    // Euler angles in degrees; each angle turns the short way round.
    TweenId rotateTo(TweenSubject object, glm::vec3 eulerDegrees, TweenOptions options = {});
    // The colour of the object's renderer material, screen text, image or 3D text.
    TweenId colorTo(TweenSubject object, glm::vec4 color, TweenOptions options = {});
    // The opacity of the object's group, or else the alpha of its colours.
    TweenId fadeTo(TweenSubject object, float alpha, TweenOptions options = {});
    // Random offsets of up to `amount` on each axis, shrinking to nothing over the time.
    TweenId shakePosition(TweenSubject object, glm::vec3 amount, TweenOptions options = {});
    TweenId shakeRotation(TweenSubject object, glm::vec3 degrees, TweenOptions options = {});
    TweenId shakeScale(TweenSubject object, glm::vec3 amount, TweenOptions options = {});
    // A knock of `amount` that swings back and settles at rest.
    TweenId punchPosition(TweenSubject object, glm::vec3 amount, TweenOptions options = {});
    TweenId punchRotation(TweenSubject object, glm::vec3 degrees, TweenOptions options = {});
    TweenId punchScale(TweenSubject object, glm::vec3 amount, TweenOptions options = {});

    // Stopping leaves the object where it is (shakes and punches take their offset back) and
    // sends no completion.
    void stop(TweenId id);
    void stop(const GameObject& object, bool includeChildren = false);
    void stopByName(std::string_view name);
    void stopAll();

    bool isRunning(TweenId id) const;  // started or waiting for its delay
    int count() const;
    int count(const GameObject& object) const;

private:
    enum class Kind { Value, Move, Scale, Rotate, Color, Fade, Shake, Punch };
    enum class Channel { Position, Rotation, Scale };
    struct Paint {
        Ref<Component> part;  // a renderer, screen element or 3D text
        glm::vec4 start;
    };
    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Value;
        Channel channel = Channel::Position;
        Ref<GameObject> object;
        TweenOptions options;
        bool hasTarget = false;
        glm::vec4 from{0.0f}, to{0.0f};
        glm::vec3 offset{0.0f};  // shake and punch: what is added now
        std::vector<Paint> paints;
        Ref<Component> group;  // fade: the group whose opacity is tweened
        double clock = 0;      // the time it last looked at
        double elapsed = 0;    // time it has run, delay included
        bool started = false;
        bool done = false;
    };

    TweenId add(Kind kind, Channel channel, TweenSubject subject, glm::vec4 from, glm::vec4 to,
                TweenOptions options);
    void step(Tween& t);
    void begin(Tween& t);
    void apply(Tween& t, float fraction);
    void end(Tween& t);  // stops without completion
    void send(const Tween& t, const std::string& operation, const Arg& arg);
    double clockOf(const Tween& t) const;
    template <class F>
    void forEach(F&& f);

    World& world_;
    std::vector<Tween> tweens_;
    std::vector<Tween> added_;  // made while the tweens are being stepped; join after
    TweenId nextId_ = 1;
    bool stepping_ = false;
};

}  // namespace engine
