// Declares the player's interaction scripts, their references and fields to the registry.
#pragma once

namespace eh {
class Registry;
}

void registerInteractionScripts(eh::Registry& registry);
