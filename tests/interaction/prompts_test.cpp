// The prompts: standing in a named volume shows a button with its caption and records what a press will act
// on, only while the volume's conditions hold; leaving the volume withdraws it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/support/escape_ready.h"
#include "tests/support/house_test.h"

namespace {

using P = puutetundlikkus;

void sticksDown(P&) {
    P::pulkpeal = P::pulk1peal = false;
}
void at(P& c, float x, float z) {
    eh::Vec3 p = c.pohimangija->position();
    c.pohimangija->setPosition({x, p.y, z});
}
void nothing(P&) {}

struct PromptCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, or GoogleTest refuses it.
    const char* name;  // of the test
    const char* volume;
    std::function<void(P&)> given;
    // With nullptr none of the four widgets may show, and the caption of the row is not looked at.
    const char* widget;  // the one that comes up, or nullptr for none
    const char* caption;
    // The exact press targets expected after the stay, 0 meaning that none is set. The cabinet's
    // hiding place expects 0 in both, since its target goes into kuhupeitu instead.
    float misasi;
    float misasikatte;
};

// The nearest float above 436, about 436.00003. Paired with a row at exactly 436 that expects
// nothing, it pins the limit as a strict comparison: a limit moved by a single float would fail
// one of the two rows.
const float kJustOver436 = std::nextafter(436.0f, 500.0f);
const float kJustOver435_32 = std::nextafter(435.32f, 500.0f);
// Steps towards zero, because this limit lies on the other side: z has to be below 1022, and 1022
// itself shows nothing.
const float kJustUnder1022 = std::nextafter(1022.0f, 0.0f);

