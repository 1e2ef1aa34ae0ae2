#pragma once
// The building blocks of scene content, shared by every scene: plain nodes and mesh parts of
// the 3D world, and screen elements (rects, texts, labels, images, buttons) placed and sized in
// reference pixels.
#include <glm/glm.hpp>
#include <string>

#include "engine/arg.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/screen_text.h"
#include "engine/transform.h"

namespace engine {
class Button;
class Camera;
class Image;
class World;
}  // namespace engine

namespace scenes {

// The interface's colours: light ink for text, gold for scores and titles, dim for captions.
inline constexpr glm::vec4 kInk{0.95f, 0.96f, 1.0f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
inline constexpr glm::vec4 kDim{0.72f, 0.76f, 0.86f, 1.0f};
// Plain white: the colour texts and images have unless told otherwise.
inline constexpr glm::vec4 kWhite{1.0f};

// [World] -------------------------------------------------------------------------------------

// An empty object at a local position and rotation (Euler degrees) under `parent` (none: the
// scene's root).
engine::GameObject* node(engine::World& w, engine::Transform* parent, std::string name,
                         glm::vec3 position = {}, glm::vec3 euler = {});

// A node drawn as a mesh of `scale` in one material.
engine::GameObject* part(engine::World& w, engine::Transform* parent, std::string name,
                         engine::MeshKind mesh, const engine::MaterialPtr& m, glm::vec3 position,
                         glm::vec3 scale, glm::vec3 euler = {});

// The scene's main camera ("Main Camera", tagged "MainCamera") clearing to a plain colour, as
// the menus and screens without a world of their own have.
engine::Camera* mainCamera(engine::World& w, glm::vec4 background);

// [Screen] ------------------------------------------------------------------------------------

// A screen element anchored to a point of its parent's rect, its pivot at the same point.
engine::GameObject* element(engine::World& w, engine::GameObject& parent, std::string name,
                            glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A screen element centred on a point of its parent's rect.
engine::GameObject* centredElement(engine::World& w, engine::GameObject* parent, std::string name,
                                   glm::vec2 anchor, glm::vec2 size);

// Text on an existing element.
engine::ScreenText* text(engine::GameObject& o, std::string s, float fontSize,
                         engine::TextAlignment alignment, glm::vec4 colour = kWhite);

// A text on its own anchored element (see `element`).
engine::ScreenText* label(engine::World& w, engine::GameObject& parent, std::string name,
                          std::string s, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                          float fontSize, engine::TextAlignment alignment,
                          glm::vec4 colour = kWhite);

// A text filling its parent's rect less `margins` on each side.
engine::ScreenText* fillLabel(engine::World& w, engine::GameObject& parent, std::string name,
                              std::string s, float fontSize, engine::TextAlignment alignment,
                              glm::vec2 margins = {0.0f, 0.0f});

// A dark see-through backing behind read-outs that lie over the sky and the road, so that light
// text stays readable whatever passes behind it. It takes no presses.
engine::GameObject* plate(engine::World& w, engine::GameObject& parent, std::string name,
                          glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

// A picture on an existing element: a colour, and a sprite or a plain rectangle.
engine::Image* image(engine::GameObject& o, glm::vec4 colour, std::string sprite = {});

// A screen button on a dark plate with a light caption, which sends `operation` (with `arg`) to
// `target` when clicked.
engine::Button* button(engine::World& w, engine::GameObject& parent, std::string name,
                       std::string caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       engine::GameObject& target, std::string operation, engine::Arg arg = {});

}  // namespace scenes
