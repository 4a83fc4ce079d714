/*
 * Fills the mail popup from the MESSAGE_INFO behind a mail row and collects the gift over the
 * network. SetMailListItem stores the row and UpdateMessage draws from it: giftKind picks the
 * text, the visible group and the buttons, while prepareCard and buildRune add the card and summon
 * parts. pressedSubBtn leads through a short delay to SendToGetNetworkReward, whose result code
 * decides the local credit and the row callback given to the next popup. For an event summon,
 * pressedRuneIcon starts a two-part animation, and its end swaps the summon group for the card
 * group.
 */
#include "social/kvMailDetailPopupLayer.h"

#include "battle/kvRuneLayer.h"
#include "data/STATIC_CARDINFO.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "social/kvMailBtn.h"

#include "eng/base/Log.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/ui/ScrollView.h"

#include <climits>
#include <cstdlib>

namespace {

// Seconds between showing the progress notice and sending, so that the notice can be drawn before
// the request holds up the thread.
constexpr float kStepDelay = 0.1f;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using LayoutBinding::bind;

// A layout may lack the item, so null is accepted and ignored.
void enable(eng::MenuItem* item, bool on) {
    if (item)
        item->setEnabled(on);
}

// Stops a second press on the same button; a null sender or one that is not a menu item is left
// alone.
void disableSender(eng::Ref* sender) {
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
}

} // namespace

// The chain ends at the first bind that returns true, and the base class then does not see the
// node.
bool kvMailDetailPopupLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name &&
        (bind(name, "TXT_GIFT_POPUP", node, gift_) || bind(name, "SCV_DETAILMAIL_POPUP", node, scroll_) ||
         bind(name, "GROUP_VOZ", node, voz_) || bind(name, "GROUP_GOLD", node, gold_) ||
         bind(name, "GROUP_FPOINT", node, fpoint_) || bind(name, "GROUP_CARD", node, card_) ||
         bind(name, "GROUP_SUMMON", node, summon_) || bind(name, "GROUP_SLOT", node, slot_) ||
         bind(name, "GROUP_STAMINA", node, stamina_) || bind(name, "GROUP_BTN_REWARD", node, btnReward_) ||
         bind(name, "GROUP_BTN_CARD", node, btnCard_) || bind(name, "GROUP_BTN_REVIEW", node, btnReview_) ||
         bind(name, "SPR_CICON_IMAGE_PMD", node, cardIcon_) ||
         bind(name, "TXT_CICON_LEVEL_PMD", node, cardLevel_) ||
         bind(name, "SPR_CICON_TYPE_PMD", node, cardType_) ||
         bind(name, "BTN_CICON_SELECT_PMD", node, cardSelect_) ||
         bind(name, "BTN_RUNE_SELECT_PMD", node, runeSelect_) || bind(name, "BTN_CARD_PMD", node, reveal_) ||
         bind(name, "BTN_REVIEW_PMD", node, review_)))
        return true;
    // This node is kept here and still passed on, so the base class can bind the same label for
    // itself.
    if (name && LayoutBinding::sameName(name, "TXT_CONTENTS_POPUP"))
        contents_ = dynamic_cast<eng::TextLabel*>(node);
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

// RUNE_SELECT_PMD and CARD_PMD share one handler, so the summon icon and the separate reveal
// button start the same animation. Names not in the table go to the base class.
eng::SEL_MenuHandler kvMailDetailPopupLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    static const LayoutBinding::Selector entries[] = {
        {"YES_POPUP", eng_menu_selector(kvMailDetailPopupLayer::pressedYesBtn)},
        {"NO_POPUP", eng_menu_selector(kvMailDetailPopupLayer::pressedNoBtn)},
        {"SUB_POPUP", eng_menu_selector(kvMailDetailPopupLayer::pressedSubBtn)},
        {"CICON_SELECT_PMD", eng_menu_selector(kvMailDetailPopupLayer::pressedCardDetailPopup)},
        {"RUNE_SELECT_PMD", eng_menu_selector(kvMailDetailPopupLayer::pressedRuneIcon)},
        {"CARD_PMD", eng_menu_selector(kvMailDetailPopupLayer::pressedRuneIcon)},
        {"REVIEW_PMD", eng_menu_selector(kvMailDetailPopupLayer::pressedOpenReview)},
    };
    if (eng::SEL_MenuHandler handler = LayoutBinding::findSelector(entries, name))
        return handler;
    return kvCommonPopupLayer::onResolveMenuItemSelector(target, name);
}

// With no row set yet, UpdateMessage returns at once and the popup stays unfilled until
// SetMailListItem is called.
void kvMailDetailPopupLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    UpdateMessage();
}

// UpdateMessage may have dropped the touch handler already, so unregisterTouch can run twice in
// the life of one popup.
void kvMailDetailPopupLayer::onExit() {
    kvCommonPopupLayer::onExit();
    unregisterTouch();
}

