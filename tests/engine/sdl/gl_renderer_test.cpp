// What the GL renderer draws, read back from the frame it just drew: cameras in depth order in
// their viewports and with their layers, materials (emission, texture offsets, transparency,
// fog), world text, and screen elements (fills, group opacity, text) laid out on the reference
// screen whatever the window's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/rect_transform.h"
#include "engine/render_settings.h"
#include "engine/screen_text.h"
#include "engine/sdl/window_stack.h"
#include "engine/static_batch_root.h"
#include "engine/sdl/xvfb_child.h"
#include "engine/text_mesh.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace {

using engine::Camera;
using engine::CameraClearFlags;
using engine::GameObject;
using engine::MeshKind;
using testing_support::WindowStack;

struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The frame just drawn, as window pixels from the top left.
struct Frame {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // How many pixels of a window region are brighter than `level`.
    int brightIn(int x0, int y0, int x1, int y1, int level = 200) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = at(x, y);
                if ((c.r + c.g + c.b) / 3 > level) ++n;
            }
        return n;
    }
};

Frame draw(WindowStack& s) {
    s.world->step(1.0f / 60.0f);
    Frame f;
    EXPECT_TRUE(s.renderer->readPixels(f.rgba, f.width, f.height));
    s.window->present();
    return f;
}

bool near(Rgb c, Rgb want) {
    constexpr int tolerance = 12;
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

Camera* solidCamera(WindowStack& s, const char* name, glm::vec4 colour, float depth) {
    GameObject* o = s.world->createObject(name);
    auto* c = o->addComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = colour;
    c->depth = depth;
    return c;
}

engine::MeshRenderer* unlitBox(WindowStack& s, glm::vec4 colour, glm::vec3 at, float size) {
    GameObject* o = s.world->createObject("box");
    o->transform().localPosition = at;
    o->transform().localScale = glm::vec3(size);
    engine::MaterialPtr m = engine::makeMaterial(colour);
    m->unlit = true;
    return o->addComponent<engine::MeshRenderer>(MeshKind::Box, m);
}

engine::Image* fullScreenImage(WindowStack& s, glm::vec4 colour) {
    GameObject* o = s.world->createObject("image");
    o->addComponent<engine::RectTransform>()->stretch();
    auto* image = o->addComponent<engine::Image>();
    image->color = colour;
    return image;
}

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};
constexpr glm::vec4 kRedC{1, 0, 0, 1}, kBlueC{0, 0, 1, 1}, kBlackC{0, 0, 0, 1};

}  // namespace

XVFB_TEST(GlRenderer, CamerasDrawInDepthOrderInTheirViewports) {
    WindowStack s;
    ASSERT_TRUE(s.open(1280, 720));
    Camera* main = solidCamera(s, "main", kRedC, 0);
    Camera* side = solidCamera(s, "side", kBlueC, 1);
    side->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half

    Frame f = draw(s);
    EXPECT_PRED2(near, f.at(320, 360), kRed);
    EXPECT_PRED2(near, f.at(960, 360), kBlue);
    EXPECT_EQ(s.renderer->stats().cameras, 2);

    side->depth = -1;  // now drawn first, and the main camera covers it
    f = draw(s);
    EXPECT_PRED2(near, f.at(960, 360), kRed);

    side->depth = 1;
    side->rect = {0.0f, 0.0f, 0.25f, 0.25f};  // the lower left corner
    f = draw(s);
    EXPECT_PRED2(near, f.at(100, 700), kBlue);
    EXPECT_PRED2(near, f.at(100, 400), kRed);

    main->setEnabled(false);  // a disabled camera draws nothing
    f = draw(s);
    EXPECT_PRED2(near, f.at(100, 700), kBlue);
    EXPECT_FALSE(near(f.at(640, 300), kRed)) << f.at(640, 300);
    EXPECT_EQ(s.renderer->stats().cameras, 1);
}

