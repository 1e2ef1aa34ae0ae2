// Cameras: projections, screen points and ray casts through them, and the visibility of
// renderers, driven through the world's frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/world.h"

using engine::Behaviour;
using engine::BoxCollider;
using engine::Camera;
using engine::GameObject;
using engine::MeshKind;
using engine::MeshRenderer;
using engine::Ray;
using engine::World;

namespace {

constexpr float kStep = 1.0f / 60.0f;

Camera* makeCamera(World& w, const std::string& name, glm::vec3 at, glm::vec3 euler = {}) {
    GameObject* o = w.createObject(name);
    o->transform().localPosition = at;
    o->transform().setLocalEulerAngles(euler);
    return o->addComponent<Camera>();
}

void expectNear(glm::vec3 got, glm::vec3 want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace

// [Projection] --------------------------------------------------------------------------

TEST(Camera, ScreenPointsMapToRaysOfTheView) {
    World w;
    Camera* cam = makeCamera(w, "cam", {0, 0, 0});
    cam->fieldOfView = 90;  // half-height 1 at distance 1; half-width 16/9
    struct Case {
        glm::vec2 screen;
        glm::vec3 direction;
    };
    const Case cases[] = {
        {{640, 360}, {0, 0, 1}},
        {{640, 0}, {0, 1, 1}},             // top edge: up is +y
        {{1280, 360}, {16.0f / 9, 0, 1}},  // right edge: right is +x
        {{0, 720}, {-16.0f / 9, -1, 1}},   // bottom left
    };
    for (const Case& c : cases) {
        const Ray r = cam->screenPointToRay(c.screen);
        expectNear(r.direction, glm::normalize(c.direction), 1e-4f, "perspective");
        EXPECT_NEAR(glm::dot(r.origin, glm::vec3(0, 0, 1)), cam->nearClipPlane,
                    1e-4f);  // on the near plane
    }

    cam->orthographic = true;
    cam->orthographicSize = 5;
    const Ray r = cam->screenPointToRay({0, 0});
    expectNear(r.direction, {0, 0, 1}, 1e-5f, "orthographic direction");
    expectNear(r.origin, {-5 * 16.0f / 9, 5, cam->nearClipPlane}, 1e-3f, "orthographic origin");
}

TEST(Camera, WorldAndScreenPointsRoundTripInEveryKindOfView) {
    struct Case {
        const char* what;
        bool orthographic;
        engine::ViewportRect rect;
        glm::vec3 at, euler;
    };
    const Case cases[] = {
        {"perspective", false, {}, {0, 2, -10}, {10, 0, 0}},
        {"turned", false, {}, {5, 1, 3}, {0, 90, 5}},
        {"right half", false, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {0, -30, 0}},
        {"orthographic", true, {}, {0, 0, -5}, {0, 0, 0}},
        {"orthographic corner", true, {0.1f, 0.6f, 0.3f, 0.4f}, {1, 1, 1}, {20, 40, 0}},
    };
    const glm::vec3 inView[] = {{0, 0, 10}, {3, -2, 20}, {-1, 4, 8}};  // relative to the camera
    for (const Case& c : cases) {
        World w;
        Camera* cam = makeCamera(w, "cam", c.at, c.euler);
        cam->orthographic = c.orthographic;
        cam->rect = c.rect;
        for (const glm::vec3& local : inView) {
            const glm::vec3 p = cam->transform().transformPoint(local);
            const glm::vec3 screen = cam->worldToScreenPoint(p);
            expectNear(cam->screenToWorldPoint(screen), p, 1e-3f, c.what);
            // The point lies on the ray through its screen point, at its depth.
            const Ray ray = cam->screenPointToRay(glm::vec2(screen));
            const glm::vec3 toPoint = p - ray.origin;
            expectNear(glm::normalize(toPoint), ray.direction, 1e-3f, std::string(c.what) + " ray");
            const glm::vec3 forward = cam->transform().forward();
            EXPECT_NEAR(screen.z, glm::dot(p - cam->transform().position(), forward), 1e-3f)
                << c.what;
        }
    }

    // The centre of a viewport in the right half of the screen is three quarters across.
    World w;
    Camera* cam = makeCamera(w, "cam", {0, 0, 0});
    cam->rect = {0.5f, 0, 0.5f, 1};
    const glm::vec3 s = cam->worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 960, 1e-2f);
    EXPECT_NEAR(s.y, 360, 1e-2f);
    EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-5f);
}

