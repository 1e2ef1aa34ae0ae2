// Screen elements: layout on the reference screen, pointer presses turned into clicks,
// group opacity and interaction, sliders and fill fractions.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "engine/slider.h"
#include "engine/ui.h"
#include "engine/world.h"

using engine::Button;
using engine::GameObject;
using engine::RectTransform;
using engine::World;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Feeds one pointer event per frame, as a finger or the runner's script would.
class PointerScript : public engine::InputSource {
public:
    struct Event {
        bool down;
        glm::vec2 at;
        std::string key = {};   // a key instead of the pointer
        std::string also = {};  // a second key of the same frame
    };
    std::deque<Event> events;
    void poll(World& w) override {
        if (events.empty()) return;
        const Event e = events.front();
        events.pop_front();
        for (const std::string& k : {e.key, e.also})
            if (!k.empty()) e.down ? w.input().keyDown(k) : w.input().keyUp(k);
        if (!e.key.empty()) return;
        if (e.down)
            w.input().pointerPress(e.at);
        else
            w.input().pointerRelease(e.at);
    }
};

struct UiWorld : ::testing::Test {
    World world;
    PointerScript pointer;
    void SetUp() override { world.setInputSource(&pointer); }

    GameObject* element(const std::string& name, glm::vec2 pos, glm::vec2 size,
                        GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent ? &parent->transform() : nullptr);
        auto* rt = o->addComponent<RectTransform>();
        rt->setAnchor({0, 0});
        rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->size = size;
        return o;
    }
    Button* button(const std::string& name, glm::vec2 pos, glm::vec2 size, int* clicks,
                   GameObject* parent = nullptr) {
        auto* b = element(name, pos, size, parent)->addComponent<Button>();
        subs.push_back(b->onClick.subscribe([clicks] { ++*clicks; }));
        return b;
    }
    void tap(glm::vec2 down, glm::vec2 up) {
        pointer.events.push_back({true, down});
        pointer.events.push_back({false, up});
        world.runFrames(2);
    }
    // A key pressed for a frame, or held (down) over a press of another key.
    void press(const std::string& key, const std::string& holding = {}) {
        if (!holding.empty()) pointer.events.push_back({true, {}, holding});
        pointer.events.push_back({true, {}, key});
        pointer.events.push_back({false, {}, key});
        if (!holding.empty()) pointer.events.push_back({false, {}, holding});
        world.runFrames(holding.empty() ? 2 : 4);
    }
    // A root at a sort order.
    GameObject* layer(const std::string& name, int sortOrder) {
        GameObject* o = world.createObject(name);
        auto* rt = o->addComponent<RectTransform>();
        rt->stretch();
        rt->sortOrder = sortOrder;
        return o;
    }
    Button* focused() { return world.ui().focusedButton(); }
    std::vector<engine::Subscription> subs;
};

}  // namespace

TEST(RectTransform, AnchorsPivotAndSizePlaceTheElement) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        engine::ScreenRect expect;
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {540, 310, 200, 100}},
        {"top left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {10, 20, 50, 50}},
        {"bottom right, pivot at its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 40},
         {1170, 670, 100, 40}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {20, 20, 1240, 680}},
        {"top bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 0, 1280, 80}},
    };
    for (const auto& c : cases) {
        World w;
        auto* rt = w.createObject("e")->addComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->size = c.size;
        const auto r = rt->screenRect();
        EXPECT_FLOAT_EQ(r.x, c.expect.x) << c.what;
        EXPECT_FLOAT_EQ(r.y, c.expect.y) << c.what;
        EXPECT_FLOAT_EQ(r.width, c.expect.width) << c.what;
        EXPECT_FLOAT_EQ(r.height, c.expect.height) << c.what;
    }
}

