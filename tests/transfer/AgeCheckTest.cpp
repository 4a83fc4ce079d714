// The age popups a purchase opens when the service knows no age: the adult and minor buttons,
// the birth-date boxes box by box and as a whole date, and the registration's answers.
#include "TransferEnv.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvNonageCheckLayer.h"
#include "front/kvNonageInputLayer.h"
#include "shop/kvIapMgr.h"

#include "eng/input/Keyboard.h"
#include "eng/node/MenuItem.h"
#include "eng/time/Clock.h"
#include "eng/ui/EditBox.h"

#include <ctime>

namespace {

using Outcome = host::HostTessel::Outcome;

// The popups need a running scene, so each test starts on the option screen. The adult path ends
// with one registration, while the minor path leads to a second popup with three boxes.
class AgeCheck : public TransferEnv {
protected:
    void SetUp() override {
        // The base part comes first because it stores the agreement flag and restarts the sound
        // manager before a scene is opened.
        TransferEnv::SetUp();
        openScene(SCENE_OPTION);
    }
    kvNonageInputLayer* openInput() {
        // The call returns nothing, so the new popup is read back as the current one. Callers
        // check it for null before they use it.
        kvIapMgr::Instance()->showNonageInput();
        return popup<kvNonageInputLayer>();
    }
    // Types the text into box i (0 year, 1 month, 2 day) and ends its editing.
    void enter(kvNonageInputLayer* input, int i, const std::string& text) {
        // The box is emptied first, so the result depends on the typed text alone.
        input->getBox(i)->setText("");
        input->getBox(i)->openKeyboard();
        eng::Keyboard::instance().type(text);
        // Return ends the editing, and only then is the text judged. The getters are meaningful
        // after this point.
        eng::Keyboard::instance().pressReturn();
    }
};

TEST_F(AgeCheck, TheAdultRegistersAtOnceAndTheMinorGoesToTheBirthDate) {
    kvIapMgr::Instance()->showNonageCheck();
    auto* check = popup<kvNonageCheckLayer>();
    ASSERT_NE(check, nullptr);
    check->pressedFullAgeBtn(nullptr);
    // The overlay is checked before any step runs, because the answer arrives during the steps and
    // hides it again.
    EXPECT_TRUE(activity.progressShown);
    harness.step(2);
    EXPECT_EQ(count("payment.registerAge(false)"), 1);
    // An adult registers without a date, so the age text stays empty. The birth-date path sends
    // registerAge(true) together with a date.
    EXPECT_EQ(tessel.lastAgeText(), "");
    // Success closes the popup; no purchase goes on by itself.
    EXPECT_EQ(currentPopup(), nullptr);
    EXPECT_FALSE(activity.progressShown);
    EXPECT_EQ(count("shop.queryOrder"), 0);

    kvIapMgr::Instance()->showNonageCheck();
    check = popup<kvNonageCheckLayer>();
    ASSERT_NE(check, nullptr);
    auto* minor = dynamic_cast<eng::MenuItem*>(harness.findByLayoutName("BTN_NONAGE_POPUP"));
    ASSERT_NE(minor, nullptr);
    // This reference keeps the button alive while its press replaces the popup, as its enabled
    // state is read afterwards.
    eng::RefPtr<eng::MenuItem> keep(minor);
    check->pressedNonAgeBtn(minor);
    EXPECT_FALSE(minor->isEnabled());
    auto* input = popup<kvNonageInputLayer>();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(keyboardOn(input->getBox(0)));
    EXPECT_EQ(input->getBox(0)->getInputMode(), eng::EditBox::InputMode::Decimal);
}

struct BoxRow {
    int box;
    const char* text;
    int month; // held when the box's editing ends (0: none)
    int value; // after the editing ended
};

TEST_F(AgeCheck, EachBoxIsJudgedWhenItsEditingEnds) {
    // A single box is judged with little context. Years below 1900 are refused but 9999 passes,
    // "1.5" is read as 1, and day 31 falls to 0 when the month held is 4, 6, 9 or 11. February is
    // not judged here, so 31 stands with month 2 until OK checks the whole date.
    const BoxRow rows[] = {{0, "1899", 0, 0}, {0, "1900", 0, 1900}, {0, "9999", 0, 9999}, {1, "0", 0, 0},
                           {1, "13", 0, 0},   {1, "12", 0, 12},     {1, "07", 0, 7},      {1, "", 0, 0},
                           {1, "1.5", 0, 1},  {1, "-5", 0, 0},      {2, "31", 4, 0},      {2, "31", 6, 0},
                           {2, "31", 9, 0},   {2, "31", 11, 0},     {2, "31", 2, 31},     {2, "30", 2, 30},
                           {2, "31", 0, 31}};
    for (const BoxRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.box) + " " + row.text + " month " + std::to_string(row.month));
        // Each row gets a new popup, so no value is carried over from the row before.
        kvPopUpMgr::instance()->cleanupPopup();
        kvNonageInputLayer* input = openInput();
        ASSERT_NE(input, nullptr);
        // The month has to be in place before the day's editing ends, since the day is judged
        // against the month held at that moment.
        if (row.month)
            enter(input, 1, std::to_string(row.month));
        enter(input, row.box, row.text);
        const int value = row.box == 0   ? input->getYear()
                          : row.box == 1 ? input->getMonth()
                                         : input->getDay();
        EXPECT_EQ(value, row.value);
        // A refused entry clears the visible text as well as the value.
        if (row.value == 0) {
            EXPECT_EQ(input->getBox(row.box)->getText(), "");
        }
    }
    // Day 31 first, then April: the day stands.
    kvPopUpMgr::instance()->cleanupPopup();
    kvNonageInputLayer* input = openInput();
    enter(input, 2, "31");
    enter(input, 1, "4");
    EXPECT_EQ(input->getDay(), 31);
}

