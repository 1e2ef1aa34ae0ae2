// The HUD's read-outs over the 3D view: each sits on a dark plate drawn behind it (light text
// over the sky and the road's white lines stays readable), from the side it grows from; the
// plates lie on the screen and clear of one another, of the hints, the help panel, the pedals
// and the speedometer, on every window shape: the layout anchors each to its edge or the centre
// and scales them all by one factor, so the shapes keep their proportions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/mesh_renderer.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "engine/text_mesh.h"
#include "run_ui/hud_fixture.h"

namespace {

using hudtest::describe;
using hudtest::HudFixture;
using hudtest::inWindowPixels;
using hudtest::overlap;

// Where a text's first glyphs are drawn: the side of its rect it is aligned to.
glm::vec2 textOriginOf(const engine::ScreenText& t, const engine::ScreenRect& r) {
    const int a = static_cast<int>(t.alignment);
    const float x = a % 3 == 0   ? r.x + 2.0f
                    : a % 3 == 1 ? r.x + r.width * 0.5f
                                 : r.x + r.width - 2.0f;
    const float y = a / 3 == 0   ? r.y + 2.0f
                    : a / 3 == 1 ? r.y + r.height * 0.5f
                                 : r.y + r.height - 2.0f;
    return {x, y};
}

// A descendant by name, shown or not.
engine::GameObject* descendant(engine::Transform& root, const std::string& name) {
    if (root.gameObject().name == name) return &root.gameObject();
    for (engine::Transform* child : root.children())
        if (engine::GameObject* found = descendant(*child, name)) return found;
    return nullptr;
}

// Whether a rect comes within `radius` of a point.
bool reaches(const engine::ScreenRect& r, glm::vec2 centre, float radius) {
    const glm::vec2 nearest =
        glm::clamp(centre, glm::vec2(r.x, r.y), glm::vec2(r.x + r.width, r.y + r.height));
    return glm::length(nearest - centre) < radius;
}

glm::vec2 textOrigin(const engine::ScreenText& t, glm::vec2 window) {
    return textOriginOf(t, inWindowPixels(t.screenRect(), window));
}

class HudLayout : public HudFixture {
protected:
    engine::ScreenRect rectOf(const std::string& name) {
        engine::GameObject* o = descendant(hud()->gpController->gameUi->transform(), name);
        if (!o) o = world.find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? inWindowPixels(engine::RectTransform::screenRectOf(*o), window)
                 : engine::ScreenRect{};
    }
    // The ride in a window of this shape; the layout's scale there.
    float loadAt(glm::vec2 shape) {
        window = shape;
        world.cameras().setScreenSize(window);
        load();
        return engine::ScreenLayout{window}.scale();
    }
    glm::vec2 window{1280.0f, 720.0f};
};

TEST_F(HudLayout, ReadOutsSitOnPlatesOnTheScreenClearOfTheOtherControls) {
    for (glm::vec2 shape : hudtest::kWindowShapes) {
        SCOPED_TRACE(hudtest::shapeName(shape));
        const float scale = loadAt(shape);
        const struct {
            const char* readOut;
            const char* plate;
        } readOuts[] = {
            {"SpeedText", "SpeedPlate"},
            {"DistanceText", "DistancePlate"},
            {"GamePlayScoreText", "ScorePlate"},
            {"ScoreCaption", "ScorePlate"},
            {"ScoreText", "ScorePlate"},
            {"CoinsText", "CoinsPlate"},
            {"MultiplierValueText", "MultiplierPlate"},
            {"LightOff", "LightsPlate"},
        };
        const engine::ScreenRect screen{0.0f, 0.0f, window.x, window.y};
        std::vector<std::string> plates;
        for (const auto& r : readOuts) {
            SCOPED_TRACE(r.readOut);
            engine::GameObject* text = world.find(r.readOut);
            engine::GameObject* plate = world.find(r.plate);
            ASSERT_NE(text, nullptr);
            ASSERT_NE(plate, nullptr);
            auto* t = text->getComponent<engine::ScreenText>();
            auto* back = plate->getComponent<engine::Image>();
            ASSERT_NE(t, nullptr);
            ASSERT_NE(back, nullptr);
            // Drawn first: screen elements are drawn parents before children, earlier siblings
            // first.
            const bool behind = text->transform().isChildOf(plate->transform()) ||
                                plate->transform().parent() == text->transform().parent();
            EXPECT_TRUE(behind);
            EXPECT_FALSE(back->raycastTarget);
            EXPECT_GE(back->color.a, 0.5f);
            EXPECT_LT(back->color.r + back->color.g + back->color.b, 0.6f);
            const engine::ScreenRect p = inWindowPixels(back->screenRect(), window);
            EXPECT_TRUE(p.contains(textOrigin(*t, window)))
                << describe(p) << " text " << describe(t->screenRect());
            if (std::find(plates.begin(), plates.end(), r.plate) == plates.end())
                plates.push_back(r.plate);
        }

        std::vector<std::pair<std::string, engine::ScreenRect>> others;
        for (const char* name : {"Hint0", "Hint1", "Hint2", "HelpPanel", "RacePedal", "BrakePedal",
                                 "NitrousMeter", "CoinsContainer"})
            others.emplace_back(name, rectOf(name));
        // The round controls in front of the interface camera, where it shows them: the
        // speedometer's dial, 130 reference pixels across, and the camera and pause controls, 68
        // pixels across, at the layout's scale.
        const struct {
            const char* name;
            float radius;
        } roundControls[] = {
            {"Speedometer", 65.0f}, {"CameraChangeAngleBtn", 34.0f}, {"pauseIngame", 34.0f}};
        struct Round {
            const char* name;
            glm::vec2 centre;
            float radius;
        };
        std::vector<Round> rounds;
        for (const auto& r : roundControls) {
            engine::GameObject* o = world.find(r.name);
            ASSERT_NE(o, nullptr) << r.name;
            const glm::vec3 v = hud()->UICamera->worldToViewportPoint(o->transform().position());
            rounds.push_back({r.name, {v.x * window.x, (1.0f - v.y) * window.y}, r.radius * scale});
        }
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            const Round& a = rounds[i];
            EXPECT_TRUE(a.centre.x - a.radius >= 0 && a.centre.x + a.radius <= window.x &&
                        a.centre.y - a.radius >= 0 && a.centre.y + a.radius <= window.y)
                << a.name;
            for (std::size_t j = i + 1; j < rounds.size(); ++j)
                EXPECT_GT(glm::distance(a.centre, rounds[j].centre), a.radius + rounds[j].radius)
                    << a.name << " vs " << rounds[j].name;
            for (const auto& [name, rect] : others)
                EXPECT_FALSE(reaches(rect, a.centre, a.radius)) << a.name << " vs " << name;
        }

        for (std::size_t i = 0; i < plates.size(); ++i) {
            SCOPED_TRACE(plates[i]);
            const engine::ScreenRect p = rectOf(plates[i]);
            EXPECT_TRUE(p.x >= screen.x && p.y >= screen.y && p.x + p.width <= screen.width &&
                        p.y + p.height <= screen.height)
                << describe(p);
            for (std::size_t j = i + 1; j < plates.size(); ++j)
                EXPECT_FALSE(overlap(p, rectOf(plates[j]))) << plates[j];
            for (const auto& [name, rect] : others) {
                if (plates[i] == "CoinsPlate" && name == "CoinsContainer") continue;
                EXPECT_FALSE(overlap(p, rect))
                    << name << " " << describe(rect) << " vs " << describe(p);
            }
            for (const auto& round : rounds)
                EXPECT_FALSE(reaches(p, round.centre, round.radius))
                    << round.name << " vs " << describe(p);
        }
    }
}

}  // namespace

