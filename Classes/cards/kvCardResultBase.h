#pragma once

#include "cards/kvLayoutMembers.h"
#include "framework/kvCCBLayer.h"

#include <array>

// What the consolidation and evolution results share: the material picture groups, and OK
// refreshing the player state and the owned cards (login, then the cards; every attempt starts
// with the login) before the screen leads on.
class kvCardResultBase : public kvCCBLayer {
public:
    static constexpr int kMaterials = 5;
    // The refresh steps.
    enum Step { LOGIN = 1, CARDS = 2, DONE = 3 };

    ~kvCardResultBase() override;

    void pressedConfirmBtn(eng::Ref* sender);
    void TryToUpdateCardInfo();
    void network_updateCardInfo(float);
    // Music off, home.
    void cbGoBackScreen();

    int getStep() const { return m_step; }
    const kvLayoutMembers& members() const { return m_members; }

protected:
    kvCardResultBase();

    // After a refresh that got through both steps.
    virtual void leaveAfterRefresh() = 0;
    // The big card picture into the group member; a data index without a record shows an empty card.
    static void addBigCard(eng::Node* group, int dataIndex);
    // Material n (1..5) with a data index other than 0 gets its small picture and its effect shown.
    void showMaterials(const std::array<int, kMaterials>& dataIndexes);

    kvLayoutMembers m_members;

private:
    void closePopup() {}

    int m_step = LOGIN;
};
