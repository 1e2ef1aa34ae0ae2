#pragma once
// The stock menu: nitrous units ("NitrousCount", up to 100) and magnet units ("MagnetCount",
// up to 4) bought with coins by tapping named 3D buttons, "BuyNitrous" and "BuyMagnet", seen
// through `Cam`; "BackBtn" returns to `mainmenu`. A tap is a ray cast from the camera through
// the pointer: the press shows the button pushed in (and clicks), the release acts. A balance
// too low, or a full stock, leaves everything as it was, without a word.
//
// Keys and gamepads reach the same buttons through ClickButton, which the menu's focusable
// screen buttons laid over the 3D ones call.
#include <array>
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/object.h"
#include "engine/text_mesh.h"

class PurchaseItems : public engine::Behaviour {
public:
    TILT_TYPE(PurchaseItems)
    PurchaseItems();

    static constexpr int kMaxNitrous = 100;
    static constexpr int kMaxMagnets = 4;

    using Textures = std::array<std::string, 2>;  // 0 normal, 1 pressed

    // [Scene-set]
    engine::Ref<engine::Camera> Cam;
    int NitrousCost = 200;
    int MagnetCost = 1000;
    engine::Ref<engine::GameObject> mainmenu;
    engine::Ref<engine::GameObject> Storemenu;
    engine::Ref<engine::TextMesh> NitrousCountTxt;
    engine::Ref<engine::GameObject> MagnetPower1, MagnetPower2, MagnetPower3, MagnetPower4;
    engine::Ref<engine::MeshRenderer> BuyNitrousRender, BuyMagnetRender, BackRender;
    Textures BuyNitrousTexture{"key", "keyPressed"};
    Textures BuyMagnetTexture{"key", "keyPressed"};
    Textures BackTexture{"key", "keyPressed"};

    // [Run state]
    std::string hitObjName;

    void start() override;
    void update() override;

    // [Operations] A whole tap on the named button (press, then release), as the focusable
    // screen buttons give it.
    void ClickButton(std::string name);

private:
    // The name of the object tapped at a screen point through `Cam`.
    std::optional<std::string> hitAt(glm::vec2 point) const;
    void press(const std::string& name);
    // False when the handling of the frame ends here (a full nitrous stock).
    bool release(const std::string& name);
    void showNitrous();
    void showMagnets();
    void setTexture(const engine::Ref<engine::MeshRenderer>& r, const Textures& t, int index);
    int balance() const;
    void deduct(int coins);
};
