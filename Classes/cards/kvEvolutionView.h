#pragma once

#include "cards/EvolutionRules.h"
#include "cards/kvCardScreenView.h"
#include "cards/kvLayoutMembers.h"

#include <json/value.h>

#include <array>

// The evolution screen: one target card, the owned copies of the materials its record names, the
// three conditions (materials, maximum level, gold), the evolved card's preview and the request.
class kvEvolutionView : public kvCardScreenView {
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

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    int hasTouchResponse(kvCardController* controller, const eng::Point& point) override;
    void didSelectionDecided(kvCardController* controller, int cardHandle, int slot) override;
    int ctrlTouchBegan(eng::TouchSet* touches) override;
    int ctrlTouchMoved(eng::TouchSet* touches) override;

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
    void refreshCards(bool all) override;
    void refreshHideMaterialBtn() override;
    void setToolTip();
    void confirmEvolution();
    void sendEvolDataToServer(float);
    // The kept answer holds every position the result screen reads.
    static bool answerReadable(const Json::Value& answer);
    void ShowMaterialCardDetail(int slot);
    void ShowResultCardDetail();

    void pressedEvolutionBtn(eng::Ref* sender);
    void pressedTargetIconBtn(eng::Ref* sender);
    void pressedMaterialBtn1(eng::Ref* sender);
    void pressedMaterialBtn2(eng::Ref* sender);
    void pressedMaterialBtn3(eng::Ref* sender);
    void pressedMaterialBtn4(eng::Ref* sender);
    void pressedMaterialBtn5(eng::Ref* sender);
    void pressedResultIconBtn(eng::Ref* sender);

    const kvLayoutMembers& members() const { return m_members; }

protected:
    void applyFiltering(kvCardSelectorLayer* selector, bool on) override;

private:
    static int s_TargetHandle;

    void refreshGold();
    int getIndexThatContainsPoint(const eng::Point& world) const;

    int m_target = 0;
    std::array<int, kMaterials> m_materials{};
    kvLayoutMembers m_members;
};
