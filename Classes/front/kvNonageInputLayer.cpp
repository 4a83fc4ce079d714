/*
 * Collects a birth date in three edit boxes and passes it to AgeRegistration once it is a real
 * date that is not in the future. The layout first binds the three anchors, then onNodeLoaded
 * builds a box on each. Typing updates year_, month_ and day_, where 0 stands for a part not
 * filled in. The end of editing drops a part that is wrong by itself, and OK judges the three
 * together before anything is sent.
 */
#include "front/kvNonageInputLayer.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/AgeRegistration.h"
#include "front/PopupEditBox.h"

#include "eng/time/Clock.h"
#include "eng/ui/EditBox.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Both tables are indexed by Field, so their order must stay year, month, day. The names are the
// layout members that onAssignMember looks for.
constexpr const char* kPlaceholders[] = {"TXT_INPUT_YEAR_SNIC", "TXT_INPUT_MONTH_SNIC", "TXT_INPUT_DAY_SNIC"};
constexpr int kLengths[] = {4, 2, 2};

bool leapYear(int year) {
    // A century is a leap year only when 400 divides it: 2000 is one, 1900 is not, 2024 is by the
    // first rule.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table unchecked; judgeDate tests it first.
int daysIn(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

} // namespace

kvNonageInputLayer* kvNonageInputLayer::create() {
    auto* layer = new kvNonageInputLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvNonageInputLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    // A null name skips the loop and goes to the base. A matching name with a null node reports
    // false.
    for (int i = 0; name && i < FIELD_COUNT; ++i)
        if (strcasecmp(name, kPlaceholders[i]) == 0)
            return (anchors_[i] = node) != nullptr;
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvNonageInputLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name) {
        const std::string selector = name;
        if (selector == "CANCEL_POPUP")
            return eng_menu_selector(kvNonageInputLayer::pressedCloseBtn);
        if (selector == "OK_POPUP")
            return eng_menu_selector(kvNonageInputLayer::pressedOkBtn);
    }
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvNonageInputLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    // Each box needs its anchor, so this has to run after the members are assigned.
    for (int i = 0; i < FIELD_COUNT; ++i) {
        PopupEditBox::Options options;
        options.maxLength = kLengths[i];
        options.decimal = true;
        options.centred = false;
        boxes_[i] = PopupEditBox::create(anchors_[i], this, options);
    }
    if (boxes_[YEAR])
        boxes_[YEAR]->openKeyboard();
}

int* kvNonageInputLayer::value(Field field) {
    return field == YEAR ? &year_ : field == MONTH ? &month_ : &day_;
}

void kvNonageInputLayer::clear(Field field) {
    *value(field) = 0;
    if (boxes_[field])
        boxes_[field]->setText("");
}

void kvNonageInputLayer::editBoxTextChanged(eng::EditBox* box, const std::string& text) {
    // atoi turns "08" into 8 and an emptied box into 0, which counts as not filled in.
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (box && box == boxes_[i])
            *value(static_cast<Field>(i)) = std::atoi(text.c_str());
}

void kvNonageInputLayer::editBoxEditingDidEnd(eng::EditBox* box) {
    if (box && box == boxes_[YEAR]) {
        // 1899 is cleared and 1900 stays.
        if (year_ <= 1899)
            clear(YEAR);
    } else if (box && box == boxes_[MONTH]) {
        if (month_ < 1 || month_ > 12)
            clear(MONTH);
    } else if (box && box == boxes_[DAY]) {
        // With month 4 a day of 31 is cleared. If the month is still 0 the 31 stays, and so does
        // 30 for February; judgeDate catches those on OK.
        const bool shortMonth = month_ == 4 || month_ == 6 || month_ == 9 || month_ == 11;
        if (day_ < 1 || day_ > 31 || (day_ == 31 && shortMonth))
            clear(DAY);
    }
}

bool kvNonageInputLayer::touchBegan(eng::Touch* touch) {
    for (eng::EditBox* box : boxes_)
        if (PopupEditBox::hits(box, touch)) {
            box->openKeyboard();
            break;
        }
    return true;
}

kvNonageInputLayer::Verdict kvNonageInputLayer::judgeDate(int year, int month, int day, std::time_t now) {
    // The tests run left to right, so daysIn never sees a month outside 1 to 12. 29 February 2023
    // fails here, because daysIn gives 28.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month))
        return DATE_IMPOSSIBLE;
    std::tm today{};
    localtime_r(&now, &today);
    // Packing the parts as year, month, day makes number order equal date order: 7 May 2010
    // becomes 20100507, which is below 20100601. tm_year counts from 1900 and tm_mon from 0, hence
    // the two corrections.
    const long long given = year * 10000LL + month * 100 + day;
    const long long current = (today.tm_year + 1900) * 10000LL + (today.tm_mon + 1) * 100 + today.tm_mday;
    return given > current ? DATE_IN_FUTURE : DATE_OK;
}

void kvNonageInputLayer::pressedOkBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    paymentRegisterAge();
}

void kvNonageInputLayer::paymentRegisterAge() {
    // An incomplete date sends nothing and leaves the popup open.
    if (year_ == 0 || month_ == 0 || day_ == 0)
        return;
    switch (judgeDate(year_, month_, day_, eng::Clock::wallSeconds())) {
    case DATE_IMPOSSIBLE:
        // Only the day is dropped, so after 30 February the player keeps the year and month. A
        // future date loses all three parts, as any of them may be the wrong one.
        clear(DAY);
        return;
    case DATE_IN_FUTURE:
        clear(YEAR);
        clear(MONTH);
        clear(DAY);
        return;
    case DATE_OK:
        break;
    }
    char text[32];
    // Month and day are padded to two digits, as in 2010-05-07.
    std::snprintf(text, sizeof text, "%d-%02d-%02d", year_, month_, day_);
    AgeRegistration::start(text, true);
}

void kvNonageInputLayer::pressedCloseBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvPopUpMgr::instance()->cleanupPopup();
}