// The name must not be null, because it is turned into a std::string. A null result means either
// an unknown name or a group that the layout did not bind.
eng::Node* kvMailDetailPopupLayer::getGroup(const char* name) const {
    const std::pair<const char*, eng::Node*> groups[] = {
        {"GROUP_VOZ", voz_},          {"GROUP_GOLD", gold_},
        {"GROUP_FPOINT", fpoint_},    {"GROUP_CARD", card_},
        {"GROUP_SUMMON", summon_},    {"GROUP_SLOT", slot_},
        {"GROUP_STAMINA", stamina_},  {"GROUP_BTN_REWARD", btnReward_},
        {"GROUP_BTN_CARD", btnCard_}, {"GROUP_BTN_REVIEW", btnReview_},
    };
    for (const auto& g : groups)
        if (std::string(name) == g.first)
            return g.second;
    return nullptr;
}

// The row is borrowed and must outlive its use here. Call this after the layout is loaded, since
// UpdateMessage skips each label or group that is not bound yet.
void kvMailDetailPopupLayer::SetMailListItem(const kvMailBtn* row) {
    row_ = row;
    UpdateMessage();
}

// Redraws the whole popup from the row's mail. What giftValue means depends on giftKind: an amount
// for kinds 1 to 4, 7 and 8, and a card index for 5 and 6.
void kvMailDetailPopupLayer::UpdateMessage() {
    const MESSAGE_INFO* m = row_ ? row_->getMessageInfo() : nullptr;
    if (!m)
        return;
    setText(POPUP_LABEL_TITLE, m->senderName);
    // The message goes into the scroll view below, so the plain label is blanked and does not show
    // behind it.
    if (contents_)
        contents_->setString("");
    if (scroll_) {
        textView_ = addLayerFromCCBIReader<kvCommonViewLayer>("COMMON_TEXT_VIEW_MAIL.ccbi", scroll_, "", true,
                                                              nullptr, true, nullptr);
        if (textView_) {
            // The order matters: the text is laid out for the view's size, its resulting size
            // becomes the content size, and only then is the minimum offset read.
            textView_->SetText(m->message, scroll_->getViewSize());
            scroll_->setContentSize(textView_->getContentSize());
            scroll_->setContentOffset(eng::Point(0, scroll_->minContainerOffset().y), false);
        }
        scroll_->setTouchPriority(INT_MIN);
        // The text scrolls ahead of every other handler; the popup's own modal handler goes.
        unregisterTouch();
    }
    const int kind = m->giftKind;
    const std::string value = std::to_string(m->giftValue);
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    // Another gift kind leaves the label as the layout set it. As an example, kind 2 with value
    // 500 gives the gold label, a space and "500".
    if (gift_ && kind >= 1 && kind <= 8) {
        std::string text;
        switch (kind) {
        case 1:
            text = label("LAB_VOZ") + " " + value;
            break;
        case 2:
            text = label("LAB_GOLD_MAIL_REWARD") + " " + value;
            break;
        case 3:
        case 4:
            text = label("LAB_FPOINT") + " " + value;
            break;
        case 5:
            text = db->getTableDataByIndex(20, m->giftValue, "Name");
            break;
        case 6:
            // The summon's text takes two lookups: giftRow finds the ui_label key in the event
            // table, and the config table turns that key into text. giftValue is not used here, as
            // it names the card.
            text = db->getConfigTable(
                db->getTableDataByTableNameAndIndex("Resource_event_summon", m->giftRow, "ui_label"));
            break;
        case 7:
            text = label("LAB_ADD_CARDSLOT_BTN") + " " + value;
            break;
        default:
            text = label("LAB_STAMINA_FULL_BTN") + " " + value;
            break;
        }
        gift_->setString(text);
    }
    // For kinds 1 to 8 one gift group stays visible, with 3 and 4 sharing the friend point group;
    // another value hides them all.
    OptionalNode::setShown(voz_, kind == 1);
    OptionalNode::setShown(gold_, kind == 2);
    OptionalNode::setShown(fpoint_, kind == 3 || kind == 4);
    OptionalNode::setShown(card_, kind == 5);
    // Only a direct card gift can be opened now. For kind 6 the button stays off until the reveal
    // has finished.
    enable(cardSelect_, kind == 5);
    OptionalNode::setShown(summon_, kind == 6);
    enable(runeSelect_, kind == 6);
    OptionalNode::setShown(slot_, kind == 7);
    OptionalNode::setShown(stamina_, kind == 8);
    // An event summon has to be revealed before its reward button appears, so the card button
    // takes its place at first.
    OptionalNode::setShown(btnReward_, kind != 6);
    OptionalNode::setShown(btnCard_, kind == 6);
    // This tests the mail's own kind, not giftKind: a mail of kind 4 shows the review button
    // whatever its gift is, while gift kind 4 means friend points.
    OptionalNode::setShown(btnReview_, m->kind == 4);
    // Kind 6 fills the card group too, although it is hidden, so that the card is ready when the
    // reveal shows it.
    if ((kind == 5 || kind == 6) && card_)
        prepareCard();
    // buildRune uses summon_ as the parent of the new layer, so it must not run without that
    // group.
    if (kind == 6 && summon_ && summon_->isVisible())
        buildRune();
    eng::Log::emit("mail", "detail of mail " + std::to_string(m->messageId) + ": gift \"" +
                               (gift_ ? gift_->getString() : std::string()) + "\"");
}