TEST_F(UiWorld, ChildrenFollowTheirParentAndItsScale) {
    GameObject* panel = element("panel", {100, 100}, {400, 200});
    GameObject* child = element("child", {10, 10}, {50, 50}, panel);
    auto r = RectTransform::screenRectOf(*child);
    EXPECT_FLOAT_EQ(r.x, 110);
    EXPECT_FLOAT_EQ(r.y, 110);

    // Scaling the panel about its pivot (its top left here) scales the child's place and size.
    panel->transform().localScale = {2, 2, 1};
    r = RectTransform::screenRectOf(*child);
    EXPECT_FLOAT_EQ(r.x, 120);
    EXPECT_FLOAT_EQ(r.width, 100);
    panel->transform().localScale = {0, 0, 0};
    EXPECT_FLOAT_EQ(RectTransform::screenRectOf(*child).width, 0);

    // An object without a layout of its own covers its parent.
    GameObject* group = world.createObject("group", &panel->transform());
    panel->transform().localScale = {1, 1, 1};
    r = RectTransform::screenRectOf(*group);
    EXPECT_FLOAT_EQ(r.width, 400);
    EXPECT_FLOAT_EQ(r.y, 100);

    ASSERT_TRUE(world.ui().screenPointOf(*child));
    EXPECT_EQ(*world.ui().screenPointOf(*child), glm::vec2(135, 135));
    panel->setActive(false);
    EXPECT_FALSE(world.ui().screenPointOf(*child)) << "hidden elements cannot be tapped";
    EXPECT_FALSE(world.ui().screenPointOf(*world.createObject("not a screen element")));
}

TEST_F(UiWorld, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    int clicks = 0, other = 0;
    Button* b = button("play", {100, 100}, {200, 80}, &clicks);
    button("quit", {400, 100}, {200, 80}, &other);
    struct Case {
        const char* what;
        glm::vec2 down, up;
        int expect;
    };
    const Case cases[] = {
        {"press and release inside", {150, 120}, {160, 130}, 1},
        {"release outside", {150, 120}, {900, 600}, 0},
        {"press outside, release inside", {900, 600}, {150, 120}, 0},
        {"slide onto another button", {150, 120}, {450, 120}, 0},
        {"on the edge", {100, 100}, {300, 180}, 1},
    };
    for (const auto& c : cases) {
        clicks = other = 0;
        tap(c.down, c.up);
        EXPECT_EQ(clicks, c.expect) << c.what;
        EXPECT_EQ(other, 0) << c.what;
        EXPECT_FALSE(b->isPressed());
    }

    // Buttons that cannot be used ignore the pointer.
    auto blocked = [&](auto&& setUp, auto&& undo, const char* what) {
        clicks = 0;
        setUp();
        tap({150, 120}, {150, 120});
        EXPECT_EQ(clicks, 0) << what;
        undo();
        tap({150, 120}, {150, 120});
        EXPECT_EQ(clicks, 1) << what << ", then usable again";
    };
    blocked([&] { b->interactable = false; }, [&] { b->interactable = true; }, "not interactable");
    blocked([&] { b->gameObject().setActive(false); }, [&] { b->gameObject().setActive(true); },
            "inactive");
    blocked([&] { b->setEnabled(false); }, [&] { b->setEnabled(true); }, "disabled");

    // Made non-interactable while held: the release does not click.
    clicks = 0;
    pointer.events.push_back({true, {150, 120}});
    world.step(kStep);
    EXPECT_TRUE(b->isPressed());
    b->interactable = false;
    pointer.events.push_back({false, {150, 120}});
    world.step(kStep);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiWorld, TopmostElementTakesThePress) {
    int below = 0, above = 0;
    GameObject* root = element("canvas", {0, 0}, {1280, 720});
    Button* under = button("under", {100, 100}, {200, 200}, &below, root);
    Button* over = button("over", {150, 150}, {200, 200}, &above, root);

    tap({160, 160}, {160, 160});
    EXPECT_EQ(above, 1) << "the later sibling is drawn on top";
    EXPECT_EQ(below, 0);
    tap({110, 110}, {110, 110});
    EXPECT_EQ(below, 1) << "where only the lower one is";

    // A greyed-out button on top does not let the press through.
    over->interactable = false;
    tap({160, 160}, {160, 160});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);

    // An image drawn over both takes the press unless it lets the pointer through.
    GameObject* cover = element("cover", {0, 0}, {1280, 720}, root);
    auto* img = cover->addComponent<engine::Image>();
    over->interactable = true;
    tap({160, 160}, {160, 160});
    EXPECT_EQ(above, 1);
    img->raycastTarget = false;
    tap({160, 160}, {160, 160});
    EXPECT_EQ(above, 2);
    img->raycastTarget = true;
    cover->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    tap({160, 160}, {160, 160});
    EXPECT_EQ(above, 3) << "a group that does not block lets presses through";

    // A press on a button's picture or label goes to the button.
    GameObject* icon = element("icon", {0, 0}, {20, 20}, &under->gameObject());
    icon->addComponent<engine::Image>();
    GameObject* label = element("label", {0, 0}, {200, 200}, &under->gameObject());
    label->addComponent<engine::ScreenText>()->text = "Under";
    tap({105, 105}, {105, 105});
    EXPECT_EQ(below, 2);
    EXPECT_EQ(world.ui().elementAt({105, 105}), icon);
}