TEST(Camera, ScreenRayThroughTheInterfaceCameraFindsThe3DButton) {
    World w;
    // The gameplay camera, and an interface camera drawing only layer 5 in front of it.
    Camera* main = makeCamera(w, "Main Camera", {0, 3, -10});
    main->gameObject().tag = "MainCamera";
    Camera* ui = makeCamera(w, "UICamera", {100, 0, 0});
    ui->orthographic = true;
    ui->orthographicSize = 3.6f;
    ui->depth = 1;
    ui->cullingMask = 1u << 5;
    ui->clearFlags = engine::CameraClearFlags::Depth;
    struct Button {
        const char* name;
        glm::vec3 at;
    };
    const Button buttons[] = {{"pauseIngame", {100 - 5.5f, 3, 5}},
                              {"BrakeButton", {100 + 5, -2.5f, 5}}};
    for (const Button& b : buttons) {
        GameObject* o = w.createObject(b.name);
        o->layer = 5;
        o->transform().localPosition = b.at;
        o->addComponent<BoxCollider>(glm::vec3(1.2f, 0.8f, 0.1f));
        o->addComponent<MeshRenderer>(MeshKind::Quad, nullptr);
    }
    // Something on the way in the gameplay layer, which the control lookup must not see.
    w.createObject("wall")
        ->addComponent<BoxCollider>(glm::vec3(50, 50, 1))
        ->transform()
        .localPosition = {100, 0, 2};
    w.step(kStep);

    EXPECT_EQ(Camera::main(), main);
    EXPECT_EQ(w.cameras().camerasByDepth(), (std::vector<Camera*>{main, ui}));
    for (const Button& b : buttons) {
        const glm::vec2 tap(ui->worldToScreenPoint(b.at));
        EXPECT_GT(tap.x, 0);
        EXPECT_LT(tap.x, 1280);
        auto hit = w.physics().raycast(ui->screenPointToRay(tap), 500, 1u << 5);
        ASSERT_TRUE(hit) << b.name;
        EXPECT_EQ(hit->collider->gameObject().name, b.name);
        EXPECT_NEAR(hit->distance, 5 - 0.05f - ui->nearClipPlane, 1e-3f);
    }
    // The pause control sits near the top left of the 12.8 x 7.2 view: 0.9 units right of its
    // left edge, 0.6 below its top. A tap just beside it finds nothing.
    const glm::vec2 pause(ui->worldToScreenPoint(buttons[0].at));
    EXPECT_NEAR(pause.x, 0.9f / 12.8f * 1280, 0.1f);
    EXPECT_NEAR(pause.y, 0.6f / 7.2f * 720, 0.1f);
    EXPECT_FALSE(w.physics().raycast(ui->screenPointToRay(pause + glm::vec2(80, 0)), 500, 1u << 5));
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    World w;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = makeCamera(w, "other", {});
    Camera* a = makeCamera(w, "a", {});
    Camera* b = makeCamera(w, "b", {});
    a->gameObject().tag = "MainCamera";
    b->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), a);
    a->setEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(w.cameras().cameras(), (std::vector<Camera*>{other}));
}

TEST(Camera, OutOfRangeSceneValuesStillGiveAUsableView) {
    World w;
    Camera* cam = makeCamera(w, "cam", {});
    cam->nearClipPlane = 0;
    cam->farClipPlane = -5;
    cam->fieldOfView = 400;
    const glm::mat4 p = cam->projectionMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(p[i][j]));
    cam->rect = {2, 2, 1, 1};  // wholly off the screen: sees nothing
    EXPECT_FALSE(cam->sees({{0, 0, 1}, {1, 1, 1}}));
    cam->rect = {-0.5f, 0, 1, 1};  // clamped to the left half
    EXPECT_NEAR(cam->pixelRectFraction().width, 0.5f, 1e-6f);
}

// [Visibility] --------------------------------------------------------------------------

