/*
 * Shows the card book one page at a time, with arrows that wrap around at both ends. The layout
 * loader stores slots and labels through onAssignMember, and onNodeLoaded then draws the first
 * page. From there page_ is the state that matters: an arrow changes it and calls
 * refreshCurrentPage, which drops the old icons, asks the book manager for the page's range of
 * numbers and builds new icons in the slots.
 */
#include "cards/kvCardBookLayer.h"

#include "cards/kvCardBookIcon.h"
#include "cards/kvCardBookMgr.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/JsonInteger.h"
#include "framework/LayoutBinding.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/base/Log.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <cctype>
#include <cstring>
#include <string>

kvCardBookLayer* kvCardBookLayer::create() {
    auto* layer = new kvCardBookLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvCardBookLayer::kvCardBookLayer() : kvReloginMgr(this, nullptr) {}

bool kvCardBookLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    auto is = [name](const char* member) { return LayoutBinding::sameName(name, member); };
    // The prefix match ignores case and guarantees four characters, so name + 4 stays inside the
    // string. A CARD name that is no valid slot falls through to the comparisons below.
    if (boost::algorithm::istarts_with(name, "CARD")) {
        const std::string digits(name + 4);
        // The empty test is needed because all_of is true for an empty range, and two digits at
        // most keep stoi from overflowing.
        if (!digits.empty() && digits.size() <= 2 &&
            std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
            const int k = std::stoi(digits);
            // Slot names count from 1 and the array from 0, so CARD3 lands in slots_[2]. A leading
            // zero, as in CARD03, is refused, which leaves one spelling per slot.
            if (k >= 1 && k <= kSlots && digits[0] != '0') {
                slots_[static_cast<size_t>(k - 1)] = node;
                return true;
            }
        }
    }
    if (is("BTN_RIGHTARROW_SCB"))
        right_ = dynamic_cast<eng::MenuItem*>(node);
    else if (is("BTN_LEFTARROW_SCB"))
        left_ = dynamic_cast<eng::MenuItem*>(node);
    else if (is("TXT_RECENT_PAGE_SCB"))
        recentPage_ = dynamic_cast<eng::TextLabel*>(node);
    else if (is("TXT_MAX_PAGE_SCB"))
        maxPage_ = dynamic_cast<eng::TextLabel*>(node);
    else if (is("LAB_TITLE_SCB")) {
        title_ = dynamic_cast<eng::TextLabel*>(node);
        if (title_)
            title_->setString(kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_CARD_BOOK_TITLE"));
    } else
        return false;
    return true;
}

eng::SEL_MenuHandler kvCardBookLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    if (std::strcmp(name, "BACK_SCB") == 0)
        return eng_menu_selector(kvCardBookLayer::pressedBack);
    if (std::strcmp(name, "LEFTARROW_SCB") == 0)
        return eng_menu_selector(kvCardBookLayer::pressedLeft);
    if (std::strcmp(name, "RIGHTARROW_SCB") == 0)
        return eng_menu_selector(kvCardBookLayer::pressedRight);
    return nullptr;
}

void kvCardBookLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    setTouchEnabled(false);
    // Needs the slots and labels already assigned; a slot that is still null would simply get no
    // icon.
    refreshCurrentPage();
}

void kvCardBookLayer::onEnter() {
    kvCCBLayer::onEnter();
    // Runs again each time the layer is entered, with the check put off by kReloginDelay.
    scheduleOnce(eng_schedule_selector(kvCardBookLayer::CheckRelogin), kReloginDelay);
}

void kvCardBookLayer::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

int kvCardBookLayer::getCardCount() {
    return TextToLong32(kvSqlite3Mgr::sharedInstance()->getConfigTable("NOW_VER_MAX_CARDBOOKIDNUMBER"));
}

int kvCardBookLayer::getMaxPageNum() {
    // A count of 0, below 0 or unreadable still gives one (empty) page for the arrows to stay on.
    const int n = getCardCount();
    if (n <= 0)
        return 1;
    // Rounds up so that a partly filled last page counts. If kSlots were 8, 17 cards would give 2
    // + 1 = 3 pages and 16 would give 2.
    return n / kSlots + (n % kSlots != 0 ? 1 : 0);
}

void kvCardBookLayer::clearAllIcons() {
    for (kvCardBookIcon* icon : icons_)
        icon->removeFromParentAndCleanup(true);
    // The vector holds plain pointers, which must not be used again once the icons have left their
    // parents.
    icons_.clear();
}

void kvCardBookLayer::refreshCardIcon() {
    clearAllIcons();
    // Book numbers start at 1 and end is one past the last. If kSlots were 8, page_ 2 with 20
    // cards would give first 17 and end 21, so the page covers 17 to 20. The wide type keeps the
    // product and the sums from overflowing an int.
    const long long first = static_cast<long long>(page_) * kSlots + 1;
    const long long end = std::min<long long>(first + kSlots, static_cast<long long>(getCardCount()) + 1);
    // Reached with a count of 0 or a page past the last card; the old icons are already gone, so
    // the page stays empty.
    if (end <= first)
        return;
    const auto states =
        kvCardBookMgr::Instance()->getCardOwnershipState(static_cast<int>(first), static_cast<int>(end));
    for (const auto& [number, info] : states) {
        // An entry marked -1 leaves its slot empty and does not move the later cards up.
        if (info.bookNumber == -1)
            continue;
        // The slot follows from the book number, not from a running count: with first at 17,
        // number 19 goes to slot 3.
        eng::Node* slot = getSlot(static_cast<int>(number - first + 1));
        if (!slot)
            continue;
        auto* icon = addLayerFromCCBIReader<kvCardBookIcon>(
            kvCardBookIcon::kLayout, slot, "COMMON_CARD_BOOK_LAYER", true, nullptr, true, nullptr);
        if (!icon) {
            eng::Log::emit("cards", std::string("card book icon layout missing: ") + kvCardBookIcon::kLayout);
            // The remaining icons use the same layout, so the page is given up instead of logging
            // the same failure for each card.
            return;
        }
        icon->setData(info.cardIndex, info.state);
        icons_.push_back(icon);
    }
}

void kvCardBookLayer::refreshCurrentPage() {
    refreshCardIcon();
    if (recentPage_)
        recentPage_->setString(std::to_string(page_ + 1));
    if (maxPage_)
        maxPage_->setString(std::to_string(getMaxPageNum()));
}

void kvCardBookLayer::pressedLeft(eng::Ref*) {
    // From the first page this goes to the last one. With a single page it stays on 0 and the
    // icons are rebuilt all the same.
    page_ = page_ <= 0 ? getMaxPageNum() - 1 : page_ - 1;
    refreshCurrentPage();
}

void kvCardBookLayer::pressedRight(eng::Ref*) {
    // The comparison is >=, so a page_ beyond the last page, for instance after the count has
    // dropped, also returns to the first.
    page_ = page_ + 1 >= getMaxPageNum() ? 0 : page_ + 1;
    refreshCurrentPage();
}

void kvCardBookLayer::pressedBack(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_TEAM_MENU, nullptr, true, 0.2f, false);
}
