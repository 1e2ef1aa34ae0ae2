#include "engine/world.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assert.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/layer_stack.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace engine {

World* World::current_ = nullptr;

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;  // a long frame must not spiral into ever more steps
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// A leap longer than this in one step is a move to another place, not motion to show.
constexpr float kLongestBlendedMove = 20.0f;
// Nor is a turn of more than this (cos of half of 90 degrees).
constexpr float kWidestBlendedTurnCos = 0.7071f;

struct World::Blended {
    Transform* transform;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

struct World::DumpSections {
    std::vector<std::pair<std::string, DumpSection>> list;  // in the order first added
};

World::World()
    : physics_(std::make_unique<PhysicsWorld>(*this)),
      cameras_(std::make_unique<CameraSystem>(*this)),
      tweens_(std::make_unique<TweenSystem>(*this)),
      input_(std::make_unique<Input>()),
      audio_(std::make_unique<AudioSystem>(*this)),
      ui_(std::make_unique<UiSystem>(*this)),
      layers_(std::make_unique<LayerStack>(*this)),
      platform_(std::make_unique<Platform>()),
      prefs_(std::make_unique<PlayerPrefs>()),
      dumpSections_(std::make_unique<DumpSections>()) {
    previous_ = current_;
    current_ = this;
}

World::~World() {
    // Everything goes, persistent objects too, while the services are still there for
    // the objects' last hooks.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* o = objects_[i].get(); !o->transform().parent() && !o->destroyRequested())
            destroyNow(*o);
    sweep();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    if (prefs_) prefs_->commit();
    current_ = previous_;
}

World& World::get() {
    TILTRIDE_ASSERT(current_, "World::get() while no world is alive");
    return *current_;
}

World* World::tryGet() {
    return current_;
}

// [Objects] -----------------------------------------------------------------------------

GameObject* World::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = owned.get();
    o->staged_ = buildingStep_;
    objects_.push_back(std::move(owned));
    if (parent) o->transform().setParent(parent, false);
    return o;
}

GameObject* World::instantiate(const Prefab& prefab) {
    return build(prefab, nullptr, nullptr, nullptr);
}

GameObject* World::instantiate(const Prefab& prefab, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    return build(prefab, &position, &rotation, parent);
}

GameObject* World::build(const Prefab& prefab, const glm::vec3* position, const glm::quat* rotation,
                         Transform* parent) {
    GameObject* root = nullptr;
    {
        BuildScope scope(*this);  // the copy wakes once it is placed
        root = prefab.build ? prefab.build(*this) : nullptr;
        if (root) {
            root->name += "(Clone)";
            if (parent) root->transform().setParent(parent, false);
            if (position) root->transform().setPosition(*position);
            if (rotation) root->transform().setRotation(*rotation);
        }
    }
    if (!root) Log::line("cannot copy template \"", prefab.name, "\": it builds nothing");
    return root;
}

void World::destroy(Object* object, float delay) {
    if (!object || object->destroyRequested_) return;
    if (delay > 0) {
        delayedDestroy_.push_back({object->lifeToken(), time_.time + static_cast<double>(delay)});
        return;
    }
    object->destroyRequested_ = true;
    destroyQueue_.push_back(object->lifeToken());
    if (auto* c = dynamic_cast<Component*>(object))
        componentsGoFrom_.emplace_back(&c->gameObject());
}

bool World::searchable(const GameObject& o) const {
    if (!buildingStep_ || o.staged_) return true;
    const Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject().persistent();
}

GameObject* World::find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyRequested() && o->name == name && searchable(*o) && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

GameObject* World::findIncludingHidden(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyRequested() && o->name == name && searchable(*o)) return o.get();
    return nullptr;
}

// The tag is compared first: it is what rules out nearly every object, and it lies apart from
// the object's other fields, so a search reads one place of most objects rather than two.
GameObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && !o->destroyRequested() && searchable(*o) && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && !o->destroyRequested() && searchable(*o) && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

Behaviour* World::findBehaviourByType(std::string_view typeName) const {
    Behaviour* dormant = nullptr;
    for (Behaviour* b : behaviours_) {
        if (b->destroyRequested() || b->typeName() != typeName) continue;
        if (b->live_) return b;
        if (!dormant) dormant = b;
    }
    if (dormant) return dormant;
    // Behaviours of objects that have never been active have not woken yet.
    for (auto& o : objects_)
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get());
                b && !b->destroyRequested() && b->typeName() == typeName)
                return b;
    return nullptr;
}

