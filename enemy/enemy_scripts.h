// Declares the doctor's scripts, their references and fields to the registry.
#pragma once

namespace eh {
class Registry;
}

void registerEnemyScripts(eh::Registry& registry);
