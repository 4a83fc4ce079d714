/*
 * Declares the popup that presents one mail and its gift. The popup works on a borrowed kvMailBtn
 * row: SetMailListItem stores it, UpdateMessage draws its mail, and the button handlers lead to
 * the receipt, the card or the reveal. Layout nodes are bound by name through onAssignMember and
 * may stay null, so the drawing code checks them before use.
 */
#pragma once

#include "framework/kvCommonPopupLayer.h"

namespace eng {
class BitmapLabel;
class MenuItem;
class ScrollView;
class Sprite;
class TextLabel;
} // namespace eng
class kvCommonViewLayer;
class kvMailBtn;
class kvRuneLayer;

// The mail detail popup: the mail's text, its gift with the matching group, the receipt, the gift
// card, the event-summon reveal and the review button.
class kvMailDetailPopupLayer : public kvCommonPopupLayer {
public:
    void onExit() override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    // Drives the event-summon reveal, in which each finished animation leads to the next step.
    void completedAnimationSequenceNamed(const char* name) override;

    void SetMailListItem(const kvMailBtn* row);
    // Does nothing until a row with a mail is set, so it may be called early.
    void UpdateMessage();

    void pressedYesBtn(eng::Ref* sender);
    void pressedNoBtn(eng::Ref* sender);
    void pressedSubBtn(eng::Ref* sender);
    void pressedCardDetailPopup(eng::Ref* sender);
    void pressedRuneIcon(eng::Ref* sender);
    void pressedOpenReview(eng::Ref* sender);
    // Shows the progress notice and schedules SendToGetNetworkReward, which should not be called
    // directly if the notice is to be seen.
    void SendToGetNetworkRewardDelay();
    void SendToGetNetworkReward(float);
    void ShowChangeCard();
    void ClosePopup();

    eng::Node* getGroup(const char* name) const;
    eng::TextLabel* getGiftLabel() const { return gift_; }
    eng::BitmapLabel* getCardLevelLabel() const { return cardLevel_; }
    eng::Sprite* getCardIcon() const { return cardIcon_; }
    eng::Sprite* getCardType() const { return cardType_; }
    eng::MenuItem* getCardButton() const { return cardSelect_; }
    eng::MenuItem* getRuneButton() const { return runeSelect_; }
    eng::MenuItem* getRevealButton() const { return reveal_; }
    eng::ScrollView* getScrollView() const { return scroll_; }
    kvCommonViewLayer* getTextView() const { return textView_; }
    kvRuneLayer* getRuneLayer() const { return rune_; }

private:
    // Both helpers expect row_ and its mail to be non-null; UpdateMessage checks this before
    // calling them.
    void prepareCard();
    void buildRune();

    // Borrowed from the mail table; it is const because this popup only reads the mail and calls
    // const steps, apart from handing the row over as a callback target.
    const kvMailBtn* row_ = nullptr;
    kvCommonViewLayer* textView_ = nullptr;
    // Set only for an event summon, so null also tells the animation code that there is nothing to
    // reveal.
    kvRuneLayer* rune_ = nullptr;
    eng::TextLabel* contents_ = nullptr;
    eng::TextLabel* gift_ = nullptr;
    eng::ScrollView* scroll_ = nullptr;
    eng::Node* voz_ = nullptr;
    eng::Node* gold_ = nullptr;
    eng::Node* fpoint_ = nullptr;
    eng::Node* card_ = nullptr;
    eng::Node* summon_ = nullptr;
    eng::Node* slot_ = nullptr;
    eng::Node* stamina_ = nullptr;
    eng::Node* btnReward_ = nullptr;
    eng::Node* btnCard_ = nullptr;
    eng::Node* btnReview_ = nullptr;
    eng::Sprite* cardIcon_ = nullptr;
    eng::BitmapLabel* cardLevel_ = nullptr;
    eng::Sprite* cardType_ = nullptr;
    eng::MenuItem* cardSelect_ = nullptr;
    eng::MenuItem* runeSelect_ = nullptr;
    eng::MenuItem* reveal_ = nullptr;
    eng::MenuItem* review_ = nullptr;
};