namespace {

// Whether anything of an object draws: an enabled picture or caption of it, while it is shown.
bool draws(engine::GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (engine::MeshRenderer* r : o.getComponentsInChildren<engine::MeshRenderer>())
        if (r->enabled()) return true;
    for (engine::TextMesh* t : o.getComponentsInChildren<engine::TextMesh>())
        if (t->enabled()) return true;
    return false;
}

// On a wide window the pause panel's settings and keys come down to the brake and the
// speedometer, which are no screen elements: the panel's shade dims them but their captions
// would still read through it. Whatever of theirs lies under the panel draws nothing while it is
// up, and is back when the ride resumes.
TEST_F(HudLayout, NoInRunControlShowsUnderThePausePanelsSettingsAndKeys) {
    for (glm::vec2 shape : hudtest::kWindowShapes) {
        SCOPED_TRACE(hudtest::shapeName(shape));
        const float scale = loadAt(shape);
        seconds(0.5);
        key("p");
        ASSERT_TRUE(hud()->isPaused());
        step();
        std::vector<std::pair<std::string, engine::ScreenRect>> panel;
        for (const char* name : {"Settings", "Keys"}) {
            engine::GameObject* o = descendant(hud()->pauseController->transform(), name);
            ASSERT_NE(o, nullptr) << name;
            panel.emplace_back(name,
                               inWindowPixels(engine::RectTransform::screenRectOf(*o), window));
        }
        // The brake, 140x190 reference pixels, and the dial, 130 across, where the interface
        // camera shows them.
        const struct {
            const char* name;
            glm::vec2 halfSize;
        } controls[] = {{"BrakeButton", {70.0f, 95.0f}}, {"Speedometer", {65.0f, 65.0f}}};
        std::vector<engine::GameObject*> underThePanel;
        for (const auto& c : controls) {
            engine::GameObject* o = world.find(c.name);
            ASSERT_NE(o, nullptr) << c.name;
            const glm::vec3 v = hud()->UICamera->worldToViewportPoint(o->transform().position());
            const glm::vec2 centre{v.x * window.x, (1.0f - v.y) * window.y};
            const glm::vec2 half = c.halfSize * scale;
            const engine::ScreenRect place{centre.x - half.x, centre.y - half.y, 2.0f * half.x,
                                           2.0f * half.y};
            for (const auto& [name, rect] : panel)
                if (overlap(place, rect)) {
                    EXPECT_FALSE(draws(*o)) << c.name << " under the panel's " << name;
                    underThePanel.push_back(o);
                }
        }
        if (shape.x / shape.y > 1.7f) {
            EXPECT_FALSE(underThePanel.empty()) << "the case this is about: a wide window";
        }
        key("p");
        ASSERT_FALSE(hud()->isPaused());
        step();
        for (engine::GameObject* o : underThePanel) EXPECT_TRUE(draws(*o)) << o->name;
    }
}

}  // namespace