// Fills the card group's icon, level and type from the mail. It reads row_ and its mail unchecked,
// so call it only after the null checks at the top of UpdateMessage.
void kvMailDetailPopupLayer::prepareCard() {
    const MESSAGE_INFO* m = row_->getMessageInfo();
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const std::string icon = db->getTableDataByIndex(11, m->giftValue, "icon");
    if (cardIcon_ && isPlainImageName(icon))
        _ExchangeSprite(cardIcon_, icon, false);
    const STATIC_CARDINFO card = GetCardInfoByIndex(m->giftValue);
    // A card at its highest level shows the max label instead of a number: with a maxLevel of 60,
    // a gift at 60 shows that label and one at 59 shows "59".
    if (cardLevel_)
        cardLevel_->setString(label("LAB_LEVEL_E") + (m->giftLevel == card.maxLevel
                                                          ? label("LAB_MAX_LEVEL")
                                                          : std::to_string(m->giftLevel)));
    // atoi turns empty or non-numeric text into 0, so a failed lookup goes on as attribute 0.
    const int attribute = std::atoi(db->getTableDataByIndex(20, m->giftValue, "Attr1").c_str());
    const std::string frame =
        db->getTableDataByTableNameAndIndex("Resource_card_type", attribute, "small_image");
    // The frame comes from this atlas, so the atlas is loaded first and the sprite is left alone
    // if that fails. The test order also avoids loading it when there is no usable name or sprite.
    if (cardType_ && isPlainImageName(frame) &&
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ATLAS_CM.plist"))
        _ExchangeSprite(cardType_, frame, true);
}

// Puts the rune layer into the summon group and gives it the gift card's icon, attribute and
// level. It needs the same checked mail as prepareCard, and rune_ stays null if the layer does not
// load.
void kvMailDetailPopupLayer::buildRune() {
    const MESSAGE_INFO* m = row_->getMessageInfo();
    rune_ = addLayerFromCCBIReader<kvRuneLayer>("COMMON_RUNE.ccbi", summon_, "COMMON_RUNE_LAYER", true, this,
                                                true, nullptr);
    if (!rune_)
        return;
    // The popup's own button reveals the card; the icon's button stays off.
    rune_->setSelectEnabled(false);
    rune_->setCardIndex(m->giftValue);
    const STATIC_CARDINFO card = GetCardInfoByIndex(m->giftValue);
    rune_->SetRuneIcon(
        "", card.iconImage,
        kvSqlite3Mgr::sharedInstance()->getTableDataByIndex(19, card.attribute, "small_image"));
    rune_->SetRuneLevel(m->giftLevel, m->giftLevel == card.maxLevel);
}

// Runs the reveal in two parts: the end of ANI_CHANGE_ON starts ANI_CHANGE_OFF, and the end of
// that one changes the groups. Other names, or a missing rune layer, go to the base class.
void kvMailDetailPopupLayer::completedAnimationSequenceNamed(const char* name) {
    if (name && rune_ && LayoutBinding::sameName(name, "ANI_CHANGE_ON")) {
        rune_->runAnimation("ANI_CHANGE_OFF");
        return;
    }
    if (name && rune_ && LayoutBinding::sameName(name, "ANI_CHANGE_OFF")) {
        // Puts the popup in the state of a direct card gift: the card can be opened and the reward
        // button replaces the reveal button.
        OptionalNode::setShown(summon_, false);
        OptionalNode::setShown(card_, true);
        enable(cardSelect_, true);
        OptionalNode::setShown(btnCard_, false);
        OptionalNode::setShown(btnReward_, true);
        eng::Log::emit("mail", "event summon revealed");
        return;
    }
    kvCommonPopupLayer::completedAnimationSequenceNamed(name);
}

void kvMailDetailPopupLayer::pressedYesBtn(eng::Ref* sender) {
    disableSender(sender);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    ClosePopup();
}

void kvMailDetailPopupLayer::pressedNoBtn(eng::Ref* sender) {
    disableSender(sender);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    ClosePopup();
}

// The button is disabled before the delayed send, so a second press cannot schedule another
// request.
void kvMailDetailPopupLayer::pressedSubBtn(eng::Ref* sender) {
    disableSender(sender);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    SendToGetNetworkRewardDelay();
}

void kvMailDetailPopupLayer::SendToGetNetworkRewardDelay() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvMailDetailPopupLayer::SendToGetNetworkReward), kStepDelay);
}

