// Declares the platform's own components (canvases, buttons, text labels, sound sources) to a registry.
#pragma once

namespace eh {

class Registry;
void registerPlatformComponents(Registry& registry);

}  // namespace eh