TEST_F(UiWorld, GroupsMultiplyOpacityAndSwitchOffTheirButtons) {
    GameObject* screen = element("screen", {0, 0}, {1280, 720});
    GameObject* panel = element("panel", {0, 0}, {640, 720}, screen);
    int clicks = 0;
    Button* b = button("ok", {10, 10}, {100, 50}, &clicks, panel);
    auto* img = b->gameObject().addComponent<engine::Image>();
    img->color = {1, 1, 1, 0.5f};

    auto* outer = screen->addComponent<engine::CanvasGroup>();
    auto* inner = panel->addComponent<engine::CanvasGroup>();
    outer->setAlpha(0.5f);
    inner->setAlpha(0.4f);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::effectiveAlpha(b->gameObject()), 0.2f);
    EXPECT_FLOAT_EQ(img->drawnColor().a, 0.1f);
    inner->setEnabled(false);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::effectiveAlpha(b->gameObject()), 0.5f)
        << "a disabled group counts for nothing";
    inner->setEnabled(true);
    outer->setAlpha(outer->alpha() + 1.5f);
    EXPECT_EQ(outer->alpha(), 1.0f) << "a fade that keeps adding stays opaque";
    outer->setAlpha(-1);
    EXPECT_EQ(outer->alpha(), 0.0f);

    outer->interactable = false;
    EXPECT_FALSE(b->isInteractable());
    tap({20, 20}, {20, 20});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->click()) << "not from code either";
    outer->interactable = true;
    EXPECT_TRUE(b->click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, ButtonActionsReachOperationsByName) {
    struct Controls : engine::Behaviour {
        TILT_TYPE(Controls)
        Controls() {
            operation("RaceClick", &Controls::raceClick);
            operation("PlayClickSound", &Controls::click);
        }
        void raceClick(bool on) { log.push_back(on ? "race on" : "race off"); }
        void click() { log.push_back("click"); }
        std::vector<std::string> log;
    };
    GameObject* hud = world.createObject("hud");
    auto* controls = hud->addComponent<Controls>();
    int clicks = 0;
    Button* b = button("race", {0, 0}, {100, 100}, &clicks);
    b->onClickActions = {{hud, "PlayClickSound", {}}, {hud, "RaceClick", true}};
    subs.push_back(b->onPress.subscribe([&] { controls->log.push_back("press"); }));
    subs.push_back(b->onRelease.subscribe([&] { controls->log.push_back("release"); }));
    tap({50, 50}, {50, 50});
    EXPECT_EQ(controls->log, (std::vector<std::string>{"press", "release", "click", "race on"}));
    EXPECT_EQ(clicks, 1) << "code listeners run after the scene's actions";

    controls->log.clear();
    tap({50, 50}, {500, 500});
    EXPECT_EQ(controls->log, (std::vector<std::string>{"press", "release"}))
        << "a hold control is released even when the finger slides off";
}