// [Lifecycle] ---------------------------------------------------------------------------

void World::componentAttached(Component& c) {
    if (buildDepth_ > 0) {
        pendingWake_.push_back(Ref<Component>(&c));
        return;
    }
    if (c.gameObject().activeInHierarchy()) wake(c);
}

void World::wake(Component& c) {
    if (c.destroyRequested()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            behaviours_.push_back(b);
            if (b->hooks_ & kHookUpdate) updaters_.push_back(b);
            if (b->hooks_ & kHookLateUpdate) lateUpdaters_.push_back(b);
            if (b->hooks_ & kHookFixedUpdate) fixedUpdaters_.push_back(b);
            pendingStart_.push_back(Ref<Behaviour>(b));
        }
        c.engineAwake();
    }
    if (c.enabled_ && !c.live_ && !c.destroyRequested() && c.gameObject().activeInHierarchy())
        setLive(c, true);
}

void World::setLive(Component& c, bool live) {
    c.live_ = live;
    if (live)
        c.engineEnable();
    else
        c.engineDisable();
}

void World::endBuild() {
    if (--buildDepth_ > 0) return;
    auto pending = std::move(pendingWake_);
    pendingWake_.clear();
    for (auto& ref : pending)
        if (Component* c = ref.get(); c && c->gameObject().activeInHierarchy()) wake(*c);
}

void World::activationChanged(GameObject& root, bool nowActive) {
    // Collect first: hooks may reparent or create objects while we walk.
    std::vector<Ref<Component>> affected;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o != &root && !o->activeSelf()) continue;  // its subtree keeps its own state
        for (auto& c : o->components_) affected.emplace_back(c.get());
        for (auto it = o->transform().children().rbegin(); it != o->transform().children().rend();
             ++it)
            stack.push_back(&(*it)->gameObject());
    }
    for (auto& ref : affected) {
        Component* c = ref.get();
        if (!c) continue;
        if (nowActive) {
            if (c->awoken_ || buildDepth_ == 0) wake(*c);
        } else {
            if (c->live_) setLive(*c, false);
            if (auto* b = dynamic_cast<Behaviour*>(c)) stopRoutines(*b);
        }
    }
}

void World::componentEnabledChanged(Component& c) {
    if (!c.awoken_) return;
    if (c.enabled_ && !c.live_ && c.gameObject().activeInHierarchy() && !c.destroyRequested())
        setLive(c, true);
    else if (!c.enabled_ && c.live_)
        setLive(c, false);
}

void World::runStarts() {
    if (pendingStart_.empty()) return;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Behaviour* b = ref.get();
        if (!b || b->destroyRequested() || b->started_) continue;
        if (!b->live_) {
            pendingStart_.push_back(ref);  // starts when it is first enabled and active
            continue;
        }
        b->started_ = true;
        b->start();
    }
}

// [Destruction] -------------------------------------------------------------------------

void World::destroyNow(GameObject& root) {
    std::vector<GameObject*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->gameObject());
    for (GameObject* o : subtree) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_) c->destroyRequested_ = true;
    }
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (c->live_) setLive(*c, false);
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (c->awoken_) c->engineDestroy();
    if (Transform* p = root.transform().parent()) std::erase(p->children_, &root.transform());
    root.transform().parent_ = nullptr;
    destroyedThisFrame_ = true;
}

void World::destroyComponentNow(Component& c) {
    c.destroyRequested_ = true;
    if (c.live_) setLive(c, false);
    if (c.awoken_) c.engineDestroy();
    destroyedThisFrame_ = true;
}

void World::flushDestroyed() {
    for (auto& d : delayedDestroy_)
        if (d.target && *d.target && d.due <= time_.time + kTimeEpsilon) {
            destroy(*d.target);
            d.target.reset();
        }
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.target || !*d.target; });

    // Hooks of the dying may destroy more; a bounded number of rounds settles it.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& token : queue) {
            Object* o = token ? *token : nullptr;
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                destroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                destroyComponentNow(*c);
        }
    }
    if (destroyedThisFrame_) sweep();
}

