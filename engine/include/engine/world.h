#pragma once
// The world: every live object, the services the game uses, and the frame loop.
// One world is current at a time; the game reaches it through World::get().
#include <cstdint>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Only the JSON library's declarations: files that build or read dump sections include
// <nlohmann/json.hpp> themselves, so the rest of the game does not compile it.
#include <nlohmann/json_fwd.hpp>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/local_clock.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace engine {

class PhysicsWorld;
class CameraSystem;
class TweenSystem;
class Input;
class AudioSystem;
class UiSystem;
class LayerStack;
class PlayerPrefs;
class Platform;

// Draws a frame; the window backend implements it, headless runs have none.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void render(World& world) = 0;
};

// Feeds the frame's input (device events or a script) once the frame's starts have run and
// before anything else.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(World& world) = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world (the most recently constructed one still alive).
    static World& get();
    static World* tryGet();

    // [Objects]
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // A fresh copy of a template: built, placed, then woken and enabled at once.
    GameObject* instantiate(const Prefab& prefab);
    GameObject* instantiate(const Prefab& prefab, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    // Deferred to the end of the frame, or later by `delay` seconds of game time.
    void destroy(Object* object, float delay = 0);

    // Active objects only, in creation order. The search covers the scene being built while a
    // step of an asynchronous build runs (the objects its earlier steps made, and the persistent
    // ones), never the scene it replaces: a stepped build finds what a direct build would.
    GameObject* find(std::string_view name) const;
    // The same, hidden objects too: screens and dialogues a scene keeps hidden until shown.
    GameObject* findIncludingHidden(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (auto& o : objects_)
            if (!o->destroyRequested() && searchable(*o) && o->activeInHierarchy())
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyRequested() && searchable(*o) && o->activeInHierarchy())
                for (auto* t : o->getComponents<T>()) out.push_back(t);
        return out;
    }
    // First live (active and enabled) behaviour whose class has this name.
    Behaviour* findBehaviourByType(std::string_view typeName) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Whether the searches above look at this object now (see find).
    bool searchable(const GameObject& o) const;
    // True while a step of an asynchronous build runs.
    bool buildingStep() const { return buildingStep_; }

    // While a build is open, new components wait to wake until it closes, so that a scene or
    // template builder can fill their fields first. Nested builds close with the outermost.
    class BuildScope {
    public:
        explicit BuildScope(World& w) : w_(w) { ++w_.buildDepth_; }
        ~BuildScope() { w_.endBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& w_;
    };

    // [Scenes]
    SceneRegistry& scenes() { return scenes_; }
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const { return sceneIndex_; }
    // Replaces the current scene at the end of this frame. Unknown names load the registry's
    // fallback, or are logged and ignored without one.
    void loadScene(std::string_view name);
    // The next scene change seeds the random draws just before it builds the scene, so the
    // scene draws what it would at a start with that seed.
    void seedAtSceneChange(std::uint32_t seed) { sceneSeed_ = seed; }
    // Builds the scene one step a frame, hidden: progress runs 0 to 0.9 with the steps done,
    // then 1 once it is active. While one runs, another is refused with a log line.
    bool asyncLoadRunning() const { return asyncLoad_ != nullptr; }
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    // Builds a scene right now, outside the frame (start-up and tests).
    bool loadSceneNow(std::string_view name);

    // [Time]
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // The game's own scale; the layers' holds keep time().timeScale at or below it (see
    // layer_stack.h).
    void setTimeScale(float s);
    // The local date and time (the desktop's, or a fixed start that moves on with unscaled time).
    LocalClock& clock() { return clock_; }

    // [Services]
    Random& random() { return random_; }
    PhysicsWorld& physics() { return *physics_; }
    CameraSystem& cameras() { return *cameras_; }
    TweenSystem& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    AudioSystem& audio() { return *audio_; }
    UiSystem& ui() { return *ui_; }
    LayerStack& layers() { return *layers_; }
    const LayerStack& layers() const { return *layers_; }
    Platform& platform() { return *platform_; }
    // The progress store; a memory-only one until the program opens the real file.
    PlayerPrefs& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<PlayerPrefs> prefs);

    void setRenderer(FrameRenderer* r) { renderer_ = r; }

    // [Drawing between steps] A window that draws more often than the fixed step shows each
    // object part of the way from where it was after the step before the last to where the last
    // step left it (`alpha` 0 to 1): the frames drawn between two steps then move smoothly,
    // while the steps themselves, and so what a run does, stay as they are. The local position,
    // rotation and scale are blended for the drawing only and put back bit for bit after it.
    // An object made during the last step, or one that leapt (a road segment moved ahead, a
    // view switched to a far place), is drawn where it is. Off by default: it costs each step a
    // copy of every object's local values.
    void keepPreviousPoses(bool on) { keepPoses_ = on; }
    void renderBetweenSteps(FrameRenderer& r, float alpha);
    // True inside step().
    bool stepping() const { return stepping_; }
    void setInputSource(InputSource* s) { inputSource_ = s; }

    // [Frame] Runs one frame of `dt` unscaled seconds (the order is written out in step()).
    void step(float dt);
    void runFrames(int frames, float dt = 1.0f / 60.0f);
    void advanceSeconds(double seconds, float dt = 1.0f / 60.0f);

    // Extra sections of the state dump, added by subsystems; they outlive scenes.
    using DumpSection = std::function<nlohmann::json()>;
    void addDumpSection(std::string name, DumpSection section);
    nlohmann::ordered_json dump() const;

    // [Internal, for behaviours]
    void addInvocation(Behaviour& b, const std::string& name, double delay, double period);
    void cancelInvocations(const Behaviour& b, const std::string* name);
    bool isInvoking(const Behaviour& b, const std::string& name) const;
    void addRoutine(Behaviour& b, Routine routine);
    void stopRoutines(const Behaviour& b);
    void componentAttached(Component& c);
    void activationChanged(GameObject& o, bool nowActive);
    void componentEnabledChanged(Component& c);