struct DateRow {
    const char* year;
    const char* month;
    const char* day;
    const char* sent; // null: refused
    bool allCleared;  // refused as a future date
};

TEST_F(AgeCheck, OkSendsOnlyARealDateNotAfterToday) {
    // Today comes from the engine's clock, and the rows for today and tomorrow are built from this
    // one reading.
    const std::time_t now = eng::Clock::wallSeconds();
    std::tm today{};
    localtime_r(&now, &today);
    std::tm next = today;
    next.tm_mday += 1;
    // mktime carries an overflowing day into the next month or year: 32 January becomes 1
    // February, and 32 December becomes 1 January of the next year.
    std::mktime(&next);
    const std::string ty = std::to_string(today.tm_year + 1900), tm = std::to_string(today.tm_mon + 1),
                      td = std::to_string(today.tm_mday);
    char todayText[16];
    std::strftime(todayText, sizeof todayText, "%Y-%m-%d", &today);
    // The rows keep pointers into these strings, so the strings must outlive the table.
    const std::string ny = std::to_string(next.tm_year + 1900), nm = std::to_string(next.tm_mon + 1),
                      nd = std::to_string(next.tm_mday);
    // 29 February is real in 2000, which divides by 400, but not in 1999 or in 1900, which divides
    // by 100 only. Today is still accepted and tomorrow is the first date refused as future.
    const DateRow rows[] = {{"1990", "1", "5", "1990-01-05", false},
                            {"2000", "2", "29", "2000-02-29", false},
                            {"1999", "2", "29", nullptr, false},
                            {"1900", "2", "29", nullptr, false},
                            {"2000", "2", "30", nullptr, false},
                            {"2001", "4", "31", nullptr, false},
                            {ny.c_str(), nm.c_str(), nd.c_str(), nullptr, true},
                            {ty.c_str(), tm.c_str(), td.c_str(), todayText, false},
                            {"9999", "1", "1", nullptr, true},
                            {"1990", "1", "", nullptr, false}};
    for (const DateRow& row : rows) {
        SCOPED_TRACE(std::string(row.year) + "-" + row.month + "-" + row.day);
        kvPopUpMgr::instance()->cleanupPopup();
        kvNonageInputLayer* input = openInput();
        ASSERT_NE(input, nullptr);
        // 2001-04-31: the day comes first, so its own box lets it stand.
        enter(input, 2, row.day);
        enter(input, 0, row.year);
        enter(input, 1, row.month);
        // Requests add up over the rows, so each row compares with the count just before its own
        // press.
        const int before = count("payment.registerAge(true)");
        input->pressedOkBtn(nullptr);
        harness.step(2);
        if (row.sent) {
            EXPECT_EQ(count("payment.registerAge(true)"), before + 1);
            EXPECT_EQ(tessel.lastAgeText(), row.sent);
            EXPECT_EQ(currentPopup(), nullptr);
            continue;
        }
        EXPECT_EQ(count("payment.registerAge(true)"), before);
        // A refusal must leave the very same popup open, not a new one.
        ASSERT_EQ(popup<kvNonageInputLayer>(), input);
        // With an empty day the date is incomplete and nothing is sent. The checks on cleared
        // boxes are skipped for this row.
        if (*row.day == '\0')
            continue;
        EXPECT_EQ(input->getDay(), 0);
        EXPECT_EQ(input->getBox(2)->getText(), "");
        // An impossible date clears only the day, so 1999-2-29 keeps 1999 and 2. A future date
        // clears all three values.
        EXPECT_EQ(input->getYear() == 0 && input->getMonth() == 0, row.allCleared);
    }
}

TEST_F(AgeCheck, AFailedRegistrationOffersTheSameDateAgain) {
    // One failure is scripted. The repeated request below then succeeds, which is why its popup
    // closes.
    tessel.script("payment.registerAge", Outcome::failure(7005, "busy"));
    kvNonageInputLayer* input = openInput();
    enter(input, 0, "1990");
    enter(input, 1, "1");
    enter(input, 2, "5");
    input->pressedOkBtn(nullptr);
    harness.step(2);
    EXPECT_FALSE(activity.progressShown);
    EXPECT_EQ(popup<kvNonageInputLayer>(), nullptr);
    EXPECT_EQ(contents(), "The transfer could not be finished (100% of %d).");
    // The number of times the overlay was shown is compared, which proves that the retry raised it
    // anew.
    const int overlays = activity.progressShowCount;
    pressYes();
    EXPECT_EQ(activity.progressShowCount, overlays + 1);
    harness.step(2);
    EXPECT_EQ(count("payment.registerAge(true)"), 2);
    // The retry sends the date held from the first attempt, with nothing typed again.
    EXPECT_EQ(tessel.lastAgeText(), "1990-01-05");
    EXPECT_EQ(currentPopup(), nullptr);
}

} // namespace
