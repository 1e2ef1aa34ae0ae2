#include "ride/bike_camera.h"

#include "common/game_settings.h"
#include "engine/world.h"

#include "engine/camera.h"
#include "engine/log.h"
#include "ride/game_play_controller.h"

BIKECamera::BIKECamera() {
    operation("ChangeCamera", &BIKECamera::ChangeCamera);
    operation("disableScript", &BIKECamera::disableScript);
}

void BIKECamera::start() {
    Static = this;
    // The view the player chose to start rides in (the settings' camera section).
    const int view = settings::get(world().prefs(), settings::kStartView);
    for (int i = 0; i < view && i + 1 < static_cast<int>(OffectTypes.size()); ++i) ChangeCamera();
}

void BIKECamera::ChangeCamera() {
    ++camIndex;
    bool firstPerson = false;
    // Three modes give 0, 1, 2, 0; the signed cast lets an empty list compare as -1.
    if (camIndex > static_cast<int>(OffectTypes.size()) - 1)
        camIndex = 0;
    else
        firstPerson = camIndex == 1;

    engine::GameObject* bike = targetTrans.get();
    engine::GameObject* view = bike && bike->transform().childCount() > 0
                                   ? &bike->transform().child(0)->gameObject()
                                   : nullptr;
    engine::Camera* camera = gameObject().getComponent<engine::Camera>();
    if (view) view->setActive(firstPerson);
    if (camera) camera->setEnabled(!firstPerson);
    isInnerCamera = firstPerson;
}

void BIKECamera::lateUpdate() {
    const std::size_t mode = static_cast<std::size_t>(camIndex);
    // Both lists must have an entry for every mode; a scene that falls short keeps the camera
    // where it is rather than reading past their ends.
    if (mode >= OffectTypes.size() || mode >= camRotations.size()) return;
    offset = OffectTypes[mode];
    transform().setEulerAngles(camRotations[mode]);

    engine::GameObject* target = targetTrans.get();
    if (!GamePlayController::isGameEnded && target) {
        // Only z follows the bike: with offset.z at -8 and the bike at 100, the camera sits at 92.
        transform().setPosition({offset.x, offset.y, target->transform().position().z + offset.z});
        return;
    }
    transform().translate(transform().forward() * speed);
    if (!justOnce) {
        justOnce = true;
        invoke("disableScript", 0.4f);
    }
}

void BIKECamera::disableScript() {
    speed = 0;
}
