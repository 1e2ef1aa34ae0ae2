#include "common/vexa_application.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/scene_names.h"

void VEXAApplication::LoadLevel(const std::string& name) {
    engine::World* w = engine::World::tryGet();
    if (!w) return;
    if (w->asyncLoadRunning()) {
        // Loading over a build in progress would throw its work away unseen.
        engine::Log::line("LoadLevel(\"", name, "\") refused: a scene is still loading");
        return;
    }
    w->prefs().setString(kSceneToLoadKey, name);
    w->loadScene(scene_names::kLoadingAnimated);
}
