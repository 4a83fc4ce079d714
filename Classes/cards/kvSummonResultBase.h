#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class MenuItem;
} // namespace eng

// What both summon result screens do: show the summoned card named by the kept summon answer,
// open its detail, and on OK refresh the player state and the owned cards before leading back to
// the summon screen (or, in the tutorial, ending it and going home).
class kvSummonResultBase : public kvCCBLayer {
public:
    ~kvSummonResultBase() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void onEnter() override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void pressedShowDetailBtn(eng::Ref* sender);
    void pressedConfirmBtn(eng::Ref* sender);
    void TryToUpdateCardInfo();
    void network_UserInfo(float);
    void cbGoBackScreen();
    void closePopupMenu();

    int getDataIndex() const { return m_dataIndex; }
    int getLevel() const { return m_level; }
    int getRefreshStep() const { return m_step; }
    eng::Node* getCardGroup() const { return m_cardGroup; }
    eng::MenuItem* getConfirmButton() const { return m_confirm; }

protected:
    // The summon screen OK leads back to.
    virtual int summonScene() const = 0;
    // Called after every successful refresh, once the scene change is asked for.
    virtual void refreshed() {}
    eng::SEL_MenuHandler resolve(const char* name, const char* ok, const char* detail, const char* detail1);

private:
    int m_dataIndex = 0;
    int m_level = 0;
    int m_step = 1;
    eng::Node* m_cardGroup = nullptr;
    eng::MenuItem* m_confirm = nullptr;
};