XVFB_TEST(GlRenderer, AViewHostedByAScreenElementDrawsInItsPlaceAmongThem) {
    WindowStack s;
    ASSERT_TRUE(s.open(1280, 720));
    solidCamera(s, "main", kBlackC, 0);
    fullScreenImage(s, kRedC);  // below the hosted view
    GameObject* host = s.world->createObject("host");
    auto* rect = host->addComponent<engine::RectTransform>();
    rect->setAnchor({0.75f, 0.5f});
    rect->size = {640.0f, 720.0f};
    Camera* view = solidCamera(s, "view", kBlueC, -5);  // its depth no longer orders it
    view->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    view->screenHost = host;
    GameObject* above = s.world->createObject("above");
    auto* aboveRect = above->addComponent<engine::RectTransform>();
    aboveRect->setAnchor({0.75f, 0.5f});
    aboveRect->size = {100.0f, 100.0f};
    above->addComponent<engine::Image>()->color = {1, 1, 1, 1};

    Frame f = draw(s);
    EXPECT_PRED2(near, f.at(320, 360), kRed);
    EXPECT_PRED2(near, f.at(800, 100), kBlue);
    EXPECT_PRED2(near, f.at(960, 360), kWhite);
    EXPECT_EQ(s.renderer->stats().cameras, 2);

    view->screenHost = nullptr;  // without a host the view goes back under every element
    f = draw(s);
    EXPECT_PRED2(near, f.at(800, 100), kRed);
}

XVFB_TEST(GlRenderer, CamerasShowOnlyTheLayersInTheirMask) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    // Two cameras side by side at the same place: each shows the box in its own centre.
    Camera* left = solidCamera(s, "left", kBlackC, 0);
    left->rect = {0.0f, 0.0f, 0.5f, 1.0f};
    Camera* right = solidCamera(s, "right", kBlackC, 1);
    right->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    engine::MeshRenderer* box = unlitBox(s, {1, 1, 1, 1}, {0, 0, 5}, 2.0f);
    box->gameObject().layer = 3;

    Frame f = draw(s);
    EXPECT_PRED2(near, f.at(160, 180), kWhite);
    EXPECT_PRED2(near, f.at(480, 180), kWhite);
    right->cullingMask = ~(1u << 3);
    f = draw(s);
    EXPECT_PRED2(near, f.at(160, 180), kWhite);
    EXPECT_PRED2(near, f.at(480, 180), kBlack);
    left->cullingMask = 1u << 3;
    right->cullingMask = 1u << 4;
    f = draw(s);
    EXPECT_PRED2(near, f.at(160, 180), kWhite);
    EXPECT_PRED2(near, f.at(480, 180), kBlack);
    box->gameObject().setActive(false);
    EXPECT_PRED2(near, draw(s).at(160, 180), kBlack);
}