void World::sweep() {
    destroyedThisFrame_ = false;
    auto gone = [](Behaviour* b) { return b->destroyRequested() && !b->live_; };
    for (auto* list : {&behaviours_, &updaters_, &lateUpdaters_, &fixedUpdaters_})
        std::erase_if(*list, gone);
    // Components go one by one only through destroy(); the rest go with their objects.
    for (const Ref<GameObject>& ref : componentsGoFrom_)
        if (GameObject* o = ref.get(); o && !o->destroyRequested_)
            std::erase_if(o->components_,
                          [](const std::unique_ptr<Component>& c) { return c->destroyRequested_; });
    componentsGoFrom_.clear();
    // Children go before their parents' destructors could look at them.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) {
        if (!o->destroyRequested_) return false;
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
        return true;
    });
}

// [Invocations and routines] ------------------------------------------------------------

void World::addInvocation(Behaviour& b, const std::string& name, double delay, double period) {
    invocations_.push_back({Ref<Behaviour>(&b), name, time_.time + std::max(0.0, delay), period,
                            nextInvocationSeq_++});
}

void World::cancelInvocations(const Behaviour& b, const std::string* name) {
    for (auto& inv : invocations_)
        if (inv.owner.get() == &b && (!name || inv.name == *name)) inv.cancelled = true;
}

bool World::isInvoking(const Behaviour& b, const std::string& name) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
        return !inv.cancelled && inv.owner.get() == &b && inv.name == name;
    });
}

void World::runInvocations() {
    const double now = time_.time + kTimeEpsilon;
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < invocations_.size(); ++i)
        if (!invocations_[i].cancelled && invocations_[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        const auto& x = invocations_[a];
        const auto& y = invocations_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    // Invocations added by the calls wait for the next frame; the vector may grow meanwhile,
    // so entries are reached by index.
    for (std::size_t i : due) {
        for (int fired = 0; fired < 64; ++fired) {
            if (invocations_[i].cancelled || invocations_[i].due > now) break;
            Behaviour* b = invocations_[i].owner.get();
            if (!b || b->destroyRequested()) {
                invocations_[i].cancelled = true;
                break;
            }
            const std::string name = invocations_[i].name;
            if (invocations_[i].period < 0)
                invocations_[i].cancelled = true;
            else
                invocations_[i].due += std::max(invocations_[i].period, 1e-4);
            if (!b->call(name)) Log::line("invoke: ", b->typeName(), " has no operation ", name);
        }
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled || !inv.owner; });
}

void World::addRoutine(Behaviour& b, Routine routine) {
    if (!routine.valid()) return;
    if (b.destroyRequested() || !b.gameObject().activeInHierarchy()) {
        Log::line("routine not started: ", b.typeName(), " on \"", b.gameObject().name,
                  "\" is inactive");
        return;
    }
    std::string who = std::string(b.typeName()) + " on \"" + b.gameObject().name + "\"";
    Routine::Handle h = routine.release();
    routines_.push_back({Ref<Behaviour>(&b), h, std::move(who)});
    stepRoutine(routines_.size() - 1);
}

void World::stepRoutine(std::size_t index) {
    Routine r(routines_[index].handle);
    const std::string who = routines_[index].who;
    running_.push_back(routines_[index].handle);
    const bool goesOn = r.step(who);
    running_.pop_back();
    Routine::Handle h = r.release();
    // The vector may have grown while the routine ran.
    RunningRoutine& entry = routines_[index];
    if (!goesOn || entry.stopRequested) {
        h.destroy();
        entry.handle = nullptr;
    }
}

void World::stopRoutines(const Behaviour& b) {
    for (auto& r : routines_) {
        if (!r.handle || r.owner.get() != &b) continue;
        // A routine that stops itself finishes its current step first.
        if (std::find(running_.begin(), running_.end(), r.handle) != running_.end()) {
            r.stopRequested = true;
            continue;
        }
        r.handle.destroy();
        r.handle = nullptr;
    }
}

void World::runRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle) continue;
        Behaviour* b = routines_[i].owner.get();
        if (!b || b->destroyRequested() || !b->gameObject().activeInHierarchy()) {
            routines_[i].handle.destroy();
            routines_[i].handle = nullptr;
            continue;
        }
        stepRoutine(i);
    }
    if (running_.empty())
        std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

// [Scenes] ------------------------------------------------------------------------------

