/*
 * Declares the popup ids, the manager that tracks the one open popup, and free functions that wrap
 * it for message and error popups. The manager does not retain the popup, so a popup being
 * destroyed has to call forget(), or current_ would dangle. The area index and page number are
 * plain storage for other code; opening and closing popups leaves them alone.
 */
#pragma once

#include "eng/base/Ref.h"
#include "eng/base/Selectors.h"

#include <string>

class kvCommonPopupLayer;

// Popup ids; see the table in kvPopUpMgr.cpp for their layouts.
enum POPUP_TYPE {
    // The values are row numbers in the layout table: a new id goes just before POPUP_TYPE_COUNT,
    // with its row at the same place.
    POPUP_CONTENTS_OK = 0,
    POPUP_CONTENTS_YESNO = 1,
    POPUP_NICKNAME = 2,
    POPUP_CARD_DETAIL = 3,
    POPUP_CARD_DROPMENU = 4,
    POPUP_FULL_CARDSLOT = 5,
    POPUP_SKILL_USE = 6,
    POPUP_STAMINA_LESS = 7,
    // Opens the same layout and root class as POPUP_CONTENTS_OK.
    POPUP_CONTENTS_OK2 = 8,
    POPUP_MAIL_DETAIL = 9,
    POPUP_BATTLE_MENU = 10,
    POPUP_GAMEOVER = 11,
    POPUP_NOTICE_OK = 12,
    POPUP_FPOINT_INFO = 13,
    POPUP_NONE_14 = 14,
    POPUP_NONE_15 = 15,
    POPUP_INVITE_REWARD = 16,
    POPUP_ATTEND_REWARD = 17,
    POPUP_EVENT_BANNER = 18,
    POPUP_SAREA_REWARD = 19,
    POPUP_WEB_VIEW = 20,
    POPUP_VOZ_ITEMS = 21,
    POPUP_INQUIRY = 22,
    POPUP_TERMS = 23,
    POPUP_MAINTENANCE_OK = 24,
    POPUP_TRANSFER_INFO = 25,
    POPUP_TRANSFER_SETUP = 26,
    POPUP_TRANSFER_ADVICE = 27,
    POPUP_TRANSFER_INPUT = 28,
    POPUP_TRANSFER_OUTPUT = 29,
    POPUP_NONAGE_CHECK = 30,
    POPUP_NONAGE_INPUT = 31,
    POPUP_NONAGE_GUIDE = 32,
    POPUP_FRIEND_REQUEST = 33,
    POPUP_POSTING = 34,
    POPUP_POSTING_FIRST = 35,
    POPUP_ERROR_YESNO = 36,
    // setPopupDelegate refuses ids above this one, so a later id needs that test moved too.
    POPUP_CLIENT_UPDATE = 37,
    POPUP_TYPE_COUNT = 38,
};

// Shows the game's popups, one at a time, over the scene the switcher made last.
class kvPopUpMgr : public eng::Ref {
public:
    struct Entry {
        const char* file;     // null: the type opens nothing
        const char* rootName; // the registered class name of the layout's root
    };
    static const Entry* entry(int type); // null outside 0..37

    static kvPopUpMgr* instance();

    void showPopUp(int type, eng::SEL_CallFunc unused = nullptr);
    void setPopupDelegate(int type, int button, eng::Ref* target, eng::SEL_CallFunc selector);
    void setPopupEditTextString(std::string* target);
    void cleanupPopup();
    bool isPopup() const { return current_ != nullptr; }
    // Called by a popup that is being destroyed.
    void forget(kvCommonPopupLayer* popup) {
        // cleanupPopup clears current_ before the old popup is gone, and a new one may be open by
        // the time the old is destroyed; the comparison keeps the new one in place.
        if (current_ == popup)
            current_ = nullptr;
    }
    kvCommonPopupLayer* getCurrentPopup() const { return current_; }

    void setSareaidx(int index) { smallAreaIndex_ = index; }
    int getSareaidx() const { return smallAreaIndex_; }
    void SetSreaPageNum(int page) { areaPage_ = page; }
    int GetSareaPageNum() const { return areaPage_; }

private:
    kvPopUpMgr() = default;

    kvCommonPopupLayer* current_ = nullptr;
    int smallAreaIndex_ = 0;
    int areaPage_ = 0;
};

// Both texts may be null. The returned popup is not the caller's to free.
kvCommonPopupLayer* s_ShowPopup(const char* contents, const char* title, eng::Ref* target,
                                eng::SEL_CallFunc confirm, eng::SEL_CallFunc cancel);
void s_ZeltErrorPopup(int code, std::string title, eng::Ref* target, eng::SEL_CallFunc confirm,
                      eng::SEL_CallFunc cancel);
void s_ClosePopup();
bool s_IsPopup();
