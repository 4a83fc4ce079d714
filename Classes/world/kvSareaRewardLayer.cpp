/*
 * Shows a stage's costs, rewards and cards, and leads on to a card's detail or to the choice of
 * the stage. onNodeLoaded takes stage and page from the popup manager, reads the tables and calls
 * refreshPage, which the arrows call again after moving the page. Each refresh writes the page
 * back to the manager, so it outlives this object; the close and choose buttons set it to 0, a
 * card press leaves it. The row set through SetSareaListItem carries on once the popup is closed.
 */
#include "world/kvSareaRewardLayer.h"

#include "cards/kvCardDetailLayer.h"
#include "data/ConfigNumber.h"
#include "data/STATIC_CARDINFO.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "world/kvSmallAreaBtn.h"

#include "eng/base/Log.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/SpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using OptionalNode::setLabel;
using OptionalNode::setShown;

// A count or card index kept as text: its leading decimal digits, 0 without any.
int leadingDigits(const std::string& text) {
    // A sign or a space in front also gives 0: "-3" and " 7" are not read.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return 0;
    return ConfigNumber::toInt(text);
}

std::string slotName(const char* head, int slot, const char* tail) {
    // Slots count from 0 in the code and from 1 in the names: slot 0 gives "SPR_CICON1_IMAGE_PSR".
    return std::string(head) + std::to_string(slot + 1) + tail;
}

} // namespace

std::string kvSareaRewardLayer::reward(const char* column) const {
    // stage_ picks the row, so onNodeLoaded sets it before the first call.
    return kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex("SAreaReward", stage_, column);
}

bool kvSareaRewardLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    for (int s = 0; s < kSlots; ++s) {
        Slot& slot = slots_[static_cast<std::size_t>(s)];
        if (LayoutBinding::bind(name, slotName("SPR_CICON", s, "_IMAGE_PSR"), node, slot.icon) ||
            LayoutBinding::bind(name, slotName("SPR_CICON", s, "_TYPE_PSR"), node, slot.attribute) ||
            LayoutBinding::bind(name, slotName("BTN_CICON", s, "_SELECT_PSR"), node, slot.button) ||
            LayoutBinding::bind(name, slotName("TXT_CICON", s, "_RATE"), node, slot.rate))
            return true;
    }
    eng::TextLabel* fixed = nullptr;
    if (LayoutBinding::bind(name, "LAB_STAGENUM_PSR", node, fixed)) {
        setLabel(fixed, label("LAB_STAGENUM_PSR"));
        return true;
    }
    return LayoutBinding::bind(name, "BTN_LEFTARROW_PSR", node, left_) ||
           LayoutBinding::bind(name, "BTN_RIGHTARROW_PSR", node, right_) ||
           LayoutBinding::bind(name, "TXT_SAREA_NAME_PSR", node, name_) ||
           LayoutBinding::bind(name, "TXT_STAGENUM_PSR", node, stages_) ||
           LayoutBinding::bind(name, "TXT_STAMINA_PSR", node, stamina_) ||
           LayoutBinding::bind(name, "TXT_GOLD_PSR", node, gold_) ||
           LayoutBinding::bind(name, "TXT_EXP_PSR", node, exp_) ||
           LayoutBinding::bind(name, "TXT_RECENTNUM_PSR", node, pageNow_) ||
           LayoutBinding::bind(name, "TXT_MAXNUM_PSR", node, pageCount_) ||
           kvCommonPopupLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvSareaRewardLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name) {
        // Entry s must end in pressedSelect(s), because the position is matched with the number in
        // the item name: "CICON3_SELECT_PSR" is s = 2 and runs pressedSelect3, which passes 2.
        static const eng::SEL_MenuHandler slots[kSlots] = {
            eng_menu_selector(kvSareaRewardLayer::pressedSelect1),
            eng_menu_selector(kvSareaRewardLayer::pressedSelect2),
            eng_menu_selector(kvSareaRewardLayer::pressedSelect3),
            eng_menu_selector(kvSareaRewardLayer::pressedSelect4),
            eng_menu_selector(kvSareaRewardLayer::pressedSelect5),
            eng_menu_selector(kvSareaRewardLayer::pressedSelect6),
            eng_menu_selector(kvSareaRewardLayer::pressedSelect7),
            eng_menu_selector(kvSareaRewardLayer::pressedSelect8),
            eng_menu_selector(kvSareaRewardLayer::pressedSelect9),
            eng_menu_selector(kvSareaRewardLayer::pressedSelect10)};
        const std::string n = name;
        for (int s = 0; s < kSlots; ++s)
            if (n == slotName("CICON", s, "_SELECT_PSR"))
                return slots[s];
        if (n == "LEFTARROW_PSR")
            return eng_menu_selector(kvSareaRewardLayer::pressedLeftArrow);
        if (n == "RIGHTARROW_PSR")
            return eng_menu_selector(kvSareaRewardLayer::pressedRightArrow);
        if (n == "SELECT_PSR")
            return eng_menu_selector(kvSareaRewardLayer::pressedChelper);
        if (n == "CLOSE_PSR")
            return eng_menu_selector(kvSareaRewardLayer::pressedClose);
    }
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

void kvSareaRewardLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    stage_ = popups->getSareaidx();
    page_ = popups->GetSareaPageNum();
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    auto stageText = [&](const char* column) {
        return db->getTableDataByTableNameAndIndex("QuestData_SAreaData", stage_, column);
    };
    setLabel(name_, stageText("Name"));
    setLabel(stages_, stageText("StagePcs"));
    setLabel(stamina_, stageText("RequiredStamina"));
    setLabel(gold_, reward("gold_value"));
    setLabel(exp_, reward("exp_value"));
    cardCount_ = leadingDigits(reward("card_num"));
    refreshPage();
}

void kvSareaRewardLayer::refreshPage() {
    kvPopUpMgr::instance()->SetSreaPageNum(page_);
    // Rounds up: 23 cards give 22 / 10 + 1 = 3 pages, 20 cards give 2. With no cards -1 / 10
    // truncates to 0, which leaves one page of hidden slots.
    const int pages = (cardCount_ - 1) / 10 + 1;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ATLAS_CM.plist");
    for (int s = 0; s < kSlots; ++s) {
        Slot& slot = slots_[static_cast<std::size_t>(s)];
        // Positions run from 1 across the pages: page 2, slot 3 is k = 24, read from "card24" and
        // "rate24"; with 23 cards that slot is hidden. The page is widened first so the
        // multiplication cannot overflow an int.
        const long long k = static_cast<long long>(page_) * 10 + s + 1;
        const bool shown = k <= cardCount_;
        if (shown) {
            const std::string position = std::to_string(k);
            slot.card = leadingDigits(reward(("card" + position).c_str()));
            const STATIC_CARDINFO info = GetCardInfoByIndex(slot.card);
            // When the name fails this test, the sprite keeps the image it had.
            if (isPlainImageName(info.iconImage))
                _ExchangeSprite(slot.icon, info.iconImage, false);
            _ExchangeSprite(slot.attribute, GetElementSmallIconName(info.attribute), true);
            setCardRate(s, reward(("rate" + position).c_str()));
        }
        // Set both ways because the same ten slots serve each page: one hidden on a short last
        // page must reappear on the way back.
        setShown(slot.icon, shown);
        setShown(slot.rate, shown);
        setShown(slot.attribute, shown);
        setShown(slot.button, shown);
    }
    if (pages <= 1) {
        setShown(left_, false);
        setShown(right_, false);
    } else {
        // page_ counts from 0: of 3 pages, the right arrow shows on 0 and 1, the left on 1 and 2.
        setShown(right_, page_ + 1 < pages);
        setShown(left_, page_ > 0);
    }
    setLabel(pageNow_, std::to_string(page_ + 1));
    setLabel(pageCount_, std::to_string(pages));
}

