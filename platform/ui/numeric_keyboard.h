// The on-screen numeric keyboard: digits, delete and done. The player sees one keyboard that stays up while a
// script opens it every frame; whatever was typed on it since the last frame is kept.
#pragma once

#include <string>
#include <string_view>

namespace eh {

class NumericKeyboard {
  public:
    // Opens the keyboard showing `text`. A keyboard already up stays as it is, with its keys and done.
    void open(std::string_view text);
    void close();
    // The frame's end: a keyboard the player finished on that no script closed goes away, like a phone's.
    void endFrame();
    bool isOpen() const { return open_; }
    const std::string& text() const { return text_; }
    // The player has pressed done since the keyboard opened.
    bool done() const { return done_; }

    // Keys, as the player or a scenario presses them; ignored while the keyboard is closed.
    void type(std::string_view digits);
    void erase();
    // Every digit at once.
    void clear();
    void pressDone();

    // The game did not take what the player finished with: the keypad shows it as it goes. Counted, so the
    // window sees each refusal once however the frames fall.
    void refuse() { ++refusals_; }
    int refusals() const { return refusals_; }

  private:
    bool open_ = false;
    bool done_ = false;
    std::string text_;
    int refusals_ = 0;
};

}  // namespace eh
