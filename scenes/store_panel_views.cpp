// The store panel's pages of 3D buttons. Each page has its own camera looking at its buttons,
// placed far below the menu's world so that no other camera sees them, on a layer of their
// own that only that camera draws and taps. The camera's view fills a window of the page.
#include <string>
#include <vector>

#include "engine/box_collider.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/rect_transform.h"
#include "engine/text_mesh.h"
#include "garage/free_coins_ad_promotion.h"
#include "garage/purchase_items.h"
#include "common/scene_kit.h"
#include "scenes/store_panel_parts.h"
#include "scenes/store_panel_view.h"

using engine::GameObject;
using engine::MeshKind;
using engine::World;

namespace scenes::store {
namespace {

constexpr int kStockLayer = 8;
constexpr int kFreeCoinsLayer = 9;
constexpr glm::vec3 kStockPlace{0.0f, -3000.0f, 0.0f};
constexpr glm::vec3 kFreeCoinsPlace{0.0f, -3200.0f, 0.0f};
constexpr float kViewDistance = 10.0f;

void onLayer(GameObject& o, int layer) {
    o.layer = layer;
    for (engine::Transform* c : o.transform().children()) onLayer(c->gameObject(), layer);
}

engine::MaterialPtr unlit(glm::vec4 colour, std::string texture = {}) {
    engine::MaterialPtr m = engine::makeMaterial(colour, std::move(texture));
    m->unlit = true;
    return m;
}

engine::TextMesh* text3d(World& w, engine::Transform* parent, std::string name, std::string s,
                         glm::vec3 at, float size, glm::vec4 colour) {
    GameObject* o = node(w, parent, std::move(name), at);
    auto* t = o->addComponent<engine::TextMesh>();
    t->text = std::move(s);
    t->characterSize = size;
    t->color = colour;
    return t;
}

// A pressable 3D key: a box with a collider under the name the taps look for, and a caption on
// its face towards the camera.
engine::MeshRenderer* key(World& w, engine::Transform* parent, const std::string& name,
                          const std::string& caption, glm::vec3 at, glm::vec2 size,
                          glm::vec4 colour) {
    GameObject* k =
        part(w, parent, name, MeshKind::Box, unlit(colour, "key"), at, {size.x, size.y, 0.6f});
    k->addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    // Not a child of the key: the key's scale would stretch the caption.
    text3d(w, parent, name + "Caption", caption, at + glm::vec3(0.0f, 0.0f, -0.35f), 0.55f,
           {0.08f, 0.08f, 0.12f, 1.0f});
    return k->getComponent<engine::MeshRenderer>();
}

struct View {
    GameObject* pageObject;
    GameObject* root;  // the 3D content's root
    engine::Camera* camera;
    StorePanelView* fitter;
    GameObject* focus;  // holds the screen buttons over the 3D keys
};

// A page with a window onto a 3D place; the view's camera and content are parts of the page,
// so they show and hide with it.
View view(World& w, GameObject& panel, const std::string& name, glm::vec3 place, int layer) {
    View v{};
    v.pageObject = page(w, panel, name);
    GameObject* window = w.createObject(name + "View", &v.pageObject->transform());
    window->addComponent<engine::RectTransform>()->stretch();
    // Not drawn, but it takes the pointer: presses on the view are for the 3D keys (the page's
    // ray casts), never for whatever lies behind the panel.
    image(*window, {0.0f, 0.0f, 0.0f, 0.0f});

    v.root = node(w, &v.pageObject->transform(), name + "Place", place);
    GameObject* camObject = node(w, &v.root->transform(), name + "Camera", {});
    v.camera = camObject->addComponent<engine::Camera>();
    v.camera->clearFlags = engine::CameraClearFlags::SolidColor;
    v.camera->backgroundColor = {0.09f, 0.11f, 0.19f, 1.0f};
    v.camera->cullingMask = 1u << layer;
    v.camera->farClipPlane = 60.0f;
    // Drawn in the panel's place among the screen elements: over what lies behind the panel.
    v.camera->screenHost = window;

    v.fitter = v.pageObject->addComponent<StorePanelView>();
    v.fitter->camera = v.camera;
    v.fitter->window = window;
    v.fitter->distance = kViewDistance;

    // Focusable for keys and gamepads, but the pointer goes through to the 3D keys.
    v.focus = w.createObject(name + "Focus", &window->transform());
    v.focus->addComponent<engine::RectTransform>()->stretch();
    v.focus->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    return v;
}

// A screen button over a 3D key that gives `operation` the key's name when clicked.
void cover(World& w, View& v, GameObject& target, engine::MeshRenderer& key) {
    const std::string name = key.gameObject().name;
    GameObject* o = element(w, *v.focus, name + "Focus", {0.0f, 0.0f}, {}, {10.0f, 10.0f});
    o->addComponent<engine::Button>()->onClickActions.push_back(
        {&target, "ClickButton", engine::Arg(name)});
    v.fitter->covers.push_back({o, &key.gameObject()});
}

}  // namespace

GameObject* buildStockPage(World& w, GameObject& panel, GameObject& home) {
    View v = view(w, panel, "StockPage", kStockPlace, kStockLayer);
    auto* items = v.pageObject->addComponent<PurchaseItems>();
    items->Cam = v.camera;
    items->mainmenu = &home;
    items->Storemenu = v.pageObject;
    engine::Transform* at = &v.root->transform();
    const float z = kViewDistance;

    text3d(w, at, "NitrousTitle", "NITROUS", {-3.0f, 2.5f, z}, 0.6f, kInk);
    items->NitrousCountTxt = text3d(w, at, "NitrousCount", "0", {-3.0f, 1.4f, z}, 1.0f, kGold);
    engine::MeshRenderer* nitrous = key(w, at, "BuyNitrous", "BUY  200", {-3.0f, -0.6f, z},
                                        {4.2f, 1.5f}, {0.45f, 0.8f, 1.0f, 1.0f});

    text3d(w, at, "MagnetTitle", "MAGNETS", {3.0f, 2.5f, z}, 0.6f, kInk);
    const engine::MaterialPtr slotLook = unlit({0.25f, 0.28f, 0.4f, 1.0f});
    const engine::MaterialPtr markLook = unlit({1.0f, 0.3f, 0.3f, 1.0f}, "circle");
    std::vector<GameObject*> marks;
    for (int k = 0; k < PurchaseItems::kMaxMagnets; ++k) {
        const glm::vec3 p{1.65f + k * 0.9f, 1.4f, z};
        part(w, at, "MagnetSlot" + std::to_string(k + 1), MeshKind::Quad, slotLook,
             p + glm::vec3(0.0f, 0.0f, 0.05f), {0.75f, 0.75f, 1.0f});
        GameObject* mark = part(w, at, "MagnetPower" + std::to_string(k + 1), MeshKind::Quad,
                                markLook, p, {0.6f, 0.6f, 1.0f});
        mark->setActive(false);
        marks.push_back(mark);
    }
    items->MagnetPower1 = marks[0];
    items->MagnetPower2 = marks[1];
    items->MagnetPower3 = marks[2];
    items->MagnetPower4 = marks[3];
    engine::MeshRenderer* magnet = key(w, at, "BuyMagnet", "BUY  1000", {3.0f, -0.6f, z},
                                       {4.2f, 1.5f}, {1.0f, 0.55f, 0.5f, 1.0f});
    engine::MeshRenderer* back =
        key(w, at, "BackBtn", "BACK", {0.0f, -2.55f, z}, {2.6f, 1.0f}, {0.8f, 0.82f, 0.9f, 1.0f});

    items->BuyNitrousRender = nitrous;
    items->BuyMagnetRender = magnet;
    items->BackRender = back;
    for (engine::MeshRenderer* k : {nitrous, magnet, back}) cover(w, v, *v.pageObject, *k);
    onLayer(*v.root, kStockLayer);
    v.pageObject->setActive(false);
    return v.pageObject;
}

GameObject* buildFreeCoinsPage(World& w, GameObject& panel, GameObject& home) {
    View v = view(w, panel, "FreeCoinsPage", kFreeCoinsPlace, kFreeCoinsLayer);
    auto* promotion = v.pageObject->addComponent<freeCoinsADpromotion>();
    promotion->Cam = v.camera;
    promotion->BIKESelectionMenu = &home;
    engine::Transform* at = &v.root->transform();
    const float z = kViewDistance;

    text3d(w, at, "FreeCoinsTitle", "FREE COINS", {0.0f, 2.3f, z}, 0.9f, kGold);
    text3d(w, at, "FreeCoinsMessage", "No offer right now. Come back later!", {0.0f, 1.1f, z},
           0.45f, kInk);
    engine::MeshRenderer* download =
        key(w, at, "Download", "GET", {-2.4f, -0.9f, z}, {3.6f, 1.4f}, {0.42f, 0.6f, 0.4f, 1.0f});
    engine::MeshRenderer* back =
        key(w, at, "BACK", "BACK", {2.4f, -0.9f, z}, {3.6f, 1.4f}, {0.8f, 0.82f, 0.9f, 1.0f});
    for (engine::MeshRenderer* k : {download, back}) cover(w, v, *v.pageObject, *k);
    onLayer(*v.root, kFreeCoinsLayer);
    v.pageObject->setActive(false);
    return v.pageObject;
}

}  // namespace scenes::store