std::string kvSareaRewardLayer::rateText(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double read = std::strtod(begin, &end);
    // strtod leaves end at begin when it finds no number; text after a number is ignored, so
    // "0.2abc" reads as 0.2.
    float rate = end == begin ? 0.0f : static_cast<float>(read);
    // The percentage must come out as a whole 32-bit number: anything else counts as 0.
    const float percent = rate * 100.0f;
    // These bounds keep the cast to int defined: 2147483648 is the first value too large, while
    // -2147483648 still fits. percent is tested as well because a finite rate can become infinite
    // when multiplied.
    if (!std::isfinite(rate) || !std::isfinite(percent) || percent >= 2147483648.0f ||
        percent < -2147483648.0f)
        rate = 0.0f;
    // The comparison is made in double: the text "0.01" becomes a float just under 0.01 and takes
    // the label too, as 0 does. Negative rates pass on and are printed as numbers.
    if (rate >= 0.0f && static_cast<double>(rate) < 0.01)
        return label("LAB_DROPRATE1");
    char out[24];
    // The cast drops the fraction: 0.125 is 12.5 and prints "12%".
    std::snprintf(out, sizeof out, "%d%%", static_cast<int>(rate * 100.0f));
    return out;
}

void kvSareaRewardLayer::setCardRate(int slot, const std::string& text) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.rate)
        setLabelWithStrokeText(s.rate, rateText(text));
}

void kvSareaRewardLayer::pressedLeftArrow(eng::Ref*) {
    if (page_ <= 0)
        return;
    --page_;
    refreshPage();
}

void kvSareaRewardLayer::pressedRightArrow(eng::Ref*) {
    // The limit is the last page index: 23 cards allow page_ up to 2, and with no cards it is 0,
    // so the press does nothing.
    if (page_ >= (cardCount_ - 1) / 10)
        return;
    ++page_;
    refreshPage();
}

void kvSareaRewardLayer::pressedSelect(int slot, eng::Ref* sender) {
    // Disabled at once so that the same button takes no second press.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvCardDetailLayer::setTargetCardByIndex(getSlotCard(slot), 1, 1, true);
    // The popup goes first; the remembered page stays for its return.
    eng::RefPtr<kvSareaRewardLayer> keep(this);
    // ClosePopup may release the popup, so keep holds it to the end of the method and the row is
    // copied out first.
    kvSmallAreaBtn* row = row_;
    ClosePopup();
    if (row)
        row->ShowCardDetailPopup();
}

void kvSareaRewardLayer::pressedChelper(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    page_ = 0;
    kvPopUpMgr::instance()->SetSreaPageNum(0);
    eng::RefPtr<kvSareaRewardLayer> keep(this);
    kvSmallAreaBtn* row = row_;
    const int stage = stage_;
    ClosePopup();
    if (row) {
        // The stage is set through a static method, so it has to be in place before chooseStage
        // starts.
        kvSmallAreaBtn::setPressedSArea(stage);
        row->chooseStage();
    }
}

void kvSareaRewardLayer::pressedClose(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    page_ = 0;
    kvPopUpMgr::instance()->SetSreaPageNum(0);
    ClosePopup();
}

void kvSareaRewardLayer::ClosePopup() {
    kvPopUpMgr::instance()->cleanupPopup();
}

eng::TextLabel* kvSareaRewardLayer::getText(const char* member) const {
    // Null comes back for a name not listed and for a label the layout did not bind. member itself
    // must not be null, since a std::string is built from it.
    const struct {
        const char* name;
        eng::TextLabel* label;
    } texts[] = {{"TXT_SAREA_NAME_PSR", name_}, {"TXT_STAGENUM_PSR", stages_},
                 {"TXT_STAMINA_PSR", stamina_}, {"TXT_GOLD_PSR", gold_},
                 {"TXT_EXP_PSR", exp_},         {"TXT_RECENTNUM_PSR", pageNow_},
                 {"TXT_MAXNUM_PSR", pageCount_}};
    for (const auto& t : texts)
        if (std::string(member) == t.name)
            return t.label;
    return nullptr;
}
