/*
 * Rewrites the card from the shared day number each frame, but picks the next scene just once, on
 * the first frame.
 */
#include "flow/surnudstseen.h"

#include <string>

void surnudstseen::onFrame() {
    bool playable = mitmespaev <= 3;
    paevatext->setText(playable ? "Day  " + std::to_string(mitmespaev) : "Game Over");
    // The card leaves 5 s after its first frame.
    if (leaving_) return;
    // Set before start(), so later frames can't begin a second countdown.
    leaving_ = true;
    start(playable ? mainscene() : uus());
}

eh::Sequence surnudstseen::mainscene() {
    co_await eh::wait(5.0f);
    loadScene("mainscene");
}

eh::Sequence surnudstseen::uus() {
    co_await eh::wait(5.0f);
    loadScene("avastseeen");
}
