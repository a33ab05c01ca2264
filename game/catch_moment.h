// Whether the doctor holds the player: from his catch until the scene gives way to the day card. The web
// page buzzes the phone when this turns true.
#pragma once

#include "platform/core/scene.h"

bool playerCaught(const eh::Scene& scene);