void World::loadScene(std::string_view name) {
    const auto* entry = scenes_.findOrFallback(name);
    if (!entry) return;
    pendingScene_ = entry->name;
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene = std::string(name);
    if (asyncLoad_) {
        // One build at a time: a second one would mix its objects with the first's.
        Log::line("scene \"", name, "\" not loaded: \"", asyncLoad_->scene, "\" is still loading");
        return load;  // never progresses
    }
    const auto* entry = scenes_.findOrFallback(name);
    if (!entry) return load;  // never progresses, like a load that cannot find its scene
    load->scene = entry->name;
    load->stepCount = static_cast<int>(entry->steps.size());
    asyncLoad_ = load;
    staged_ = {};
    return load;
}

bool World::loadSceneNow(std::string_view name) {
    // Inside a frame the scene would be torn down under the loops walking it.
    TILTRIDE_ASSERT(
        !stepping_,
        "World::loadSceneNow inside the world's step (loadScene waits for the frame's end)");
    const auto* entry = scenes_.find(name);
    if (!entry) {
        Log::line("scene \"", name, "\" is not registered");
        return false;
    }
    pendingScene_ = entry->name;
    switchScene();
    return true;
}

void World::clearScene(const std::vector<Ref<GameObject>>& keep) {
    auto kept = [&keep](const GameObject* o) {
        return std::any_of(keep.begin(), keep.end(),
                           [o](const Ref<GameObject>& k) { return k.get() == o; });
    };
    // By index: the hooks of the dying may create objects.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* o = objects_[i].get();
            !o->transform().parent() && !o->persistent() && !o->destroyRequested_ && !kept(o))
            destroyNow(*o);
    destroyQueue_.clear();
    delayedDestroy_.clear();
    sweep();
}

void World::buildNextStep() {
    SceneLoad& load = *asyncLoad_;
    const auto* entry = scenes_.find(load.scene);
    // The new scene's objects wait unseen and asleep until the whole scene is there: the
    // current one (the loading screen) keeps the screen meanwhile. While a step runs, the parts
    // built before it are back as they were, and the searches see the new scene only.
    if (load.framesRead == 0) {
        staged_.random = random_;
        if (sceneSeed_) staged_.random->setSeed(*sceneSeed_);
        sceneSeed_.reset();
    }
    ++buildDepth_;  // nothing wakes: the staged parts stay asleep while they are shown
    for (std::size_t i = 0; i < staged_.roots.size(); ++i)
        if (GameObject* o = staged_.roots[i].get(); o && staged_.wasActive[i]) o->setActive(true);
    std::swap(random_, *staged_.random);
    buildingStep_ = true;
    entry->steps[static_cast<std::size_t>(load.framesRead)](*this);
    buildingStep_ = false;
    std::swap(random_, *staged_.random);
    // A step may have parented earlier roots or made new ones: take the roots afresh.
    staged_.roots.clear();
    staged_.wasActive.clear();
    for (auto& owned : objects_) {
        GameObject* o = owned.get();
        if (!o->staged_ || o->transform().parent() || o->destroyRequested_) continue;
        staged_.roots.emplace_back(o);
        staged_.wasActive.push_back(o->activeSelf());
        o->setActive(false);
    }
    for (auto& c : pendingWake_) staged_.wake.push_back(c);
    pendingWake_.clear();
    --buildDepth_;
    ++load.framesRead;
    load.progress = 0.9f * static_cast<float>(load.framesRead) /
                    static_cast<float>(std::max(1, load.stepCount));
}

void World::activateStaged() {
    const auto* entry = scenes_.find(asyncLoad_->scene);
    Staged staged = std::move(staged_);
    staged_ = {};
    clearScene(staged.roots);
    for (auto& o : objects_) o->staged_ = false;
    if (staged.random) random_ = *staged.random;  // the scene draws on from where it built
    sceneName_ = entry->name;
    sceneIndex_ = entry->buildIndex;
    {
        BuildScope build(*this);
        for (std::size_t i = 0; i < staged.roots.size(); ++i)
            if (GameObject* o = staged.roots[i].get(); o && staged.wasActive[i]) o->setActive(true);
        for (auto& c : staged.wake) pendingWake_.push_back(c);
    }
    asyncLoad_->progress = 1.0f;
    asyncLoad_->isDone = true;
    asyncLoad_.reset();
}