const PromptCase kPromptCases[] = {
    {"EscapeDoor", "pogenemisuksparis", escapeReady, "koikasjad", "Open", 20, 0},
    {"EscapeDoorWithAStickUp", "pogenemisuksparis",
     [](P& c) {
         escapeReady(c);
         P::pulk1peal = true;
     },
     nullptr, "", 0, 0},
    {"EscapeDoorWithoutTheKey", "pogenemisuksparis",
     [](P& c) {
         escapeReady(c);
         c.votikaes = false;
     },
     nullptr, "", 0, 0},
    {"EscapeDoorWithDoor5Locked", "pogenemisuksparis",
     [](P& c) {
         escapeReady(c);
         P::voti1ukslahti = false;
     },
     nullptr, "", 0, 0},
    {"EscapeDoorWithTheSafeShut", "pogenemisuksparis",
     [](P& c) {
         escapeReady(c);
         c.seiflahti = false;
     },
     nullptr, "", 0, 0},
    {"Voti1", "voti1", nothing, "asjadkatte", "Take", 0, 5},
    {"Voti1WithHandsFull", "voti1", [](P& c) { c.mingiasikaes = true; }, nullptr, "", 0, 0},
    {"Table4", "laud4", nothing, "koikasjad", "Hide", 16, 0},
    {"Table4WhileHiding", "laud4", [](P&) { P::peidab = true; }, nullptr, "", 0, 0},
    {"Table4UnderAnotherTable", "laud4", [](P&) { P::mislauall = 2; }, nullptr, "", 0, 0},
    {"Table3JustSouthOf1022", "laud3", [](P& c) { at(c, 444.0f, kJustUnder1022); }, "koikasjad", "Hide", 15,
     0},
    {"Table3At1022", "laud3", [](P& c) { at(c, 444.0f, 1022.0f); }, nullptr, "", 0, 0},
    {"Table2", "laud2", nothing, "koikasjad", "Hide", 14, 0},
    {"Table2WhileHiding", "laud2", [](P&) { P::peidab = true; }, nullptr, "", 0, 0},
    {"Table1JustEastOf436", "laud1", [](P& c) { at(c, kJustOver436, 1012.0f); }, "koikasjad", "Hide", 13, 0},
    {"Table1At436", "laud1", [](P& c) { at(c, 436.0f, 1012.0f); }, nullptr, "", 0, 0},
    {"Fridge", "fridge", nothing, "koikasjad", "Open", 12, 0},
    {"FridgeOpening", "fridge", [](P& c) { c.fridgelahti = 1; }, nullptr, "", 0, 0},
    {"FridgeOpen", "fridge", [](P& c) { c.fridgekinni = false; }, nullptr, "", 0, 0},
    {"StickWithTheAxe", "pulk", [](P& c) { c.axekaes = true; }, "koikasjad", "Remove", 10, 0},
    {"StickWithoutTheAxe", "pulk", nothing, nullptr, "", 0, 0},
    {"StickAlreadyDown", "pulk",
     [](P& c) {
         c.axekaes = true;
         P::pulkpeal = false;
     },
     nullptr, "", 0, 0},
    {"Stick1WithTheAxe", "pulk1", [](P& c) { c.axekaes = true; }, "koikasjad", "Remove", 11, 0},
    {"Stick1AlreadyDown", "pulk1",
     [](P& c) {
         c.axekaes = true;
         P::pulk1peal = false;
     },
     nullptr, "", 0, 0},
    {"InsideTheOpenCabinet", "peitukappi", [](P& c) { c.arstikappkinni = false; }, "lahebpeitu", "Hide", 0,
     0},
    {"InsideTheShutCabinet", "peitukappi", nothing, nullptr, "", 0, 0},
    {"InsideTheCabinetWhileItsDoorTurns", "peitukappi",
     [](P& c) {
         c.arstikappkinni = false;
         c.arstikapplahti = 1;
     },
     nullptr, "", 0, 0},
    {"Box", "kast", nothing, "koikasjad", "Hide", 9, 0},
    {"BoxWhileHidingInIt", "kast", [](P& c) { P::peidab = c.peidabkastis = true; }, "koikasjad", "Hide", 9,
     0},
    {"SafeWithTheSticksDown", "seif", sticksDown, "koikasjad", "Enter code", 8, 0},
    {"SafeWithAStickUp", "seif", [](P&) { P::pulkpeal = false; }, nullptr, "", 0, 0},
    {"SafeOpen", "seif",
     [](P& c) {
         sticksDown(c);
         c.seiflahti = true;
     },
     nullptr, "", 0, 0},
    {"Axe", "axe", nothing, "asjadkatte", "Take", 0, 2},
    {"AxeInHand", "axe", [](P& c) { c.axekaes = c.mingiasikaes = true; }, nullptr, "", 0, 0},
    {"KeyWithTheSafeOpen", "voti", [](P& c) { c.seiflahti = true; }, "asjadkatte", "Take", 0, 1},
    {"KeyWithTheSafeShut", "voti", nothing, nullptr, "", 0, 0},
    {"Door5LockedWithoutTheKey", "arstiuks5", nothing, "jutustavtext", "I need a key", 0, 0},
    {"Door5LockedWithTheKey", "arstiuks5", [](P& c) { c.voti1kaes = true; }, "koikasjad", "Open", 7, 0},
    {"Door5UnlockedShut", "arstiuks5", [](P&) { P::voti1ukslahti = true; }, "koikasjad", "Open", 7, 0},
    {"Door5UnlockedOpen", "arstiuks5",
     [](P&) {
         P::voti1ukslahti = true;
         P::uks5kinni = false;
     },
     "koikasjad", "Close", 7, 0},
    {"Door5Turning", "arstiuks5",
     [](P&) {
         P::voti1ukslahti = true;
         P::uks5lahti = 2;
     },
     nullptr, "", 0, 0},
    {"Door4", "arstiuks4", nothing, "koikasjad", "Open", 6, 0},
    {"Door4Open", "arstiuks4", [](P&) { P::uks4kinni = false; }, "koikasjad", "Close", 6, 0},
    {"Door4Turning", "arstiuks4", [](P&) { P::uks4lahti = 1; }, nullptr, "", 0, 0},
    {"Door3", "arstiuks3", nothing, "koikasjad", "Open", 5, 0},
    {"Door3Turning", "arstiuks3", [](P&) { P::uks3lahti = 2; }, nullptr, "", 0, 0},
    {"Cabinet2", "arstikapp2", nothing, "koikasjad", "Open", 4, 0},
    {"Cabinet2Open", "arstikapp2", [](P& c) { c.arstikapp2kinni = false; }, nullptr, "", 0, 0},
    {"Cabinet2Opening", "arstikapp2", [](P& c) { c.arstikapp2lahti = 1; }, nullptr, "", 0, 0},
    {"Door2JustEastOf435_32", "arstiuks2", [](P& c) { at(c, kJustOver435_32, 1026.7f); }, "koikasjad", "Open",
     3, 0},
    {"Door2At435_32", "arstiuks2", [](P& c) { at(c, 435.32f, 1026.7f); }, nullptr, "", 0, 0},
    {"Door2Turning", "arstiuks2",
     [](P& c) {
         at(c, 436.0f, 1026.7f);
         P::uks2lahti = 1;
     },
     nullptr, "", 0, 0},
    {"Cabinet1", "arstikapp", nothing, "koikasjad", "Open", 1, 0},
    {"Cabinet1Open", "arstikapp", [](P& c) { c.arstikappkinni = false; }, nullptr, "", 0, 0},
    {"Door1", "arstiuks", nothing, "koikasjad", "Open", 2, 0},
    {"Door1Open", "arstiuks", [](P&) { P::uks1kinni = false; }, "koikasjad", "Close", 2, 0},
    {"Door1Turning", "arstiuks", [](P&) { P::uks1lahti = 2; }, nullptr, "", 0, 0},
    {"AnyOtherName", "body", nothing, nullptr, "", 0, 0},
};

