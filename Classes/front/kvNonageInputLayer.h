#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <ctime>

// Popup 31: a minor's birth date in three boxes (year, month, day), judged box by box when its
// editing ends and as a whole date when OK is pressed.
class kvNonageInputLayer : public kvCommonPopupLayer {
public:
    static kvNonageInputLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;
    void editBoxEditingDidEnd(eng::EditBox* box) override;
    bool touchBegan(eng::Touch* touch) override;

    void pressedOkBtn(eng::Ref* sender);
    void pressedCloseBtn(eng::Ref* sender);
    void paymentRegisterAge();

    int getYear() const { return year_; }
    int getMonth() const { return month_; }
    int getDay() const { return day_; }
    eng::EditBox* getBox(int index) const { return boxes_[index]; }

    enum Verdict { DATE_OK, DATE_IMPOSSIBLE, DATE_IN_FUTURE };
    // A real calendar date not after today (device-local).
    static Verdict judgeDate(int year, int month, int day, std::time_t now);

private:
    enum Field { YEAR, MONTH, DAY, FIELD_COUNT };
    int* value(Field field);
    void clear(Field field);

    eng::Node* anchors_[FIELD_COUNT] = {};
    eng::EditBox* boxes_[FIELD_COUNT] = {};
    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
};
