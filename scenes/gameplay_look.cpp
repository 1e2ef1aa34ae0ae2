/*
 * Makes opaque materials through colour, whose result facade and lamp then adjust by one property
 * each.
 */
#include "scenes/gameplay_look.h"

using engine::MaterialPtr;

namespace scenes {

MaterialPtr colour(float r, float g, float b, std::string texture) {
    return engine::makeMaterial({r, g, b, 1.0f}, std::move(texture));
}

MaterialPtr facade(float r, float g, float b) {
    MaterialPtr m = colour(r, g, b, "windows");
    // The windows picture repeats 3 times along u and 4 along v.
    m->setTextureScale("_MainTex", {3.0f, 4.0f});
    return m;
}

MaterialPtr lamp(float r, float g, float b) {
    MaterialPtr m = colour(r, g, b);
    m->emissive = {r, g, b};
    return m;
}

}  // namespace scenes
