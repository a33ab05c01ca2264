// What the bot does in the house, one thing a function, each as a player would do it with the stick and the
// on-screen buttons. The plans of autoplay.h put them in order.
#pragma once

#include <string>

class Bot;
struct BotMemory;

void openCabinet(Bot& bot, const std::string& volume);
void takeItem(Bot& bot, const std::string& item);
void dropItem(Bot& bot);
void knockSticksDown(Bot& bot, BotMemory& memory);
void readNote(Bot& bot, BotMemory& memory);
void enterCode(Bot& bot, const BotMemory& memory);
// At the safe with both sticks down, the keypad is offered.
bool safeOffersKeypad(Bot& bot);
void unlockDoor5(Bot& bot, BotMemory& memory);
void escape(Bot& bot);
// Walks at the doctor until he catches it (DayOver).
void meetDoctor(Bot& bot);
