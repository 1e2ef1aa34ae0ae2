// The stack of modal layers: the clock as the lowest hold, the order the layers lie in, and what
// the top one takes (the pointer, the keys, the focus and Back) while everything under it gets
// nothing; through the world's frame loop on a fixed step.
#include "engine/layer_stack.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/modal_layer.h"
#include "engine/rect_transform.h"
#include "engine/ui.h"
#include "engine/world.h"

using engine::Button;
using engine::GameObject;
using engine::ModalLayer;
using engine::World;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Counts the presses a plain behaviour of the scene reads for itself.
class PressReader : public engine::Behaviour {
public:
    TILT_TYPE(PressReader)
    int keys = 0, taps = 0;
    void update() override {
        const engine::Input& in = world().layers().input(gameObject());
        if (in.getKeyDown("enter") || in.getKeyDown("p")) ++keys;
        if (in.pointerUp()) ++taps;
    }
};

class Feed : public engine::InputSource {
public:
    std::deque<std::vector<std::string>> frames;  // keys down this frame ("@x,y" a tap)
    std::vector<std::string> held;
    void poll(World& w) override {
        for (const auto& k : held) w.input().keyUp(k);
        held.clear();
        if (frames.empty()) return;
        for (const auto& k : frames.front()) {
            if (k[0] == '@') {
                const auto comma = k.find(',');
                const glm::vec2 at{std::stof(k.substr(1, comma - 1)),
                                   std::stof(k.substr(comma + 1))};
                w.input().pointerPress(at);
                w.input().pointerRelease(at);
            } else {
                w.input().keyDown(k);
                held.push_back(k);
            }
        }
        frames.pop_front();
    }
};

struct Stack : ::testing::Test {
    World world;
    Feed feed;
    std::vector<engine::Subscription> subs;
    void SetUp() override { world.setInputSource(&feed); }

    // A full-screen root with a button in it, at a sort order; hidden when `shown` is false.
    GameObject* screen(const std::string& name, int sortOrder, std::optional<float> hold,
                       int* clicks, bool shown = true) {
        GameObject* root = world.createObject(name);
        auto* rt = root->addComponent<engine::RectTransform>();
        rt->stretch();
        rt->sortOrder = sortOrder;
        root->addComponent<engine::Image>()->raycastTarget = true;
        GameObject* b = world.createObject(name + "Button", &root->transform());
        auto* brt = b->addComponent<engine::RectTransform>();
        brt->setAnchor({0.5f, 0.5f});
        brt->size = {200, 80};
        auto* button = b->addComponent<Button>();
        subs.push_back(button->onClick.subscribe([clicks] { ++*clicks; }));
        if (hold) {
            auto& layer = ModalLayer::of(*root);
            layer.setTimeScaleHold(hold);
        }
        root->setActive(shown);
        return root;
    }
    void frames(std::vector<std::vector<std::string>> f) {
        for (auto& x : f) feed.frames.push_back(x);
        world.runFrames(static_cast<int>(f.size()) + 1, kStep);
    }
    std::string top() {
        ModalLayer* t = world.layers().top();
        return t ? t->gameObject().name : "none";
    }
    std::string focus() {
        Button* b = world.ui().focusedButton();
        return b ? b->gameObject().name : "none";
    }
};

TEST_F(Stack, TheGameRunsAtTheLowestHoldAndClosingRemovesOnlyItsOwn) {
    int clicks = 0;
    GameObject* dialog = screen("Dialog", 300, 0.01f, &clicks, false);
    GameObject* prompt = screen("Prompt", 300, 0.1f, &clicks, false);
    struct Case {
        const char* what;
        std::vector<std::pair<GameObject*, bool>> shows;  // in this order
        float scale;
    } cases[] = {
        {"nothing open: the game's own speed", {}, 1.0f},
        {"one dialogue", {{dialog, true}}, 0.01f},
        {"a prompt over it: the lowest holds", {{dialog, true}, {prompt, true}}, 0.01f},
        {"the dialogue closed first", {{dialog, true}, {prompt, true}, {dialog, false}}, 0.1f},
        {"the prompt closed first", {{dialog, true}, {prompt, true}, {prompt, false}}, 0.01f},
        {"both closed in any order",
         {{prompt, true}, {dialog, true}, {prompt, false}, {dialog, false}},
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& [o, on] : c.shows) o->setActive(on);
        EXPECT_FLOAT_EQ(world.time().timeScale, c.scale);
        // A plain hold (an ad) on top of whatever is open, released: back to the same.
        const auto ad = world.layers().hold(0.0f, "Ad");
        EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
        world.layers().release(ad);
        world.layers().release(ad);  // twice: nothing more
        EXPECT_FLOAT_EQ(world.time().timeScale, c.scale);
        dialog->setActive(false);
        prompt->setActive(false);
    }
    // The game's own scale stays under the holds; a destroyed layer takes its hold with it.
    world.setTimeScale(0.5f);
    prompt->setActive(true);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.1f);
    world.destroy(prompt);
    world.runFrames(1, kStep);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
    EXPECT_TRUE(world.layers().empty());
}

