// Declares the scenery scripts, their references and fields to the registry.
#pragma once

namespace eh {
class Registry;
}

void registerSceneryScripts(eh::Registry& registry);
