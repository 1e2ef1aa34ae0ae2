/*
 * Builds scene content by creating objects through the World, attaching components and filling in
 * their fields. The larger builders stand on the smaller ones: part extends node, while label,
 * plate and button start from element and then add a text or an image to it. Nothing is remembered
 * between calls, so calling a builder twice with the same name asks the world for two objects.
 * Each builder returns the object or component it made, so callers can adjust it further or pass
 * it on as a parent.
 */
#include "common/scene_kit.h"

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/world.h"

using engine::GameObject;
using engine::World;

namespace scenes {

engine::Camera* mainCamera(World& w, glm::vec4 background) {
    GameObject* o = w.createObject("Main Camera");
    o->tag = "MainCamera";
    auto* camera = o->addComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    return camera;
}

GameObject* node(World& w, engine::Transform* parent, std::string name, glm::vec3 position,
                 glm::vec3 euler) {
    GameObject* o = w.createObject(std::move(name), parent);
    o->transform().localPosition = position;
    o->transform().localRotation = engine::quatFromEuler(euler);
    return o;
}

GameObject* part(World& w, engine::Transform* parent, std::string name, engine::MeshKind mesh,
                 const engine::MaterialPtr& m, glm::vec3 position, glm::vec3 scale,
                 glm::vec3 euler) {
    GameObject* o = node(w, parent, std::move(name), position, euler);
    // node sets only position and rotation, so the scale has to be applied here.
    o->transform().localScale = scale;
    o->addComponent<engine::MeshRenderer>(mesh, m);
    return o;
}

GameObject* element(World& w, GameObject& parent, std::string name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size) {
    GameObject* o = w.createObject(std::move(name), &parent.transform());
    auto* rect = o->addComponent<engine::RectTransform>();
    rect->setAnchor(anchor);
    // Sharing one point between anchor and pivot makes `position` an offset from matching points:
    // with anchor (1, 1) and position (0, 0), the element's own (1, 1) corner lies exactly on the
    // parent's.
    rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->size = size;
    return o;
}

GameObject* centredElement(World& w, GameObject* parent, std::string name, glm::vec2 anchor,
                           glm::vec2 size) {
    // A null parent is allowed here, unlike in element, and creates the object without one. The
    // pivot is not set, so centring rests on RectTransform's default pivot.
    GameObject* o = w.createObject(std::move(name), parent ? &parent->transform() : nullptr);
    auto* rect = o->addComponent<engine::RectTransform>();
    rect->setAnchor(anchor);
    rect->size = size;
    return o;
}

engine::ScreenText* text(GameObject& o, std::string s, float fontSize,
                         engine::TextAlignment alignment, glm::vec4 colour) {
    auto* t = o.addComponent<engine::ScreenText>();
    t->text = std::move(s);
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = colour;
    return t;
}

engine::ScreenText* label(World& w, GameObject& parent, std::string name, std::string s,
                          glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize,
                          engine::TextAlignment alignment, glm::vec4 colour) {
    return text(*element(w, parent, std::move(name), anchor, position, size), std::move(s),
                fontSize, alignment, colour);
}

engine::ScreenText* fillLabel(World& w, GameObject& parent, std::string name, std::string s,
                              float fontSize, engine::TextAlignment alignment, glm::vec2 margins) {
    GameObject* o = w.createObject(std::move(name), &parent.transform());
    auto* rect = o->addComponent<engine::RectTransform>();
    rect->stretch();
    // On a stretched rect the size is added to the parent's, so it must be negative to shrink:
    // margins (10, 5) give (-20, -10), which takes 10 off the left and right and 5 off the top and
    // bottom.
    rect->size = -2.0f * margins;
    return text(*o, std::move(s), fontSize, alignment);
}

engine::Image* image(GameObject& o, glm::vec4 colour, std::string sprite) {
    auto* i = o.addComponent<engine::Image>();
    i->color = colour;
    i->sprite = std::move(sprite);
    return i;
}

GameObject* plate(World& w, GameObject& parent, std::string name, glm::vec2 anchor,
                  glm::vec2 position, glm::vec2 size) {
    GameObject* o = element(w, parent, std::move(name), anchor, position, size);
    image(*o, {0.02f, 0.03f, 0.07f, 0.55f})->raycastTarget = false;
    return o;
}

engine::Button* button(World& w, GameObject& parent, std::string name, std::string caption,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, GameObject& target,
                       std::string operation, engine::Arg arg) {
    GameObject* o = element(w, parent, std::move(name), anchor, position, size);
    image(*o, {0.16f, 0.2f, 0.3f, 0.92f});
    auto* b = o->addComponent<engine::Button>();
    b->onClickActions.push_back({&target, std::move(operation), std::move(arg)});
    // The caption has the button's size and sits centred on it, so it covers the plate exactly. It
    // is not stretched as in fillLabel, so changing the button's size afterwards means changing
    // the label's too.
    label(w, *o, "Label", std::move(caption), {0.5f, 0.5f}, {}, size, 24.0f,
          engine::TextAlignment::MiddleCenter, kInk);
    return b;
}

}  // namespace scenes
