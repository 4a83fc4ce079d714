#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"
#include "framework/kvSceneChangeMgr.h"

#include <functional>
#include <string>

namespace eng {
class MenuItem;
class Sprite;
class StrokeLabel;
class TextLabel;
} // namespace eng

// What the premium and the friend-point summon share: the box count against its slots, the
// day-change check on entering, the summon request's outcome (its failure popups, the rune of the
// summoned card and the result timeline) and the way on to the result screen.
class kvSummonScreenBase : public kvCCBLayer, public kvReloginMgr {
public:
    ~kvSummonScreenBase() override;

    // The main theme; touches come only through the menus.
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    // The day-change check 0.1 s after entering.
    void onEnter() override;
    // The result screen once the result timeline has run.
    void completedAnimationSequenceNamed(const char* name) override;
    void CheckRelogin(float);

    void pressedBackBtn(eng::Ref* sender);
    // The summon button back on.
    void closePopupMenu();
    void restartApp();

    eng::MenuItem* getSummonButton() const { return summonButton_; }
    eng::Sprite* getRune() const { return rune_; }
    eng::StrokeLabel* getStateLabel() const { return state_; }
    eng::TextLabel* getCardCountLabel() const { return cardCount_; }
    eng::TextLabel* getCardSlotLabel() const { return cardSlot_; }

protected:
    explicit kvSummonScreenBase(SCENE_TYPE resultScene);

    // The rune, the box count and slots and the state text, named "<member><suffix>".
    bool bindShared(const char* name, eng::Node* node, const std::string& suffix);
    // The owned cards against the card slots.
    void showBoxCount();
    // Room for one more card; else the box-full popup.
    static bool roomInBox();
    // The summon button off and the progress overlay (with the text, or none), then send a step
    // later.
    void scheduleSummon(const char* progress, eng::SEL_SCHEDULE send);
    // Sends the summon; an answer that does not name the card counts as a failure. The progress
    // overlay is hidden after it. True for a summon to show; else the failure's popup, or for a
    // plain refusal the summon button back on.
    bool sendSummon(const std::function<bool()>& send, eng::SEL_CallFunc retry);
    // The rune of the summoned card's rank, the menu bar off, the report, then the result timeline.
    void showSummoned(const char* report, int price);

    eng::MenuItem* summonButton_ = nullptr;
    eng::Sprite* rune_ = nullptr;
    eng::TextLabel* cardCount_ = nullptr;
    eng::TextLabel* cardSlot_ = nullptr;
    eng::StrokeLabel* state_ = nullptr;

private:
    SCENE_TYPE resultScene_;
};
