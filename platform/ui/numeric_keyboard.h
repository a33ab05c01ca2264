// The on-screen numeric keyboard: digits, delete and done.
#pragma once

#include <string>
#include <string_view>

namespace eh {

class NumericKeyboard {
public:
    // Opens the keyboard showing `text`.
    void open(std::string_view text);
    void close();
    bool isOpen() const { return open_; }
    const std::string& text() const { return text_; }
    // The player has pressed done since the keyboard opened.
    bool done() const { return done_; }

    // Keys, as the player or a scenario presses them; ignored while the keyboard is closed.
    void type(std::string_view digits);
    void erase();
    void pressDone();

private:
    bool open_ = false;
    bool done_ = false;
    std::string text_;
};

}  // namespace eh