TEST_F(UiWorld, SlidersAndFillsStayWithinTheirBounds) {
    GameObject* bar = world.createObject("magnetPowerLife");
    auto* slider = bar->addComponent<engine::Slider>();
    std::vector<float> heard;
    subs.push_back(slider->onValueChanged.subscribe([&](float v) { heard.push_back(v); }));
    slider->setMaxValue(7);
    slider->setValue(7);
    slider->setValue(3.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    slider->setValue(-2);
    EXPECT_EQ(slider->value(), 0.0f);
    slider->setValue(5);
    slider->setMaxValue(4);
    EXPECT_EQ(slider->value(), 4.0f) << "a lower maximum pulls the value down";
    slider->setValue(4);  // no change, no notice
    EXPECT_EQ(heard, (std::vector<float>{7, 3.5f, 0, 5, 4}));
    slider->wholeNumbers = true;
    slider->setValue(2.6f);
    EXPECT_EQ(slider->value(), 3.0f);

    auto* meter = world.createObject("nitroBG")->addComponent<engine::Image>();
    meter->type = engine::ImageType::Filled;
    struct Case {
        float set, expect;
    };
    for (auto c : {Case{0.5f, 0.5f}, Case{1.03f, 1}, Case{-0.1f, 0}, Case{0, 0}, Case{1, 1}}) {
        meter->setFillAmount(c.set);
        EXPECT_EQ(meter->fillAmount(), c.expect) << c.set;
    }
}

// Sort orders of roots decide what is on top, whatever the order the roots were made in; ties
// keep creation order.
TEST_F(UiWorld, AHigherLayerTakesThePointerWhateverTheOrderRootsWereMadeIn) {
    int high = 0, low = 0, tie = 0;
    GameObject* top = layer("dialogue", 300);
    button("ok", {100, 100}, {200, 200}, &high, top);
    GameObject* scene = layer("scene", 0);  // made later, lower
    button("play", {150, 150}, {200, 200}, &low, scene);
    GameObject* sameAsTop = layer("dialogue2", 300);  // a tie, made later: above "dialogue"
    button("also", {250, 250}, {100, 100}, &tie, sameAsTop);

    tap({160, 160}, {160, 160});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0) << "a root made later with a lower order is below";
    tap({320, 180}, {320, 180});
    EXPECT_EQ(low, 1) << "where only it is";
    tap({260, 260}, {260, 260});
    EXPECT_EQ(tie, 1);
    EXPECT_EQ(high, 1);
    const auto& roots = world.ui().rootsInDrawingOrder();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0], scene);
    EXPECT_EQ(roots[1], top);
    EXPECT_EQ(roots[2], sameAsTop);

    // An overlay above everything blocks clicks to what is below it, until it lets the pointer
    // through or goes.
    GameObject* overlay = layer("overlay", 500);
    auto* shade = overlay->addComponent<engine::Image>();
    tap({160, 160}, {160, 160});
    tap({320, 180}, {320, 180});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(world.ui().elementAt({320, 180}), overlay);
    shade->raycastTarget = false;
    tap({160, 160}, {160, 160});
    EXPECT_EQ(high, 2);
    overlay->setActive(false);
    tap({320, 180}, {320, 180});
    EXPECT_EQ(low, 2);
}

