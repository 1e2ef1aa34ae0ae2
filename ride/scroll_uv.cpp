#include "ride/scroll_uv.h"

#include "engine/mesh_renderer.h"
#include "engine/world.h"

void scrollUv::start() {
    if (mat) return;
    if (engine::MeshRenderer* r = gameObject().getComponent<engine::MeshRenderer>()) {
        r->material();  // makes the renderer's material its own, so other objects keep theirs
        mat = r->sharedMaterial;
    }
}

void scrollUv::lateUpdate() {
    uvOffset += uvAnimationRate * world().time().deltaTime;
    if (mat) mat->setTextureOffset(textureName, uvOffset);
}
