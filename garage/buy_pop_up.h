#pragma once
// A confirmation pop-up for buying a bike that is answered by tapping 3D objects: a release of
// the pointer casts a ray from `uiCamera` (500 units at most); a hit named "YES" buys the bike of
// "SelectedBus" for BIKECost coins, "NO" closes it. Either way the bike menu comes back.
//
// The purchase is checked against the balance (a balance that cannot pay buys nothing and
// closes the pop-up as "NO" does), and a bike bought here is unlocked like one bought on the
// vehicle panel ("LockBus" + n), besides its own "isBIKE" + n + "Purchased" flag.
#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/text_mesh.h"

class buyPopUP : public engine::Behaviour {
public:
    TILT_TYPE(buyPopUP)

    // [Scene-set]
    engine::Ref<engine::TextMesh> costText;
    engine::Ref<engine::GameObject> BIKESelectionMenu;
    engine::Ref<engine::Camera> uiCamera;

    // The cost shown and deducted; whoever opens the pop-up sets it.
    static inline int BIKECost = 0;

    void onEnable() override;
    void update() override;

private:
    void close();
};