// A camera that clears only depth draws over the one before it: its meshes show wherever they
// are, even behind what the first camera drew there, and the rest of the picture stays as it
// was, whether it has one mesh, several apart or none.
XVFB_TEST(GlRenderer, ADepthOnlyCameraDrawsItsMeshesOverTheViewBeforeIt) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    Camera* world = solidCamera(s, "world", kBlackC, 0);
    world->cullingMask = ~(1u << 8);
    unlitBox(s, kRedC, {0, 0, 5}, 8.0f);  // a wall that fills the view
    GameObject* o = s.world->createObject("overlay");
    auto* overlay = o->addComponent<Camera>();
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->depth = 1;
    overlay->cullingMask = 1u << 8;
    // Farther off than the wall: the world's depth would hide them.
    engine::MeshRenderer* left = unlitBox(s, kBlueC, {-3, 0, 20}, 4.0f);
    engine::MeshRenderer* right = unlitBox(s, kBlueC, {4, 1, 20}, 2.0f);
    left->gameObject().layer = right->gameObject().layer = 8;
    // Where the boxes' faces fall on the 640x360 view (60 degrees of field of view).
    const float pixels = 180.0f / std::tan(glm::radians(30.0f));
    auto column = [&](float x, float z) { return static_cast<int>(320.0f + x / z * pixels); };
    auto row = [&](float y, float z) { return static_cast<int>(180.0f - y / z * pixels); };

    Frame f = draw(s);
    EXPECT_PRED2(near, f.at(column(-3, 18), 180), kBlue);
    // Just inside the nearer face's edges.
    EXPECT_PRED2(near, f.at(column(-5, 18) + 2, 180), kBlue);
    EXPECT_PRED2(near, f.at(column(-1, 18) - 2, row(2, 18) + 2), kBlue);
    EXPECT_PRED2(near, f.at(column(4, 19), row(1, 19)), kBlue);
    EXPECT_PRED2(near, f.at(320, 300), kRed);  // between and below them, the wall
    EXPECT_PRED2(near, f.at(column(-5, 18) - 4, 180), kRed);
    EXPECT_PRED2(near, f.at(column(-1, 18) + 8, 180), kRed);

    right->gameObject().setActive(false);
    f = draw(s);
    EXPECT_PRED2(near, f.at(column(-3, 18), 180), kBlue);
    EXPECT_PRED2(near, f.at(column(4, 19), row(1, 19)), kRed);

    left->gameObject().setActive(false);  // nothing left to draw over the wall
    f = draw(s);
    EXPECT_PRED2(near, f.at(column(-3, 18), 180), kRed);
    EXPECT_PRED2(near, f.at(320, 180), kRed);

    // A mesh that reaches behind the overlay camera: its side shows in front of the wall.
    left->gameObject().setActive(true);
    left->gameObject().transform().localPosition = {-3, 0, 0};
    left->gameObject().transform().localScale = {1, 1, 40};
    f = draw(s);
    EXPECT_PRED2(near, f.at(column(-2.5f, 12), 180), kBlue);
    EXPECT_PRED2(near, f.at(320, 300), kRed);
}

XVFB_TEST(GlRenderer, MaterialsEmissionTextureOffsetsTransparencyAndFog) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    solidCamera(s, "cam", kBlackC, 0)->farClipPlane = 500.0f;
    auto* look = s.world->createObject("look")->addComponent<engine::RenderSettings>();
    look->ambientLight = glm::vec3(0.0f);

    // A black lit box that glows green shows its emission only.
    GameObject* glow = s.world->createObject("glow");
    glow->transform().localPosition = {0, 0, 5};
    glow->transform().localScale = glm::vec3(3.0f);
    engine::MaterialPtr green = engine::makeMaterial({0, 0, 0, 1});
    green->emissive = {0, 1, 0};
    auto* glowing = glow->addComponent<engine::MeshRenderer>(MeshKind::Box, green);
    EXPECT_PRED2(near, draw(s).at(320, 180), (Rgb{0, 255, 0}));
    glowing->gameObject().setActive(false);

    // The kerb texture is red on its left half and white on its right: the offset moves it.
    GameObject* card = s.world->createObject("card");
    card->transform().localPosition = {0, 0, 2};
    card->transform().localScale = {4, 4, 1};
    engine::MaterialPtr kerb = engine::makeMaterial({1, 1, 1, 1}, "kerb");
    kerb->unlit = true;
    auto* quad = card->addComponent<engine::MeshRenderer>(MeshKind::Quad, kerb);
    quad->material().setTextureOffset("_MainTex", {0.25f, 0.0f});  // the centre shows u = 0.75
    Rgb c = draw(s).at(320, 180);
    EXPECT_GT(c.g, 180) << c;
    quad->material().setTextureOffset("_MainTex", {0.75f, 0.0f});  // u = 1.25, tiled: 0.25
    c = draw(s).at(320, 180);
    EXPECT_GT(c.r, 150) << c;
    EXPECT_LT(c.g, 80) << c;
    card->setActive(false);

    // Half-transparent white over black is mid grey.
    engine::MeshRenderer* glass = unlitBox(s, {1, 1, 1, 0.5f}, {0, 0, 5}, 3.0f);
    c = draw(s).at(320, 180);
    EXPECT_NEAR(c.g, 128, 12) << c;
    // The plain white picture leaves the colour and the see-through as they are, lit or glowing.
    glass->material().texture = "white";
    c = draw(s).at(320, 180);
    EXPECT_NEAR(c.g, 128, 12) << c;
    glass->material().color = {1, 0, 0, 1};
    glass->material().unlit = false;
    glass->material().emissive = {0, 0, 1};
    c = draw(s).at(320, 180);
    EXPECT_GT(c.b, 240) << c;
    EXPECT_GT(c.r, 20) << c;  // lit a little by the default sun
    glass->gameObject().setActive(false);

    // Deep in the fog a red box takes the fog's colour.
    look->fog = true;
    look->fogColor = {0, 0, 1};
    look->fogStartDistance = 10;
    look->fogEndDistance = 100;
    engine::MeshRenderer* far = unlitBox(s, {1, 0, 0, 1}, {0, 0, 200}, 60.0f);
    EXPECT_PRED2(near, draw(s).at(320, 180), kBlue);
    look->fog = false;
    EXPECT_PRED2(near, draw(s).at(320, 180), kRed);
    far->gameObject().setActive(false);
}

