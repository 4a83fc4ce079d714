#pragma once

#include "cards/EvolutionRules.h"
#include "cards/kvCardControllDelegate.h"
#include "cards/kvLayoutMembers.h"
#include "data/kvReloginMgr.h"
#include "framework/TouchModifier.h"
#include "framework/kvCCBLayer.h"

#include <json/value.h>

#include <array>

// The evolution screen: one target card, the owned copies of the materials its record names, the
// three conditions (materials, maximum level, gold), the evolved card's preview and the request.
class kvEvolutionView : public kvCCBLayer,
                        public TouchModifier,
                        public kvCardControllDelegate,
                        public kvReloginMgr {
public:
    static constexpr int kMaterials = 5;
    static constexpr int kTargetSlot = 1;
    // The opacity of a missing material and of an evolution not possible yet.
    static constexpr unsigned char kDimmed = 130;

    static kvEvolutionView* create();
    kvEvolutionView();
    ~kvEvolutionView() override;

    // The owned card the next evolution screen takes as its target (consumed when it loads).
    static void setEvolTargetCard(int cardHandle) { s_TargetHandle = cardHandle; }
    static int getEvolTargetCard() { return s_TargetHandle; }

    void onEnter() override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    int hasTouchResponse(kvCardController* controller, const eng::Point& point) override;
    void didSelectionChanged(kvCardController* controller, int index, int cardHandle) override;
    void didSelectionDecided(kvCardController* controller, int cardHandle, int slot) override;
    void didItemSelected(kvCardController* controller, int cardHandle) override;
    int ctrlTouchBegan(eng::TouchSet* touches) override;
    int ctrlTouchMoved(eng::TouchSet* touches) override;
    int ctrlTouchEnded(eng::TouchSet* touches) override;

    void initMaterialVisibleState();
    int getTargetHandle() const { return m_target; }
    void setTargetHandle(int handle) { m_target = handle; }
    int getMaterialHandle(int slot) const { return slot >= 0 && slot < kMaterials ? m_materials[slot] : 0; }
    void setMaterialHandle(int slot, int handle);
    bool isEvolMaterialItem(int handle) const;
    static bool isMaximumEvol(int handle);
    bool canEvolution();
    void refreshInfo();
    void refreshTargetInfo();
    void refreshMaterialInfo();
    void refreshResultInfo();
    void refreshCards(bool all);
    void refreshHideMaterialBtn();
    void setToolTip();
    void confirmEvolution();
    void sendEvolDataToServer(float);
    // The kept answer holds every position the result screen reads.
    static bool answerReadable(const Json::Value& answer);
    void restartApp();
    void CheckRelogin(float);
    void ShowMaterialCardDetail(int slot);
    void ShowResultCardDetail();

    void pressedCloseBtn(eng::Ref* sender);
    void pressedDetailBtn(eng::Ref* sender);
    void pressedEvolutionBtn(eng::Ref* sender);
    void pressedTargetIconBtn(eng::Ref* sender);
    void pressedMaterialBtn1(eng::Ref* sender);
    void pressedMaterialBtn2(eng::Ref* sender);
    void pressedMaterialBtn3(eng::Ref* sender);
    void pressedMaterialBtn4(eng::Ref* sender);
    void pressedMaterialBtn5(eng::Ref* sender);
    void pressedResultIconBtn(eng::Ref* sender);
    void pressedHideMaterialBtn(eng::Ref* sender);

    const kvLayoutMembers& members() const { return m_members; }

private:
    static int s_TargetHandle;

    void showCardDetail(int handle);
    void refreshGold();
    void closePopup() {}
    int getIndexThatContainsPoint(const eng::Point& world) const;

    int m_target = 0;
    std::array<int, kMaterials> m_materials{};
    int m_touchSlot = -1;
    kvLayoutMembers m_members;
};
