// The codes the run state's fields hold, by field: what the buttons act on, how doors and lids turn, where
// the player hides, what was dropped and where the doctor heads. Each has the type of its field and is
// compared exactly; 0 is idle, still or nothing.
#pragma once

// puutetundlikkus::misasi: what the action button acts on, set by the prompt with the button's caption.
inline constexpr float kActNone = 0.0f;
inline constexpr float kActCabinet1 = 1.0f;
inline constexpr float kActDoor1 = 2.0f;
inline constexpr float kActDoor2 = 3.0f;
inline constexpr float kActCabinet2 = 4.0f;
inline constexpr float kActDoor3 = 5.0f;
inline constexpr float kActDoor4 = 6.0f;
inline constexpr float kActDoor5 = 7.0f;
inline constexpr float kActSafe = 8.0f;
inline constexpr float kActBox = 9.0f;
inline constexpr float kActStick = 10.0f;
inline constexpr float kActStick1 = 11.0f;
inline constexpr float kActFridge = 12.0f;
inline constexpr float kActTable1 = 13.0f;
inline constexpr float kActTable2 = 14.0f;
inline constexpr float kActTable3 = 15.0f;
inline constexpr float kActTable4 = 16.0f;
inline constexpr float kActEscapeDoor = 20.0f;

// puutetundlikkus::misasikatte: what the take/drop button acts on. The escape key is voti, which the safe
// holds; the door-5 key is voti1.
inline constexpr float kItemNone = 0.0f;
inline constexpr float kItemEscapeKey = 1.0f;
inline constexpr float kItemAxe = 2.0f;
inline constexpr float kItemDoor5Key = 5.0f;

// puutetundlikkus::viskasinasjamaha: the item dropped in the last 2 s, which the doctor can hear land.
inline constexpr float kDroppedNothing = 0.0f;
inline constexpr float kDroppedEscapeKey = 1.0f;
inline constexpr float kDroppedDoor5Key = 2.0f;
inline constexpr float kDroppedAxe = 3.0f;

// The turning values of the doors (uks1lahti to uks5lahti) and cabinets (arstikapplahti, arstikapp2lahti).
// A door turns one of two ways; which of them opens it differs from door to door.
inline constexpr float kStill = 0.0f;
inline constexpr float kTurnsOneWay = 1.0f;
inline constexpr float kTurnsOtherWay = 2.0f;
inline constexpr float kCabinetOpens = 1.0f;
// Cabinet 1 only: its door shuts behind a player who hides inside.
inline constexpr float kCabinetShutsBehindPlayer = 2.0f;

// puutetundlikkus::fridgelahti, an int.
inline constexpr int kFridgeStill = 0;
inline constexpr int kFridgeOpens = 1;

// puutetundlikkus::tahabseifiavada: the safe's keypad.
inline constexpr float kKeypadIdle = 0.0f;
inline constexpr float kKeypadEntering = 1.0f;
// The right code is in and the safe's door turns.
inline constexpr float kKeypadRightCode = 2.0f;

// The hiding places: the table the player is under (puutetundlikkus::mislauall) and the place entered in the
// last 2.25 s (puutetundlikkus::justpeitis; the cabinet sets none). A table's code is its number.
inline constexpr float kNoHidingPlace = 0.0f;
inline constexpr float kTable1 = 1.0f;
inline constexpr float kTable2 = 2.0f;
inline constexpr float kTable3 = 3.0f;
inline constexpr float kTable4 = 4.0f;
inline constexpr float kBox = 5.0f;

// puutetundlikkus::kuhupeitu: the player stands in cabinet 1 while it is open and still, or hides in it.
inline constexpr float kOutsideCabinet = 0.0f;
inline constexpr float kInsideCabinet = 1.0f;

// puutetundlikkus::kasonkaes.
inline constexpr float kEndingOff = 0.0f;
inline constexpr float kEndingPlays = 1.0f;

// liikumine::kuhuliigub, an int: the doctor's target. The cellar to the outer door are his way points, which
// he draws from at random on arrival.
inline constexpr int kWaitsAtHidingPlace = 0;
inline constexpr int kToCellar = 1;
inline constexpr int kToEscapeDoor = 2;
inline constexpr int kToHisCabinet = 3;
inline constexpr int kToOuterDoor = 4;
inline constexpr int kChasesPlayer = 5;
inline constexpr int kToDoor5Key = 6;
inline constexpr int kToEscapeKey = 7;
inline constexpr int kToAxe = 8;

// liikumine::kasqueak, an int: the squeak timer's draw from 1 to 29; three of the draws play a squeak.
inline constexpr int kJustSqueaked = 0;
inline constexpr int kSqueakDraw = 5;
inline constexpr int kSqueak1Draw = 17;
inline constexpr int kSqueak2Draw = 23;
