// Declares the platform's own components (canvases, buttons, text labels, sound sources) to a registry; a
// sound source's clip must be one of `clips`, which must outlive the registry.
#pragma once

namespace eh {

class Registry;
struct ClipSet;
void registerPlatformComponents(Registry& registry, const ClipSet& clips);

}  // namespace eh