void World::switchScene() {
    if (pendingScene_.empty()) {
        if (!asyncLoad_) return;
        SceneLoad& load = *asyncLoad_;
        if (load.framesRead < load.stepCount)
            buildNextStep();
        else if (load.allowSceneActivation)
            activateStaged();
        return;
    }
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    const auto* entry = scenes_.find(name);
    // A direct load wins over a build in progress, whose parts go with the old scene.
    clearScene();
    staged_ = {};
    const bool wasLoading = asyncLoad_ != nullptr;
    asyncLoad_.reset();
    if (sceneSeed_) random_.setSeed(*sceneSeed_);
    sceneSeed_.reset();
    sceneName_ = entry->name;
    sceneIndex_ = entry->buildIndex;
    {
        BuildScope build(*this);
        for (const auto& step : entry->steps) step(*this);
    }
    if (wasLoading) Log::line("scene \"", name, "\" loaded directly over an asynchronous load");
}

// [Services] ----------------------------------------------------------------------------

void World::setPrefs(std::unique_ptr<PlayerPrefs> prefs) {
    prefs_ = std::move(prefs);
}

void World::setTimeScale(float s) {
    layers_->setBaseTimeScale(s);
}

void World::addDumpSection(std::string name, DumpSection section) {
    for (auto& s : dumpSections_->list)
        if (s.first == name) {
            s.second = std::move(section);
            return;
        }
    dumpSections_->list.emplace_back(std::move(name), std::move(section));
}