// Both tests check all of these for every row, so a prompt that brings up or hides the wrong
// widget fails too. A widget used in a row but absent here would not have its visibility checked.
const char* const kWidgets[] = {"koikasjad", "asjadkatte", "lahebpeitu", "jutustavtext"};

class PromptTest : public HouseTest, public ::testing::WithParamInterface<PromptCase> {
  protected:
    std::string widgetCaption(const std::string& widget) {
        return widget == "jutustavtext" ? text(widget) : caption(widget);
    }
};

TEST_P(PromptTest, ShowsItsWidgetOnlyWhileItsConditionHolds) {
    const PromptCase& c = GetParam();
    enterHouse();
    // The take/drop button stays as the scene has it until a prompt shows it.
    object("asjadkatte").setActive(false);
    c.given(controller());
    stay(c.volume);
    for (const char* widget : kWidgets)
        EXPECT_EQ(shown(widget), c.widget && widget == std::string(c.widget)) << widget;
    if (c.widget) {
        EXPECT_EQ(widgetCaption(c.widget), c.caption);
    }
    EXPECT_EQ(controller().misasi, c.misasi);
    EXPECT_EQ(controller().misasikatte, c.misasikatte);
    EXPECT_EQ(controller().kuhupeitu, c.widget && std::string(c.widget) == "lahebpeitu" ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, PromptTest, ::testing::ValuesIn(kPromptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving a volume: which widgets go and which targets are cleared.
struct ExitCase {
    const char* volume;
    // Copied into P::peidab before the volume is left; only the cabinet has a row for each value.
    bool hiding;
    const char* hidden;  // the widgets that go, separated by blanks
    float misasi;        // each target was 7, 5, 1 and 1 before
    float misasikatte;
    float kuhupeitu;
    float tahabseifiavada;
};

// A target that keeps its starting number must be left alone. The escape door and the box hide
// their button yet keep misasi at 7, and leaving the cabinet while hiding changes nothing at all.
// Door 5 takes down both the button and the text, as it can show either.
const ExitCase kExitCases[] = {
    {"pogenemisuksparis", false, "koikasjad", 7, 5, 1, 1},
    {"voti1", false, "asjadkatte", 7, 0, 1, 1},
    {"fridge", false, "koikasjad", 0, 5, 1, 1},
    {"laud4", false, "koikasjad", 0, 5, 1, 1},
    {"laud3", false, "koikasjad", 0, 5, 1, 1},
    {"laud2", false, "koikasjad", 0, 5, 1, 1},
    {"laud1", false, "koikasjad", 0, 5, 1, 1},
    {"pulk", false, "koikasjad", 0, 5, 1, 1},
    {"pulk1", false, "koikasjad", 0, 5, 1, 1},
    {"kast", false, "koikasjad", 7, 5, 1, 1},
    {"peitukappi", false, "lahebpeitu", 7, 5, 0, 1},
    {"peitukappi", true, "", 7, 5, 1, 1},
    {"seif", false, "koikasjad", 0, 5, 1, 0},
    {"axe", false, "asjadkatte", 7, 0, 1, 1},
    {"arstiuks5", false, "koikasjad jutustavtext", 0, 5, 1, 1},
    {"arstiuks4", false, "koikasjad", 0, 5, 1, 1},
    {"arstiuks3", false, "koikasjad", 0, 5, 1, 1},
    {"arstikapp", false, "koikasjad", 0, 5, 1, 1},
    {"arstiuks", false, "koikasjad", 0, 5, 1, 1},
    {"arstiuks2", false, "koikasjad", 0, 5, 1, 1},
    {"arstikapp2", false, "koikasjad", 0, 5, 1, 1},
    {"voti", false, "asjadkatte", 7, 0, 1, 1},
    {"body", false, "", 7, 5, 1, 1},
};

class ExitTest : public HouseTest {};

// Blanks around both strings make only whole words match: "koikasjad" is found in "koikasjad
// jutustavtext", while an empty list becomes two blanks and matches no widget name.
bool listed(const std::string& list, const std::string& word) {
    return (" " + list + " ").find(" " + word + " ") != std::string::npos;
}

// All rows run in one house, so whatever a row may change is set again before each leave;
// otherwise the result of one row would leak into the next.
TEST_F(ExitTest, LeavingAVolumeWithdrawsOnlyItsOwnWidgetAndTarget) {
    enterHouse();
    P& c = controller();
    for (const ExitCase& e : kExitCases) {
        SCOPED_TRACE(std::string(e.volume) + (e.hiding ? " while hiding" : ""));
        // Widgets this volume never shows are put up too, so that hiding one of them by mistake is
        // noticed.
        for (const char* widget : kWidgets) object(widget).setActive(true);
        // The targets start away from 0 so that clearing them can be told from leaving them alone.
        c.misasi = 7;
        c.misasikatte = 5;
        c.kuhupeitu = 1;
        c.tahabseifiavada = 1;
        P::peidab = e.hiding;
        leave(e.volume);
        for (const char* widget : kWidgets) EXPECT_EQ(shown(widget), !listed(e.hidden, widget)) << widget;
        EXPECT_EQ(c.misasi, e.misasi);
        EXPECT_EQ(c.misasikatte, e.misasikatte);
        EXPECT_EQ(c.kuhupeitu, e.kuhupeitu);
        EXPECT_EQ(c.tahabseifiavada, e.tahabseifiavada);
    }
}

TEST_F(ExitTest, EscapeDoorPromptFlushesTheStoreInEveryStep) {
    enterHouse();
    escapeReady(controller());
    // The test writes this value itself, so there is something to flush when the prompt comes up;
    // afterwards the store must no longer report the key as pending.
    game_->store().setInt("mitmespogenemine", 3);
    stay("pogenemisuksparis");
    EXPECT_FALSE(game_->store().pending("mitmespogenemine"));
}

}  // namespace
