/*
 * Both offsets advance before the renderer is checked, so a renderer that was disabled for 2
 * seconds shows its textures 2 seconds further along once enabled, not where they stopped.
 */
#include "ride/uvscro.h"

#include "engine/mesh_renderer.h"
#include "engine/world.h"

void uvscro::lateUpdate() {
    const float dt = world().time().deltaTime;
    uvOffset += uvAnimationRate * dt;
    uvOffset2 += uvAnimationRate2 * dt;
    engine::MeshRenderer* r = gameObject().getComponent<engine::MeshRenderer>();
    if (!r || !r->enabled() || materialIndex != 0) return;
    engine::Material& m = r->material();
    m.setTextureOffset(textureName, uvOffset);
    m.setTextureOffset(textureName2, uvOffset2);
}