XVFB_TEST(GlRenderer, SkyIsBlueAboveAndPaleAtTheHorizonWhereverTheCameraPoints) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    GameObject* o = s.world->createObject("cam");
    o->addComponent<Camera>();  // clears to the sky
    for (float pitch : {0.0f, -20.0f, 20.0f}) {
        o->transform().setLocalEulerAngles({pitch, 0, 0});
        const Frame f = draw(s);
        const Rgb top = f.at(320, 2), bottom = f.at(320, 357);
        EXPECT_GT(top.b, top.r + 40) << "pitch " << pitch << " top " << top;
        if (pitch >= 0) {  // looking level or down, the bottom row is at or below the horizon
            EXPECT_GT(bottom.r, 170) << "pitch " << pitch << " bottom " << bottom;
        }
        EXPECT_GT(bottom.r, top.r) << "pitch " << pitch;
    }
}

XVFB_TEST(GlRenderer, ScreenElementsFillFadeAndFollowTheReferenceLayout) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));  // half the reference size
    solidCamera(s, "cam", kBlackC, 0);

    engine::Image* image = fullScreenImage(s, kRedC);
    image->type = engine::ImageType::Filled;
    image->setFillAmount(0.5f);
    Frame f = draw(s);
    EXPECT_PRED2(near, f.at(100, 180), kRed);
    EXPECT_PRED2(near, f.at(540, 180), kBlack);

    image->fillMethod = engine::FillMethod::Vertical;
    image->setFillAmount(0.25f);  // the bottom quarter
    f = draw(s);
    EXPECT_PRED2(near, f.at(320, 340), kRed);
    EXPECT_PRED2(near, f.at(320, 200), kBlack);

    image->type = engine::ImageType::Simple;
    auto* group = image->gameObject().addComponent<engine::CanvasGroup>();
    group->setAlpha(0.5f);
    EXPECT_PRED2(near, draw(s).at(320, 180), (Rgb{128, 0, 0}));
    group->setAlpha(0.0f);
    EXPECT_PRED2(near, draw(s).at(320, 180), kBlack);
    image->gameObject().setActive(false);

    // A 640x360 reference rect at the top left is the window's top left quarter.
    GameObject* corner = s.world->createObject("corner");
    auto* rt = corner->addComponent<engine::RectTransform>();
    rt->setAnchor({0, 0});
    rt->pivot = {0, 0};
    rt->size = {640, 360};
    corner->addComponent<engine::Image>()->color = kBlueC;
    f = draw(s);
    EXPECT_PRED2(near, f.at(150, 80), kBlue);
    EXPECT_PRED2(near, f.at(170, 100), kBlue);
    EXPECT_PRED2(near, f.at(480, 270), kBlack);
    corner->setActive(false);
}