TEST_F(Stack, OnlyTheTopLayerTakesThePointerTheKeysAndTheFocus) {
    int hub = 0, panel = 0, ad = 0;
    GameObject* hubRoot = screen("Hub", 0, std::nullopt, &hub);
    auto* reader = hubRoot->addComponent<PressReader>();
    GameObject* panelRoot = screen("Panel", 0, std::nullopt, &panel, false);
    ModalLayer::of(*panelRoot);
    GameObject* adRoot = screen("Ad", 1000, 0.0f, &ad, false);

    frames({{"enter"}, {"@640,360"}, {"p"}});
    EXPECT_EQ(hub, 2) << "no layer: the hub takes Enter and the tap";
    EXPECT_EQ(reader->keys, 1) << "P was left to the scene";
    EXPECT_EQ(reader->taps, 1);

    panelRoot->setActive(true);
    EXPECT_EQ(focus(), "PanelButton") << "the layer's button has the focus";
    frames({{"tab"}, {"enter"}, {"@640,360"}, {"p"}});
    EXPECT_EQ(focus(), "PanelButton") << "Tab stays in the layer";
    EXPECT_EQ(panel, 2);
    EXPECT_EQ(hub, 2);
    EXPECT_EQ(reader->keys, 1) << "nothing under the layer reads a press";
    EXPECT_EQ(reader->taps, 1);

    // An ad opened after a panel of a higher sort order: on top, and it takes everything.
    adRoot->setActive(true);
    ASSERT_EQ(top(), "Ad");
    frames({{"enter"}, {"escape"}, {"@640,360"}});
    EXPECT_EQ(ad, 2) << "its own button";
    EXPECT_EQ(panel, 2);
    // A panel opened under the ad stays under it.
    int late = 0;
    GameObject* lateRoot = screen("Late", 0, std::nullopt, &late, false);
    ModalLayer::of(*lateRoot);
    lateRoot->setActive(true);
    EXPECT_EQ(top(), "Ad");
    adRoot->setActive(false);
    EXPECT_EQ(top(), "Late");
    lateRoot->setActive(false);
    EXPECT_EQ(top(), "Panel");
    EXPECT_EQ(focus(), "PanelButton") << "the focus back where it was";
}

// A panel opened by a button of the screen under it, over which its shade lies from the moment
// it opens: closed, it gives the focus back to that button, whether a click or Enter opened it.
TEST_F(Stack, ALayerClosedGivesTheFocusBackToTheButtonThatOpenedIt) {
    int hub = 0, panel = 0;
    GameObject* hubRoot = screen("Hub", 0, std::nullopt, &hub);
    GameObject* other = world.createObject("Opener", &hubRoot->transform());
    auto* rt = other->addComponent<engine::RectTransform>();
    rt->setAnchor({0.5f, 0.8f});
    rt->size = {200, 80};
    auto* opener = other->addComponent<Button>();
    GameObject* panelRoot = screen("Panel", 10, 0.5f, &panel, false);
    subs.push_back(opener->onClick.subscribe([panelRoot] { panelRoot->setActive(true); }));
    frames({{}});
    ASSERT_EQ(focus(), "HubButton");

    frames({{"@640,576"}});  // a click on the opener
    ASSERT_EQ(top(), "Panel");
    EXPECT_EQ(focus(), "PanelButton");
    panelRoot->setActive(false);
    frames({{}});
    EXPECT_EQ(focus(), "Opener") << "a click opened it";

    world.ui().setFocus(world.find("HubButton")->getComponent<Button>());
    frames({{"tab"}, {"enter"}});
    ASSERT_EQ(top(), "Panel");
    frames({{"escape"}});  // no cancel of its own: Back does nothing, the panel stays
    panelRoot->setActive(false);
    frames({{}});
    EXPECT_EQ(focus(), "Opener") << "Enter opened it";
    EXPECT_EQ(hub, 0);
}

TEST_F(Stack, BackGoesToTheTopLayerOnlyAndNeverToTheSceneUnderIt) {
    int clicks = 0, sceneBack = 0, actions = 0;
    subs.push_back(world.ui().onBack.subscribe([&] { ++sceneBack; }));
    GameObject* root = screen("Dialog", 300, 0.01f, &clicks);
    auto& layer = ModalLayer::of(*root);
    Button* b = root->transform().find("DialogButton")->gameObject().getComponent<Button>();

    frames({{"escape"}});
    EXPECT_EQ(sceneBack, 0) << "a layer without a cancel takes Back and does nothing";
    EXPECT_EQ(clicks, 0);
    b->isCancel = true;
    frames({{"escape"}});
    EXPECT_EQ(clicks, 1) << "its cancel button";
    subs.push_back(layer.onCancel.subscribe([&] { ++actions; }));
    frames({{"escape"}});
    EXPECT_EQ(actions, 1) << "its own action before a button marked cancel";
    layer.cancelButton = b;
    frames({{"escape"}});
    EXPECT_EQ(clicks, 2) << "a cancel button it names comes first";
    layer.ignoreKeysFor = 10.0;
    root->setActive(false);
    root->setActive(true);
    frames({{"escape"}, {"enter"}});
    EXPECT_EQ(clicks, 2) << "keys that came with the layer go nowhere";
    EXPECT_EQ(sceneBack, 0);
    root->setActive(false);
    frames({{"escape"}});
    EXPECT_EQ(sceneBack, 1) << "no layer: the scene's back";
}

}  // namespace