namespace {

class InvisibleCounter : public Behaviour {
public:
    TILT_TYPE(InvisibleCounter)
    explicit InvisibleCounter(int* total = nullptr) : total_(total) {}
    void onBecameInvisible() override {
        ++count;
        if (total_) ++*total_;
    }
    int count = 0;

private:
    int* total_;
};

struct Scene {
    World w;
    Camera* cam = makeCamera(w, "cam", {0, 0, 0});  // looks along +z, 60 degrees, 0.3 to 1000
    GameObject* car = nullptr;
    MeshRenderer* renderer = nullptr;
    InvisibleCounter* counter = nullptr;
    int heard = 0;  // outlives the car

    Scene() {
        car = w.createObject("car");
        car->transform().localPosition = {0, 0, 10};
        renderer = car->addComponent<MeshRenderer>();
        counter = car->addComponent<InvisibleCounter>(&heard);
    }
    void moveTo(glm::vec3 p) {
        car->transform().localPosition = p;
        w.step(kStep);
    }
};

}  // namespace

TEST(Visibility, LeavingTheViewRaisesBecameInvisibleOnce) {
    Scene s;
    s.w.step(kStep);
    EXPECT_TRUE(s.renderer->isVisible());
    const struct {
        glm::vec3 to;
        bool visible;
        int count;
    } path[] = {
        {{0, 0, 50}, true, 0},
        {{0, 0, -10}, false, 1},  // behind the camera
        {{0, 0, -20}, false, 1},
        {{0, 0, 999}, true, 1},  // back, near the far plane
        {{0, 0, 1002}, false, 2},
        {{0, 0, 5}, true, 2},  // beyond it
        {{20, 0, 5}, false, 3},
        {{5.3f, 0, 5}, true, 3},     // off the side, then straddling the edge
        {{0, 0, -0.25f}, false, 4},  // wholly short of the near plane
    };
    for (const auto& step : path) {
        s.moveTo(step.to);
        EXPECT_EQ(s.renderer->isVisible(), step.visible) << step.to.x << "," << step.to.z;
        EXPECT_EQ(s.counter->count, step.count) << step.to.x << "," << step.to.z;
    }
    s.w.runFrames(10);
    EXPECT_EQ(s.counter->count, 4);
}

TEST(Visibility, AnyCameraThatDrawsTheLayerKeepsTheObjectVisible) {
    Scene s;
    Camera* back = makeCamera(s.w, "back", {0, 0, 0}, {0, 180, 0});
    s.moveTo({0, 0, -10});  // seen by the camera looking back
    EXPECT_TRUE(s.renderer->isVisible());
    EXPECT_EQ(s.counter->count, 0);
    back->cullingMask = ~(1u << 3);
    s.car->layer = 3;
    s.w.step(kStep);
    EXPECT_FALSE(s.renderer->isVisible());
    EXPECT_EQ(s.counter->count, 1);
    back->cullingMask = engine::kAllLayers;
    s.w.step(kStep);
    back->setEnabled(false);
    s.w.step(kStep);
    EXPECT_EQ(s.counter->count, 2);
}

TEST(Visibility, HowTheObjectGoesDecidesWhetherItHears) {
    enum class Way { DisableRenderer, DisableCamera, Deactivate, Destroy };
    const struct {
        Way way;
        int count;
    } cases[] = {{Way::DisableRenderer, 1},
                 {Way::DisableCamera, 1},
                 {Way::Deactivate, 0},
                 {Way::Destroy, 0}};
    for (const auto& c : cases) {
        Scene s;
        s.w.step(kStep);
        switch (c.way) {
            case Way::DisableRenderer:
                s.renderer->setEnabled(false);
                break;
            case Way::DisableCamera:
                s.cam->setEnabled(false);
                break;
            case Way::Deactivate:
                s.car->setActive(false);
                break;
            case Way::Destroy:  // out of view in the frame of its destruction
                s.car->transform().localPosition = {0, 0, -10};
                s.w.destroy(s.car);
                break;
        }
        s.w.runFrames(3);
        EXPECT_EQ(s.heard, c.count) << static_cast<int>(c.way);
        if (c.way == Way::Destroy) continue;
        EXPECT_FALSE(s.renderer->isVisible()) << static_cast<int>(c.way);
    }
}

