#pragma once

#include "cards/kvCardScreenView.h"
#include "cards/kvLayoutMembers.h"

#include <json/value.h>

#include <array>
#include <string>

// The consolidation screen: one target and up to five materials dragged from the carousel, the
// experience and gold forecast, the recommended materials and the one reinforce request.
class kvConsView : public kvCardScreenView {
public:
    static constexpr int kMaterials = 5;
    // Slot indexes of touches, drops and timelines.
    static constexpr int kTargetSlot = 1;

    static kvConsView* create();
    kvConsView();
    ~kvConsView() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    int hasTouchResponse(kvCardController* controller, const eng::Point& point) override;
    void didSelectionDecided(kvCardController* controller, int cardHandle, int slot) override;
    int ctrlTouchBegan(eng::TouchSet* touches) override;
    int ctrlTouchMoved(eng::TouchSet* touches) override;

    // The card the next consolidation screen opens with (consumed when it loads).
    static void setTargetBeforeOpen(int handle) { m_TargetBeforeOpen = handle; }
    static int getTargetBeforeOpen() { return m_TargetBeforeOpen; }
    static bool isMaximumCons(int handle);
    bool isSkillLvCons(int handle) const;

    int getTargetHandle() const { return m_target; }
    void setTargetHandle(int handle) { m_target = handle; }
    int getMaterialHandle(int slot) const { return slot >= 0 && slot < kMaterials ? m_materials[slot] : 0; }
    void setMaterialHandle(int slot, int handle);
    const std::array<int, kMaterials>& getMaterials() const { return m_materials; }
    bool isConsMaterialItem(int handle) const;
    void setCardAtIndex(int slot, int handle);
    int getDeckIconIndexThatContainsPoint(const eng::Point& world) const;
    void refreshIcons();
    void refreshInfo();
    void refreshCards(bool all) override;
    void refreshHideMaterialBtn() override;
    void setToolTip();
    void confirmCons();
    void sendConsDataToServer(float);
    // The kept answer holds every position the result screen reads.
    static bool answerReadable(const Json::Value& answer);
    void processRecommandMaterial(float);
    int getCost() const { return m_cost; }

    void pressedConsBtn(eng::Ref* sender);
    void pressedTargetIconBtn(eng::Ref* sender);
    void pressedMaterialBtn1(eng::Ref* sender);
    void pressedMaterialBtn2(eng::Ref* sender);
    void pressedMaterialBtn3(eng::Ref* sender);
    void pressedMaterialBtn4(eng::Ref* sender);
    void pressedMaterialBtn5(eng::Ref* sender);
    void pressedRecommandMaterial(eng::Ref* sender);

    const kvLayoutMembers& members() const { return m_members; }

private:
    static int m_TargetBeforeOpen;

    void commonBtnCallBack(int slot);
    void refreshGold();
    static std::string iconName(int slot);

    int m_target = 0;
    std::array<int, kMaterials> m_materials{};
    int m_cost = 0;
    kvLayoutMembers m_members;
};
