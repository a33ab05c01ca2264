// Marks an object whose solid colliders, and those of everything below it, are baked into the walk mesh.
// Door leaves are left unmarked so that an open doorway can be walked through.
#pragma once

#include "platform/core/component.h"

namespace eh {

class WalkMeshGeometry : public Component {};

}  // namespace eh
