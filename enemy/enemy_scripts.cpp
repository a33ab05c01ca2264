#include "enemy/enemy_scripts.h"

#include "enemy/liikumine.h"
#include "platform/core/registry.h"

void registerEnemyScripts(eh::Registry& registry) {
    registry.add<liikumine>("liikumine").classVar("kuhuliigub", &liikumine::kuhuliigub, 0);
}