nlohmann::ordered_json World::dump() const {
    nlohmann::ordered_json out;
    out["frame"] = time_.frameCount;
    out["time"] = time_.time;
    out["unscaledTime"] = time_.unscaledTime;
    out["timeScale"] = time_.timeScale;
    out["scene"] = sceneName_;
    // Only while something holds the clock or owns the input, so that a frame with neither
    // dumps as it always has.
    if (const auto holders = layers_->holders(); !holders.empty()) out["layers"] = holders;
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    // The store's keys are unique and in order already; an ordered object looks a key up by
    // walking its entries, so adding them one by one through it would take quadratic time.
    auto& entries = static_cast<std::vector<std::pair<const std::string, nlohmann::ordered_json>>&>(
        prefs.get_ref<nlohmann::ordered_json::object_t&>());
    entries.reserve(prefs_->all().size());
    for (const auto& [key, value] : prefs_->all()) {
        nlohmann::ordered_json v;
        if (auto* i = std::get_if<std::int32_t>(&value))
            v = {{"kind", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            v = {{"kind", "float"}, {"value", *f}};
        else
            v = {{"kind", "text"}, {"value", std::get<std::string>(value)}};
        entries.emplace_back(key, std::move(v));
    }
    out["prefs"] = std::move(prefs);
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (auto& o : objects_) {
        if (o->destroyRequested()) continue;
        const glm::vec3 p = o->transform().position();
        nlohmann::ordered_json entry = {{"name", o->name},
                                        {"tag", o->tag},
                                        {"active", o->activeInHierarchy()},
                                        {"position", {p.x, p.y, p.z}}};
        // A camera's view, so that tools can work out what is on the screen.
        if (const auto* camera = o->getComponent<Camera>()) {
            const glm::vec3 r = o->transform().eulerAngles();
            entry["fieldOfView"] = camera->fieldOfView;
            entry["rotation"] = {r.x, r.y, r.z};
        }
        objects.push_back(std::move(entry));
    }
    out["objects"] = objects;
    for (auto& [name, section] : dumpSections_->list) out[name] = section();
    return out;
}

// [Frame] -------------------------------------------------------------------------------

void World::step(float dt) {
    // Every loop below walks lists that a nested step of the same world would change under it.
    TILTRIDE_ASSERT(!stepping_, "World::step called from inside the same world's step");
    TILTRIDE_ASSERT(dt >= 0, "World::step with a negative or NaN time step");
    // Put back on every way out, a throwing assertion handler's (tests) included.
    struct Restore {
        World*& current;
        World* outer;
        bool& stepping;
        ~Restore() {
            current = outer;
            stepping = false;
        }
    } restore{current_, current_, stepping_};
    current_ = this;
    stepping_ = true;
    if (keepPoses_) rememberPoses();

    // 1. Time: game time follows the scale; unscaled time is what the clock (or the step) says.
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;

    // 2. Behaviours that became live since the last frame start before anything else of theirs,
    //    and before this frame's input: a press or a scripted call in the first frame of a scene
    //    reaches behaviours that have set themselves up, and start cannot undo it.
    runStarts();

    // 3. Input: the source writes this frame's edges, then screen elements see the pointer.
    input_->beginFrame();
    if (inputSource_) inputSource_->poll(*this);
    ui_->update();

    // 4. Fixed physics steps through the accumulator; contacts are delivered inside each
    //    physics step, after detection.
    fixedAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    for (int steps = 0; fixedAccumulator_ + 1e-6 >= time_.fixedDeltaTime; ++steps) {
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        for (std::size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i)
            if (Behaviour* b = fixedUpdaters_[i]; b->live_ && b->started_ && !b->destroyRequested())
                b->fixedUpdate();
        physics_->step(time_.fixedDeltaTime);
        fixedAccumulator_ -= time_.fixedDeltaTime;
    }
    time_.deltaTime = frameDelta;

    // 5. Update, then late update. Behaviours added meanwhile wait for the next frame.
    for (std::size_t i = 0, n = updaters_.size(); i < n; ++i)
        if (Behaviour* b = updaters_[i]; b->live_ && b->started_ && !b->destroyRequested())
            b->update();
    for (std::size_t i = 0, n = lateUpdaters_.size(); i < n; ++i)
        if (Behaviour* b = lateUpdaters_[i]; b->live_ && b->started_ && !b->destroyRequested())
            b->lateUpdate();

    // 6. Timed invocations, routines, tweens, then sound.
    runInvocations();
    runRoutines();
    tweens_->update();
    audio_->update(dt);

    // 7. Visibility (headless too), then drawing.
    cameras_->updateVisibility();
    if (renderer_) renderer_->render(*this);

    // 8. Deferred destruction last, then the pending scene change, then the frame's writes.
    flushDestroyed();
    switchScene();
    prefs_->commit();
    ++time_.frameCount;
}

void World::rememberPoses() {
    for (auto& o : objects_) {
        Transform& t = o->transform();
        t.previousPosition_ = t.localPosition;
        t.previousRotation_ = t.localRotation;
        t.previousScale_ = t.localScale;
        t.previousFrame_ = time_.frameCount;
    }
}

void World::renderBetweenSteps(FrameRenderer& r, float alpha) {
    TILTRIDE_ASSERT(!stepping_, "World::renderBetweenSteps inside the world's step");
    alpha = std::clamp(std::isfinite(alpha) ? alpha : 1.0f, 0.0f, 1.0f);
    blended_.clear();
    if (keepPoses_ && alpha < 1.0f) {
        const std::int64_t last = time_.frameCount - 1;
        for (auto& o : objects_) {
            if (o->destroyRequested()) continue;
            Transform& t = o->transform();
            if (t.previousFrame_ != last) continue;
            if (t.previousPosition_ == t.localPosition && t.previousRotation_ == t.localRotation &&
                t.previousScale_ == t.localScale)
                continue;
            const glm::vec3 moved = t.localPosition - t.previousPosition_;
            if (glm::dot(moved, moved) > kLongestBlendedMove * kLongestBlendedMove) continue;
            glm::quat from = t.previousRotation_;
            float cosine = glm::dot(from, t.localRotation);
            if (cosine < 0.0f) {  // the short way round
                from = -from;
                cosine = -cosine;
            }
            if (cosine < kWidestBlendedTurnCos) continue;
            blended_.push_back({&t, t.localPosition, t.localRotation, t.localScale});
            t.localPosition = glm::mix(t.previousPosition_, t.localPosition, alpha);
            t.localRotation = glm::normalize(glm::slerp(from, t.localRotation, alpha));
            t.localScale = glm::mix(t.previousScale_, t.localScale, alpha);
        }
    }
    // Put back on every way out, a throwing assertion handler's (tests) included.
    struct Restore {
        std::vector<Blended>& list;
        ~Restore() {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                it->transform->localPosition = it->position;
                it->transform->localRotation = it->rotation;
                it->transform->localScale = it->scale;
            }
            list.clear();
        }
    } restore{blended_};
    r.render(*this);
}

void World::runFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

void World::advanceSeconds(double seconds, float dt) {
    const double end = time_.unscaledTime + seconds - 1e-7;
    while (time_.unscaledTime < end) step(dt);
}

}  // namespace engine
