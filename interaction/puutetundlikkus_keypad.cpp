// The safe's keypad: while the player enters the code the numeric keyboard stays up and is read every frame,
// and the safe opens as soon as the typed text is the code, whether or not the player has finished.
#include "interaction/codes.h"
#include "interaction/door_turns.h"
#include "interaction/puutetundlikkus.h"
#include "platform/engine/engine.h"

void puutetundlikkus::keypad() {
    if (seiflahti) {
        tahabseifiavada = kKeypadIdle;
    } else {
        // Again in every frame while the door turns, each frame with one more seifavab.
        if (tahabseifiavada == kKeypadRightCode && oigeparoolon) {
            closeKeyboard();
            turnAboutHinge(*seifiuks, *seifiukskeerleb, kSenseD);
            start(seifavab());
        }
        if (tahabseifiavada == kKeypadEntering) {
            // Opened anew every frame with the text so far; a keyboard already up keeps what was typed since.
            kayboard = &engine().keyboard();
            kayboard->open(parool.value_or(""));
            parool = kayboard->text();
            if (kayboard->done()) {
                // Finished on a wrong code: the keypad shows the player it was not taken.
                if (parool != oigeparool) kayboard->refuse();
                kayboard->close();
                tahabseifiavada = kKeypadIdle;
            }
        }
    }
    // In every state: nothing typed yet is no code, and an exact match opens the safe before done.
    if (parool && parool == oigeparool) {
        tahabseifiavada = kKeypadRightCode;
        closeKeyboard();
        oigeparoolon = true;
    }
}

void puutetundlikkus::closeKeyboard() {
    if (kayboard) kayboard->close();
}

eh::Sequence puutetundlikkus::seifavab() {
    co_await eh::wait(kSeifTurn.seconds);
    tahabseifiavada = kKeypadIdle;
    seiflahti = true;
}
