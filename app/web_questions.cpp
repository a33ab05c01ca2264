/*
 * Remembers the engine handed over by answerPageQuestions and answers the page's exported question
 * from its current scene, or 0 before then.
 */
#include "app/web_questions.h"

#include <emscripten/emscripten.h>

#include "game/catch_moment.h"
#include "platform/engine/engine.h"

namespace {

const eh::Engine* asked = nullptr;

}  // namespace

void answerPageQuestions(const eh::Engine& engine) {
    asked = &engine;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int eh_web_player_caught() {
    return asked && playerCaught(asked->scene()) ? 1 : 0;
}

}  // extern "C"
