// Declares the scene-flow scripts, their references and fields to the registry.
#pragma once

namespace eh {
class Registry;
}

void registerFlowScripts(eh::Registry& registry);