// Sends the receipt, credits the gift locally on success and replaces this popup with one that
// tells the result. The local reference keeps the object alive until the method returns, even
// after it has been replaced.
void kvMailDetailPopupLayer::SendToGetNetworkReward(float) {
    eng::RefPtr<kvMailDetailPopupLayer> keep(this);
    const MESSAGE_INFO* m = row_ ? row_->getMessageInfo() : nullptr;
    // The progress notice is already up at this point, so it has to be taken down on this early
    // way out too.
    if (!m) {
        hideProgress();
        return;
    }
    kvUserStatus* user = kvUserStatus::Instance();
    USER_INFO info;
    user->getUserInfo(info);
    kvNetworkSender* sender = kvNetworkSender::Instance();
    bool sent = false;
    try {
        // An exception is treated like a failed send, so both end in the network failure popup.
        sent = sender->SendReadMessageAndReceive(info.accountId, m->messageId);
    } catch (kvException) {
        sent = false;
    }
    hideProgress();
    // The sender's last code is read only after a successful send; otherwise it could belong to an
    // earlier request. The 0 used instead matches no branch and falls to the final else.
    const int result = sent ? sender->getLastResultCode() : 0;
    // The row outlives this popup, which the message popups below replace.
    auto* row = const_cast<kvMailBtn*>(row_);
    if (result == 1) {
        // Only these amounts are added to the local user status. Kinds 5, 6 and 8 change nothing
        // here and go straight to the success popup and the row's confirmRewards step.
        switch (m->giftKind) {
        case 1:
            user->AddVoz(m->giftValue);
            break;
        case 2:
            user->AddGold(m->giftValue);
            break;
        case 3:
        case 4:
            user->AddFriendPoint(m->giftValue);
            break;
        case 7:
            user->AddCardSlot(m->giftValue);
            break;
        default:
            break;
        }
        s_ShowPopup(label("LAB_REWARD_SUCCESS").c_str(), label("LAB_REWARD_SUCCESS_TITLE").c_str(), row,
                    eng_callfunc_selector(kvMailBtn::confirmRewards), nullptr);
    } else if (result == 5) {
        // Code 5 also calls back into the row, but through removeMail, which updates the list
        // without the reward steps.
        s_ShowPopup(label("LAB_REWARD_FAIL").c_str(), label("LAB_REWARD_FAIL_TITLE").c_str(), row,
                    eng_callfunc_selector(kvMailBtn::removeMail), nullptr);
    } else if (result == 8) {
        // Code 8 has no callback, so the mail stays in the list and no gift is credited.
        s_ShowPopup(label("LAB_REWARD_LIMIT").c_str(), label("LAB_REWARD_FAIL_TITLE").c_str(), nullptr,
                    nullptr, nullptr);
    } else {
        s_ShowPopup(label("LAB_NETWORK_FAIL_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), nullptr,
                    nullptr, nullptr);
    }
}

// Closes this popup before the row opens the card's own, since a cleanup afterwards could remove
// the new one.
void kvMailDetailPopupLayer::pressedCardDetailPopup(eng::Ref* sender) {
    eng::RefPtr<kvMailDetailPopupLayer> keep(this);
    disableSender(sender);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // Copied to a local so that the row can still be reached after ClosePopup without reading a
    // member of the closed popup.
    const kvMailBtn* row = row_;
    ClosePopup();
    if (row)
        row->ShowCardDetailPopup();
}

// Both ways to start the reveal are switched off together, so the animation cannot be restarted
// while it runs.
void kvMailDetailPopupLayer::pressedRuneIcon(eng::Ref*) {
    enable(runeSelect_, false);
    enable(reveal_, false);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    ShowChangeCard();
}

// Without a rune layer nothing happens, and the reveal state is not reached.
void kvMailDetailPopupLayer::ShowChangeCard() {
    if (rune_)
        rune_->runAnimation("ANI_CHANGE_ON");
}

void kvMailDetailPopupLayer::pressedOpenReview(eng::Ref*) {
    const MESSAGE_INFO* m = row_ ? row_->getMessageInfo() : nullptr;
    if (m && m->kind == 4)
        OptionalNode::setShown(btnReview_, false);
    kvSoundMgr::instance()->playSE(SE_OK, false);
}

// The cleanup may release this popup, so a caller either makes this its last step or holds a
// RefPtr to the popup.
void kvMailDetailPopupLayer::ClosePopup() {
    kvPopUpMgr::instance()->cleanupPopup();
}