private:
    struct Invocation {
        Ref<Behaviour> owner;
        std::string name;
        double due;
        double period;  // < 0: once
        std::uint64_t seq;
        bool cancelled = false;
    };
    struct RunningRoutine {
        Ref<Behaviour> owner;
        Routine::Handle handle;
        std::string who;
        bool stopRequested = false;
    };
    struct DumpSections;  // in world.cpp, where the JSON type is complete
    struct DelayedDestroy {
        std::shared_ptr<Object*> target;
        double due;
    };

    void endBuild();
    void rememberPoses();
    GameObject* build(const Prefab& prefab, const glm::vec3* position, const glm::quat* rotation,
                      Transform* parent);
    void wake(Component& c);
    void setLive(Component& c, bool live);
    void runStarts();
    void runInvocations();
    void runRoutines();
    void stepRoutine(std::size_t index);
    void sweep();
    void flushDestroyed();
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void switchScene();
    void clearScene(const std::vector<Ref<GameObject>>& keep = {});
    void buildNextStep();
    void activateStaged();

    static World* current_;
    World* previous_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Behaviour*> behaviours_;                // every woken behaviour, in wake order
    // The same, of the classes that declare the hook (most of a ride's behaviours are markers
    // with none), each in wake order.
    std::vector<Behaviour*> updaters_, lateUpdaters_, fixedUpdaters_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Component>> pendingWake_;
    std::vector<std::shared_ptr<Object*>> destroyQueue_;
    std::vector<Ref<GameObject>> componentsGoFrom_;  // objects a component of which was destroyed
    std::vector<Routine::Handle> running_;  // routines being stepped right now, innermost last
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Invocation> invocations_;
    std::vector<RunningRoutine> routines_;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t nextInvocationSeq_ = 1;
    int buildDepth_ = 0;
    bool buildingStep_ = false;  // inside a step of an asynchronous build
    bool destroyedThisFrame_ = false;
    bool stepping_ = false;  // inside step()

    SceneRegistry scenes_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    std::string pendingScene_;
    std::optional<std::uint32_t> sceneSeed_;
    std::shared_ptr<SceneLoad> asyncLoad_;
    // The parts of the scene an asynchronous load has built so far, hidden until it activates.
    struct Staged {
        std::vector<Ref<GameObject>> roots;
        std::vector<bool> wasActive;
        std::vector<Ref<Component>> wake;
        // The build's own draws: what the loading screen draws between steps does not change
        // what the scene draws, so a stepped build makes what a direct one would.
        std::optional<Random> random;
    };
    Staged staged_;

    Time time_;
    LocalClock clock_{time_};
    double fixedAccumulator_ = 0;
    Random random_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<CameraSystem> cameras_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<LayerStack> layers_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<PlayerPrefs> prefs_;
    FrameRenderer* renderer_ = nullptr;
    InputSource* inputSource_ = nullptr;
    bool keepPoses_ = false;
    struct Blended;  // in world.cpp
    std::vector<Blended> blended_;
    std::unique_ptr<DumpSections> dumpSections_;

    friend class GameObject;
};

}  // namespace engine