TEST(Visibility, AnObjectIsVisibleWhileAnyOfItsOwnRenderersIs) {
    Scene s;
    // A 10x10 ground plane on the same object reaches into view after the box has left it.
    auto* ground = s.car->addComponent<MeshRenderer>(MeshKind::Plane, nullptr);
    GameObject* wheel = s.w.createObject("wheel", &s.car->transform());
    wheel->addComponent<MeshRenderer>();
    auto* wheelCounter = wheel->addComponent<InvisibleCounter>();
    s.w.step(kStep);
    s.moveTo({0, 0, -3});
    EXPECT_FALSE(s.renderer->isVisible());
    EXPECT_TRUE(ground->isVisible());
    EXPECT_EQ(s.counter->count, 0);
    EXPECT_EQ(wheelCounter->count, 1);  // the child is an object of its own
    s.moveTo({0, 0, -30});
    EXPECT_EQ(s.counter->count, 1);
}

// A truck beside the camera, front level with it: its origin and the small box there are
// behind, its long body is still in view. It goes out of view only when no part shows, with
// or without a renderer of its own and however deep the part.
TEST(Visibility, AnObjectStaysInViewWhileAnyPartOfItIs) {
    for (const bool ownRenderer : {true, false}) {
        World w;
        makeCamera(w, "cam", {0, 0, 0});
        GameObject* truck = w.createObject("truck");
        if (ownRenderer) truck->addComponent<MeshRenderer>();
        auto* counter = truck->addComponent<InvisibleCounter>();
        GameObject* frame = w.createObject("frame", &truck->transform());
        GameObject* body = w.createObject("body", &frame->transform());
        body->transform().localPosition = {0, 0, 6};
        body->transform().localScale = {1, 1, 10};  // z 1 to 11 from the origin
        auto* bodyRenderer = body->addComponent<MeshRenderer>();
        w.step(kStep);
        const struct {
            glm::vec3 at;
            bool bodyVisible;
            int heard;
        } path[] = {
            {{3, 0, -3}, true, 0},    // origin behind the camera, body from -2 to 8
            {{3, 0, -8}, true, 0},    // only the body's front is past the camera
            {{3, 0, -20}, false, 1},  // wholly behind
            {{3, 0, 10}, true, 1},   {{3, 0, -20}, false, 2},
        };
        for (const auto& p : path) {
            truck->transform().localPosition = p.at;
            w.step(kStep);
            EXPECT_EQ(bodyRenderer->isVisible(), p.bodyVisible) << ownRenderer << " z " << p.at.z;
            EXPECT_EQ(counter->count, p.heard) << ownRenderer << " z " << p.at.z;
        }
    }
}

TEST(Visibility, WithoutCamerasNothingIsVisibleAndNothingIsRaised) {
    World w;
    GameObject* o = w.createObject("thing");
    auto* r = o->addComponent<MeshRenderer>();
    auto* counter = o->addComponent<InvisibleCounter>();
    w.runFrames(5);
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(counter->count, 0);
}

namespace {

// Leaves view and, on hearing it, spawns a replacement and destroys itself, as a thrown
// projectile does.
class Respawner : public Behaviour {
public:
    TILT_TYPE(Respawner)
    explicit Respawner(int* spawned) : spawned_(spawned) {}
    void onBecameInvisible() override {
        ++*spawned_;
        GameObject* copy = world().createObject("copy");
        copy->transform().localPosition = {0, 0, 10};
        copy->addComponent<MeshRenderer>();
        world().destroy(&gameObject());
    }

private:
    int* spawned_;
};

}  // namespace

TEST(Visibility, HandlersMayCreateAndDestroyObjects) {
    World w;
    makeCamera(w, "cam", {});
    int spawned = 0;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = w.createObject("ball");
        o->transform().localPosition = {static_cast<float>(i), 0, 10};
        o->addComponent<MeshRenderer>();
        o->addComponent<Respawner>(&spawned);
    }
    w.step(kStep);
    for (auto& o : w.objects())
        if (o->name == "ball") o->transform().localPosition.z = -10;
    w.runFrames(3);
    EXPECT_EQ(spawned, 3);
    EXPECT_EQ(w.find("ball"), nullptr);
    EXPECT_EQ(w.findObjectsOfType<MeshRenderer>().size(), 3u);
    for (MeshRenderer* r : w.findObjectsOfType<MeshRenderer>()) EXPECT_TRUE(r->isVisible());
}