// The keyboard's focus: the default button first, arrows move it to the nearest button that
// way, Tab and Shift-Tab round the drawing order, Enter, Space and a gamepad's A click it.
TEST_F(UiWorld, KeysMoveTheFocusAmongTheButtonsAndPressIt) {
    int clicks[4] = {};
    GameObject* panel = layer("panel", 0);
    // A 2x2 grid, drawn in the order a, b, c, d; b is the default.
    Button* a = button("a", {100, 100}, {100, 50}, &clicks[0], panel);
    Button* b = button("b", {300, 100}, {100, 50}, &clicks[1], panel);
    Button* c = button("c", {100, 300}, {100, 50}, &clicks[2], panel);
    Button* d = button("d", {300, 300}, {100, 50}, &clicks[3], panel);
    b->isDefault = true;
    world.step(kStep);
    EXPECT_EQ(focused(), b);

    struct Move {
        const char* key;
        const char* holding;
        Button* to;
    };
    for (const Move& m : {Move{"left", "", a}, Move{"left", "", a}, Move{"down", "", c},
                          Move{"right", "", d}, Move{"up", "", b}, Move{"tab", "", c},
                          Move{"tab", "", d}, Move{"tab", "", a}, Move{"tab", "lshift", d}}) {
        SCOPED_TRACE(std::string(m.key) + " " + m.holding);
        press(m.key, m.holding);
        EXPECT_EQ(focused(), m.to);
    }
    for (const char* key : {"enter", "space", "pad_a"}) press(key);
    EXPECT_EQ(clicks[3], 3);
    // A gamepad's A comes with the ride's boost key, which the press answers as well.
    pointer.events.push_back({true, {}, "pad_a", "lshift"});
    world.step(kStep);
    EXPECT_FALSE(world.input().getKeyDown("lshift"));
    EXPECT_TRUE(world.input().getKey("lshift"));
    pointer.events.push_back({false, {}, "pad_a", "lshift"});
    world.step(kStep);
    EXPECT_EQ(clicks[3], 4);
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);

    // A button that cannot be pressed now is passed over, and the focus leaves it.
    c->interactable = false;
    press("left");
    EXPECT_EQ(focused(), a) << "past c, the nearest left of d";
    a->gameObject().setActive(false);
    world.step(kStep);
    EXPECT_EQ(focused(), b) << "back to the default";
    // The pointer's press moves the focus too.
    tap({310, 310}, {310, 310});
    EXPECT_EQ(focused(), d);
    EXPECT_EQ(clicks[3], 5);
}

// A dialogue over a menu keeps the focus: keys reach only its buttons, Escape clicks its cancel
// button; with no cancel button Escape is the scene's back event. Held controls (not navigable)
// leave the keys alone, so a ride keeps its arrows and Space.
TEST_F(UiWorld, TheTopLayerKeepsTheFocusAndEscapeCancelsOrGoesBack) {
    int menuClicks = 0, yes = 0, no = 0, back = 0;
    GameObject* menu = layer("menu", 0);
    button("play", {100, 100}, {200, 80}, &menuClicks, menu);
    button("shop", {100, 300}, {200, 80}, &menuClicks, menu);
    subs.push_back(world.ui().onBack.subscribe([&back] { ++back; }));
    world.step(kStep);
    press("escape");
    EXPECT_EQ(back, 1) << "no cancel button: the scene's back";

    GameObject* dialogue = layer("dialogue", 300);
    Button* yesButton = button("yes", {500, 300}, {120, 60}, &yes, dialogue);
    Button* noButton = button("no", {700, 300}, {120, 60}, &no, dialogue);
    noButton->isCancel = true;
    world.step(kStep);
    EXPECT_EQ(focused(), yesButton);
    for (const char* key : {"up", "down", "left", "tab"}) press(key);
    EXPECT_EQ(focused(), noButton) << "only the dialogue's two buttons";
    press("escape");
    EXPECT_EQ(no, 1);
    EXPECT_EQ(back, 1) << "the cancel button took Escape";
    press("enter");
    EXPECT_EQ(no, 2);
    EXPECT_EQ(menuClicks, 0);

    // A screen-wide shade above the menu, with no button of its own, hides the menu's buttons
    // from the keys as from the pointer.
    dialogue->setActive(false);
    GameObject* shade = layer("shade", 500);
    shade->addComponent<engine::Image>();
    world.step(kStep);
    EXPECT_EQ(focused(), nullptr);
    press("enter");
    EXPECT_EQ(menuClicks, 0);
    shade->setActive(false);

    // Held controls only: the keys are not taken.
    menu->setActive(false);
    GameObject* ride = layer("ride", 0);
    int pedal = 0;
    button("gas", {1000, 500}, {140, 190}, &pedal, ride)->navigable = false;
    world.step(kStep);
    EXPECT_EQ(focused(), nullptr);
    pointer.events.push_back({true, {}, "space"});
    world.step(kStep);
    EXPECT_TRUE(world.input().getKeyDown("space")) << "the ride still sees its brake key";
    pointer.events.push_back({false, {}, "space"});
    world.step(kStep);
    EXPECT_EQ(pedal, 0);
}
