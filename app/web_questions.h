// What the page may ask the game outside its test hook: whether the player is caught right now
// (eh_web_player_caught), to buzz the phone.
#pragma once

namespace eh {
class Engine;
}

// The engine the page's questions are about; it must live as long as the page.
void answerPageQuestions(const eh::Engine& engine);