// Roots are drawn by their sort order: one made later with a lower order is below; the focus
// outline goes round the focused button, under a layer drawn above the button's.
XVFB_TEST(GlRenderer, ScreenLayersDrawInSortOrderWithTheFocusOutlineOnItsButtonsLayer) {
    WindowStack s;
    ASSERT_TRUE(s.open(1280, 720));
    solidCamera(s, "cam", kBlackC, 0);
    engine::Image* top = fullScreenImage(s, kRedC);
    top->gameObject().getComponent<engine::RectTransform>()->sortOrder = 10;
    fullScreenImage(s, kBlueC);  // made later, sort order 0
    EXPECT_PRED2(near, draw(s).at(640, 360), kRed);
    top->gameObject().setActive(false);
    EXPECT_PRED2(near, draw(s).at(640, 360), kBlue);

    // A button on the blue layer has the focus: an outline just outside its rect.
    GameObject* b = s.world->createObject("button", &s.world->objects()[2]->transform());
    auto* rt = b->addComponent<engine::RectTransform>();
    rt->setAnchor({0, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = {400, 300};
    rt->size = {200, 100};
    b->addComponent<engine::Image>()->color = kBlackC;
    b->addComponent<engine::Button>();
    Frame f = draw(s);
    ASSERT_EQ(s.world->ui().focusedButton(), b->getComponent<engine::Button>());
    const Rgb outline = f.at(398, 350), inside = f.at(500, 350), outside = f.at(380, 350);
    EXPECT_GT(outline.r, 200) << outline;
    EXPECT_GT(outline.g, 160) << outline;
    EXPECT_PRED2(near, inside, kBlack);
    EXPECT_PRED2(near, outside, kBlue);
    // A see-through shade above the button's layer covers its outline too.
    engine::Image* shade = fullScreenImage(s, {0, 0, 0, 1});
    shade->raycastTarget = false;  // the button keeps the focus
    shade->gameObject().getComponent<engine::RectTransform>()->sortOrder = 500;
    f = draw(s);
    EXPECT_PRED2(near, f.at(398, 350), kBlack);
}

XVFB_TEST(GlRenderer, TextOnTheScreenAndInTheWorld) {
    WindowStack s;
    ASSERT_TRUE(s.open(1280, 720));
    ASSERT_TRUE(s.renderer->textAvailable()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    solidCamera(s, "cam", kBlackC, 0);

    GameObject* label = s.world->createObject("label");
    auto* rt = label->addComponent<engine::RectTransform>();
    rt->setAnchor({0, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 100};
    rt->size = {400, 100};
    auto* text = label->addComponent<engine::ScreenText>();
    text->text = "Hello";
    text->fontSize = 60;
    Frame f = draw(s);
    EXPECT_GT(f.brightIn(100, 100, 500, 200), 500);  // the glyphs
    EXPECT_EQ(f.brightIn(600, 100, 1200, 700), 0);   // nothing elsewhere
    EXPECT_GE(s.renderer->stats().texts, 1);
    label->setActive(false);

    GameObject* sign = s.world->createObject("sign");
    sign->transform().localPosition = {0, 0, 10};
    auto* mesh = sign->addComponent<engine::TextMesh>();
    mesh->text = "WORLD";
    mesh->characterSize = 0.2f;
    mesh->fontSize = 100;  // a line 2 units high, well visible at 10 units
    f = draw(s);
    EXPECT_GT(f.brightIn(440, 260, 840, 460), 500);
    EXPECT_EQ(f.brightIn(0, 0, 300, 720), 0);
    // Behind the camera it is not drawn.
    sign->transform().localPosition = {0, 0, -10};
    EXPECT_EQ(draw(s).brightIn(0, 0, 1280, 720), 0);
}

// The renderer starts with what a screen of text needs; prepare() makes the rest, one piece a
// call, and a frame that needs a piece sooner gets it at once (every other test here draws
// before anything is prepared).
// The pictures are uploaded between frames, one a call, and their CPU copies go.
XVFB_TEST(GlRenderer, PreparesThePicturesBetweenFrames) {
    WindowStack s;
    ASSERT_TRUE(s.open(320, 240));
    EXPECT_EQ(s.renderer->resources().programs, 4);  // the screen's
    EXPECT_EQ(s.renderer->resources().pictures, 0);
    int calls = 0;
    while (s.renderer->prepare()) ASSERT_LT(++calls, 100);
    EXPECT_GE(calls, 7);
    EXPECT_EQ(s.renderer->resources().programs, 7);  // and the world's
    EXPECT_GE(s.renderer->resources().pictures, 7);  // every known picture
    EXPECT_FALSE(s.renderer->prepare());
    solidCamera(s, "cam", kBlackC, 0);
    unlitBox(s, kRedC, {0, 0, 5}, 2);
    EXPECT_PRED2(near, draw(s).at(160, 120), kRed);
}

// A score that changes every frame renders a new text every frame: the old ones must not pile
// up for seconds (a ride's HUD would hold tens of megabytes of them), and the text of the
// frame is always there to draw.
XVFB_TEST(GlRenderer, TextsThatChangeEveryFrameKeepTheirMemoryBounded) {
    WindowStack s;
    ASSERT_TRUE(s.open(1280, 720));
    ASSERT_TRUE(s.renderer->textAvailable()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    solidCamera(s, "cam", kBlackC, 0);
    GameObject* label = s.world->createObject("score");
    auto* rt = label->addComponent<engine::RectTransform>();
    rt->setAnchor({0, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = {0, 0};
    rt->size = {1280, 300};
    auto* text = label->addComponent<engine::ScreenText>();
    text->fontSize = 200;  // some 100 KB of pixels a value
    std::size_t most = 0;
    for (int i = 0; i < 400; ++i) {
        text->text = std::to_string(100000 + i);
        draw(s);
        most = std::max(most, s.renderer->resources().textBytes);
    }
    EXPECT_LE(most, std::size_t{4} << 20);
    text->text = "88888";
    EXPECT_GT(draw(s).brightIn(0, 0, 1280, 300), 2000);
}

// A ride's far scenery: a backdrop in deep fog that ends short of the screen's edge once the
// camera pitches, rolls or turns. The sky around it must meet it without a seam: no patch of a
// different colour in any corner, from any of these angles.
XVFB_TEST(GlRenderer, TheSkyMeetsFoggedFarSceneryFromPitchedAndRolledCameras) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    GameObject* o = s.world->createObject("cam");
    o->addComponent<Camera>()->farClipPlane = 1000.0f;
    auto* look = s.world->createObject("look")->addComponent<engine::RenderSettings>();
    look->fog = true;
    look->fogStartDistance = 250.0f;
    look->fogEndDistance = 950.0f;
    const glm::vec3 fc = look->fogColor * 255.0f;
    const Rgb fog{static_cast<int>(fc.r + 0.5f), static_cast<int>(fc.g + 0.5f),
                  static_cast<int>(fc.b + 0.5f)};
    GameObject* backdrop = s.world->createObject("backdrop");
    backdrop->transform().localPosition = {0.0f, 150.0f, 960.0f};
    backdrop->transform().localScale = {3200.0f, 900.0f, 1.0f};
    engine::MaterialPtr m = engine::makeMaterial({0.7f, 0.82f, 0.92f, 1.0f});  // pale, like haze
    m->unlit = true;
    backdrop->addComponent<engine::MeshRenderer>(MeshKind::Quad, m);

    for (glm::vec3 angles : {glm::vec3(10, 0, 0), glm::vec3(20, 0, 0), glm::vec3(10, 0, 30),
                             glm::vec3(10, 0, -30), glm::vec3(10, 25, 0), glm::vec3(-25, 0, 15)}) {
        o->transform().localPosition = {0.0f, 3.4f, 0.0f};
        o->transform().setLocalEulerAngles(angles);
        const Frame f = draw(s);
        // The backdrop's nearer parts are a little less fogged; a seam is a patch far off.
        auto close = [&](Rgb c) {
            return std::abs(c.r - fog.r) <= 30 && std::abs(c.g - fog.g) <= 30 &&
                   std::abs(c.b - fog.b) <= 30;
        };
        int off = 0;
        Rgb worst = fog;
        for (int y = 0; y < 150; y += 6)
            for (int x = 0; x < 640; x += 6)
                if (!close(f.at(x, y))) {
                    ++off;
                    worst = f.at(x, y);
                }
        EXPECT_EQ(off, 0) << "pitch " << angles.x << " yaw " << angles.y << " roll " << angles.z
                          << ": e.g. " << worst << ", the fog is " << fog << "; top right corner "
                          << f.at(637, 2);
    }
}

// Scenery under a StaticBatchRoot is merged into one mesh per texture, yet shows exactly as its
// separate parts did, follows its root, and keeps every part's own movement, activity, material
// and culling layer.
XVFB_TEST(GlRenderer, MergedSceneryLooksAndBehavesAsItsSeparateParts) {
    WindowStack s;
    ASSERT_TRUE(s.open(1280, 720));
    Camera* camera = solidCamera(s, "camera", kBlackC, 0);
    GameObject* root = s.world->createObject("segment");
    root->transform().localPosition = {0.0f, 0.0f, 10.0f};
    auto unlit = [](glm::vec4 colour) {
        engine::MaterialPtr m = engine::makeMaterial(colour);
        m->unlit = true;
        return m;
    };
    engine::MaterialPtr red = unlit(kRedC), blue = unlit(kBlueC);
    auto part = [&](const engine::MaterialPtr& m, float x) {
        GameObject* o = s.world->createObject("part", &root->transform());
        o->transform().localPosition = {x, 0.0f, 0.0f};
        o->transform().localScale = glm::vec3(1.5f);
        return o->addComponent<engine::MeshRenderer>(MeshKind::Box, m);
    };
    engine::MeshRenderer* left = part(red, -3.0f);
    engine::MeshRenderer* middle = part(blue, 0.0f);
    engine::MeshRenderer* right = part(red, 3.0f);
    auto seen = [&](const Frame& f, glm::vec3 world) {
        const glm::vec3 p = camera->worldToScreenPoint(world);  // 1280x720 from the top left
        return f.at(static_cast<int>(p.x), static_cast<int>(p.y));
    };

    const Frame separate = draw(s);
    root->addComponent<engine::StaticBatchRoot>();
    const Frame merged = draw(s);
    int differing = 0;
    for (int y = 0; y < merged.height; ++y)
        for (int x = 0; x < merged.width; ++x)
            if (!near(merged.at(x, y), separate.at(x, y))) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_PRED2(near, seen(merged, {-3, 0, 10}), kRed);
    EXPECT_PRED2(near, seen(merged, {0, 0, 10}), kBlue);
    EXPECT_EQ(s.renderer->stats().meshes, 3);

    root->transform().localPosition = {1.0f, 0.0f, 10.0f};  // the segment leapfrogs
    Frame f = draw(s);
    EXPECT_PRED2(near, seen(f, {-2, 0, 10}), kRed);
    EXPECT_PRED2(near, seen(f, {1, 0, 10}), kBlue);
    EXPECT_PRED2(near, seen(f, {4, 0, 10}), kRed);

    middle->transform().localPosition = {0.0f, 2.0f, 0.0f};  // a part moves after all
    f = draw(s);
    EXPECT_PRED2(near, seen(f, {1, 2, 10}), kBlue);
    EXPECT_PRED2(near, seen(f, {1, 0, 10}), kBlack);
    f = draw(s);  // and again, merged anew
    EXPECT_PRED2(near, seen(f, {1, 2, 10}), kBlue);

    left->gameObject().setActive(false);
    right->setEnabled(false);
    f = draw(s);
    EXPECT_PRED2(near, seen(f, {-2, 0, 10}), kBlack);
    EXPECT_PRED2(near, seen(f, {4, 0, 10}), kBlack);
    EXPECT_PRED2(near, seen(f, {1, 2, 10}), kBlue);

    left->gameObject().setActive(true);
    red->color = {0.0f, 1.0f, 0.0f, 1.0f};  // a shared material changes
    f = draw(s);
    EXPECT_PRED2(near, seen(f, {-2, 0, 10}), (Rgb{0, 255, 0}));

    middle->gameObject().layer = 5;
    camera->cullingMask = ~(1u << 5);
    f = draw(s);
    EXPECT_PRED2(near, seen(f, {1, 2, 10}), kBlack);
    EXPECT_PRED2(near, seen(f, {-2, 0, 10}), (Rgb{0, 255, 0}));
}

// Merged vertices are packed (normals and colours in 10 bits a component): lit, scaled, turned
// and glowing parts look as they did drawn separately, to a colour step; a material outside
// 0..1, which the packing would clip, stays out of the merge and keeps its brightness.
XVFB_TEST(GlRenderer, MergedSceneryKeepsItsShadingAndItsBrightMaterials) {
    WindowStack s;
    ASSERT_TRUE(s.open(1280, 720));
    Camera* camera = solidCamera(s, "camera", kBlackC, 0);
    GameObject* sun = s.world->createObject("sun");
    sun->addComponent<engine::Light>()->intensity = 0.3f;
    sun->transform().setLocalEulerAngles({50.0f, -30.0f, 0.0f});
    GameObject* root = s.world->createObject("segment");
    root->transform().localPosition = {0.0f, 0.0f, 10.0f};
    struct Case {
        MeshKind kind;
        glm::vec4 colour;
        glm::vec3 emissive, at, scale, turn;
    };
    const std::vector<Case> cases{
        {MeshKind::Sphere,
         {0.16f, 0.17f, 0.21f, 1},
         {0, 0, 0},
         {-4, 1.5f, 0},
         {2, 1, 2},
         {0, 0, 0}},
        {MeshKind::Box,
         {0.85f, 0.5f, 0.1f, 1},
         {0.3f, 0.15f, 0.02f},
         {0, 1.5f, 0},
         {1, 2, 1},
         {20, 35, 10}},
        {MeshKind::Cylinder,
         {0.3f, 0.6f, 0.9f, 1},
         {0, 0, 0},
         {4, 1.5f, 0},
         {1.5f, 2, 1.5f},
         {0, 0, 30}},
        {MeshKind::Plane, {0.2f, 0.5f, 0.2f, 1}, {0, 0, 0}, {0, -2, 4}, {1, 1, 1}, {0, 0, 0}},
        // Brighter than white before the light: lit at less than full strength, it shows as
        // more than the 0..1 packing could carry.
        {MeshKind::Box, {1.8f, 0.3f, 0.3f, 1}, {0, 0, 0}, {0, -1.5f, 0}, {2, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* o = s.world->createObject("part", &root->transform());
        o->transform().localPosition = c.at;
        o->transform().localScale = c.scale;
        o->transform().setLocalEulerAngles(c.turn);
        engine::MaterialPtr m = engine::makeMaterial(c.colour);
        m->emissive = c.emissive;
        o->addComponent<engine::MeshRenderer>(c.kind, m);
    }
    auto worst = [](const Frame& a, const Frame& b) {
        int most = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const Rgb p = a.at(x, y), q = b.at(x, y);
                most =
                    std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        return most;
    };

    const Frame separate = draw(s);
    root->addComponent<engine::StaticBatchRoot>();
    const Frame merged = draw(s);
    EXPECT_LE(worst(merged, separate), 1);
    const glm::vec3 bright = camera->worldToScreenPoint({0.0f, -1.5f, 9.0f});
    EXPECT_GT(merged.at(static_cast<int>(bright.x), static_cast<int>(bright.y)).r, 250);
}
