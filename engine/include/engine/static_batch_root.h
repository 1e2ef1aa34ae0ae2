#pragma once
// Marks an object whose descendants' meshes keep their place, size and look relative to it (a
// road segment's scenery): the window renderer merges them into a few large meshes, one per
// texture, and draws those with the root's placement, wherever the root is moved. Each part is
// still culled on its own, so visibility, culling layers and the look stay exactly those of the
// separate meshes. A part that moves relative to the root or changes its material after all is
// drawn on its own again; the merge is made anew without it. Headless runs ignore the mark.
#include "engine/component.h"

namespace engine {

class StaticBatchRoot : public Component {
public:
    TILT_TYPE(StaticBatchRoot)
};

}  // namespace engine