namespace {

// Hears through the class it derives from, without an override of its own.
class InheritedCounter : public InvisibleCounter {
public:
    TILT_TYPE(InheritedCounter)
    using InvisibleCounter::InvisibleCounter;
};

// Writes its object's name to a shared list when it hears.
class NameLogger : public Behaviour {
public:
    TILT_TYPE(NameLogger)
    explicit NameLogger(std::vector<std::string>* log) : log_(log) {}
    void onBecameInvisible() override { log_->push_back(gameObject().name); }

private:
    std::vector<std::string>* log_;
};

}  // namespace

// Only objects with a handler are followed from pass to pass: one whose handler comes from a
// base class, and objects that get theirs after some frames (the later one first), hear as
// objects that had theirs from the start, in the order the objects were made.
TEST(Visibility, HandlersAddedLaterOrInheritedAreHeard) {
    World w;
    makeCamera(w, "cam", {});
    GameObject* first = w.createObject("first");
    GameObject* second = w.createObject("second");
    GameObject* heir = w.createObject("heir");
    for (GameObject* o : {first, second, heir}) {
        o->transform().localPosition = {0, 0, 10};
        o->addComponent<MeshRenderer>();
    }
    auto* inherited = heir->addComponent<InheritedCounter>();
    w.runFrames(2);
    std::vector<std::string> heard;
    second->addComponent<NameLogger>(&heard);
    w.step(kStep);
    first->addComponent<NameLogger>(&heard);
    w.step(kStep);
    for (GameObject* o : {first, second, heir}) o->transform().localPosition.z = -10;
    w.runFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(inherited->count, 1);
}

// The flags of renderers that no handler follows, read after frames of every kind: moved in
// and out of view, disabled, deactivated and back, and one added since the last pass.
TEST(Visibility, RenderersNobodyFollowsStillReportWhatTheCamerasSee) {
    World w;
    makeCamera(w, "cam", {});
    GameObject* o = w.createObject("plain");
    o->transform().localPosition = {0, 0, 10};
    auto* r = o->addComponent<MeshRenderer>();
    GameObject* child = w.createObject("child", &o->transform());
    auto* childRenderer = child->addComponent<MeshRenderer>();
    enum class Change { None, Behind, Back, DisableRenderer, EnableRenderer, Deactivate, Activate };
    const struct {
        Change change;
        bool visible;
    } frames[] = {
        {Change::None, true},           {Change::Behind, false},
        {Change::Back, true},           {Change::DisableRenderer, false},
        {Change::EnableRenderer, true}, {Change::Deactivate, false},
        {Change::Activate, true},
    };
    for (const auto& f : frames) {
        switch (f.change) {
            case Change::None:
                break;
            case Change::Behind:
                o->transform().localPosition.z = -10;
                break;
            case Change::Back:
                o->transform().localPosition.z = 10;
                break;
            case Change::DisableRenderer:
                r->setEnabled(false);
                childRenderer->setEnabled(false);
                break;
            case Change::EnableRenderer:
                r->setEnabled(true);
                childRenderer->setEnabled(true);
                break;
            case Change::Deactivate:
                o->setActive(false);
                break;
            case Change::Activate:
                o->setActive(true);
                break;
        }
        w.step(kStep);
        EXPECT_EQ(r->isVisible(), f.visible) << static_cast<int>(f.change);
        EXPECT_EQ(childRenderer->isVisible(), f.visible) << static_cast<int>(f.change);
        EXPECT_EQ(r->isVisible(), f.visible) << static_cast<int>(f.change);  // read twice
    }
    auto* late = o->addComponent<MeshRenderer>();
    EXPECT_FALSE(late->isVisible());  // no pass has seen it yet
    w.step(kStep);
    EXPECT_TRUE(late->isVisible());
}
