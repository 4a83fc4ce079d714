#pragma once

// Stand-ins for the layout classes whose screens are built later. Each row is a class built by
// the loader registry with its base; a screen's own class replaces its row when it lands.

#include "framework/kvCCBLayer.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvListButtonLayer.h"
#include "framework/kvMenu.h"
#include "framework/kvTableView.h"

#include "eng/base/Geometry.h"
#include "eng/node/Menu.h"
#include "eng/node/Node.h"
#include "eng/node/Sprite.h"

// Stand-in lists show no rows until their screens land.
class kvStubTableView : public kvTableView {
public:
    // Null is the answer for whatever index is passed, which is consistent only because the count
    // below is 0 and so no index is valid. The two overrides have to change together: a subclass
    // that reported 3 cells but kept this version would hand back null for indexes 0, 1 and 2.
    // Rows such as kvMailLayer and kvFriendLayer inherit both functions from here, so they need no
    // cell code of their own, and a change made here reaches every class that names this one as
    // its base.
    eng::Node* tableCellAtIndex(unsigned int) override { return nullptr; }
    unsigned int numberOfCellsInTableView() override { return 0; }
};

// Written by hand because it serves as a base itself: the kvVozSellPopupLayer row names it, and a
// base class must be complete at the point where a class derives from it. It inherits the
// empty-list answers and passes them on to that row. As it is not a row, code that expands the
// list with its own macro does not see it and has to handle it separately. It also lacks the
// using-declaration that rows receive, so init keeps the access it has in the base. Turning it
// into a row would work only if that row came before kvVozSellPopupLayer.
class kvVozSellLayer : public kvStubTableView {};

// Class, base.
#define KV_LAYOUT_STUBS(X)                                                                                   \
    X(kvMenuBarLayer, kvCCBLayer)                                                                            \
    X(kvLogoLayer, kvCCBLayer)                                                                               \
    X(kvSceneLogoLayer, kvCCBLayer)                                                                          \
    X(kvTitleLayer, kvCCBLayer)                                                                              \
    X(kvCharSelectLayer, kvCCBLayer)                                                                         \
    X(kvHomeLayer, kvCCBLayer)                                                                               \
    X(kvNewNoticeLayer, kvCommonPopupLayer)                                                                  \
    X(kvFPointInfoLayer, kvCommonPopupLayer)                                                                 \
    X(kvAttendRewardLayer, kvCommonPopupLayer)                                                               \
    X(kvWebviewPopupLayer, kvCommonPopupLayer)                                                               \
    X(kvInquiryPopupLayer, kvCommonPopupLayer)                                                               \
    X(kvAgreeTermsLayer, kvCommonPopupLayer)                                                                 \
    X(kvMaintenanceLayer, kvCommonPopupLayer)                                                                \
    X(kvTransferInfoLayer, kvCommonPopupLayer)                                                               \
    X(kvTransferSetupLayer, kvCommonPopupLayer)                                                              \
    X(kvTransferAdviceLayer, kvCommonPopupLayer)                                                             \
    X(kvTransferInputLayer, kvCommonPopupLayer)                                                              \
    X(kvTransferOutputLayer, kvCommonPopupLayer)                                                             \
    X(kvNonageCheckLayer, kvCommonPopupLayer)                                                                \
    X(kvNonageInputLayer, kvCommonPopupLayer)                                                                \
    X(kvFriendRequestLayer, kvCommonPopupLayer)                                                              \
    X(kvPostLayer, kvCommonPopupLayer)                                                                       \
    X(kvPostFirstLayer, kvCommonPopupLayer)                                                                  \
    X(kvClientUpdatePopupLayer, kvCommonPopupLayer)                                                          \
    X(kvTeamMenuLayer, kvCCBLayer)                                                                           \
    X(kvMoveAreaLayer, kvCCBLayer)                                                                           \
    X(kvLargeAreaLayer, kvCCBLayer)                                                                          \
    X(kvSmallAreaLayer, kvStubTableView)                                                                     \
    X(kvSmallAreaBtn, kvListButtonLayer)                                                                     \
    X(kvSareaRewardLayer, kvCommonPopupLayer)                                                                \
    X(kvFriendSelectLayer, kvStubTableView)                                                                  \
    X(kvFriendSelectBtn, kvListButtonLayer)                                                                  \
    X(kvLargeAreaBtnLayer, kvCCBLayer)                                                                       \
    X(kvLargeAreaEventLayer, kvCCBLayer)                                                                     \
    X(kvCardBookLayer, kvCCBLayer)                                                                           \
    X(kvCardBookIcon, kvCCBLayer)                                                                            \
    X(kvResultLayer, kvCCBLayer)                                                                             \
    X(kvBattleGUILayer, kvCCBLayer)                                                                          \
    X(kvBattleStageInfoLayer, kvCCBLayer)                                                                    \
    X(kvCardSkillToolTip, eng::Layer)                                                                        \
    X(kvLevelUpLayer, kvCCBLayer)                                                                            \
    X(kvRuneLayer, kvCCBLayer)                                                                               \
    X(kvFirstClearLayer, kvCCBLayer)                                                                         \
    X(kvBattleMenuLayer, kvCommonPopupLayer)                                                                 \
    X(kvBattleGameOverLayer, kvCommonPopupLayer)                                                             \
    X(kvPopupUseSkillLayer, kvCommonPopupLayer)                                                              \
    X(kvBattleGameOverLinkLayer, kvCCBLayer)                                                                 \
    X(kvOrganizeView, kvCCBLayer)                                                                            \
    X(kvCardInfoView, kvCCBLayer)                                                                            \
    X(kvCardDetailLayer, kvCommonPopupLayer)                                                                 \
    X(kvCardFullPopupLayer, kvCommonPopupLayer)                                                              \
    X(kvEvolutionView, kvCCBLayer)                                                                           \
    X(kvEvolResultView, kvCCBLayer)                                                                          \
    X(kvConsView, kvCCBLayer)                                                                                \
    X(kvConsResultView, kvCCBLayer)                                                                          \
    X(kvSellView, kvCCBLayer)                                                                                \
    X(kvMailDetailPopupLayer, kvCommonPopupLayer)                                                            \
    X(kvFriendListLayer, kvCCBLayer)                                                                         \
    X(kvFriendLayer, kvStubTableView)                                                                        \
    X(kvFriendBtn, kvListButtonLayer)                                                                        \
    X(kvMailLayer, kvStubTableView)                                                                          \
    X(kvMailBtn, kvListButtonLayer)                                                                          \
    X(kvSummonMainLayer, kvCCBLayer)                                                                         \
    X(kvPremiumSummonLayer, kvCCBLayer)                                                                      \
    X(kvSummonResultLayer, kvCCBLayer)                                                                       \
    X(kvFPSummonLayer, kvCCBLayer)                                                                           \
    X(kvFPSummonResultLayer, kvCCBLayer)                                                                     \
    X(kvETCLayer, kvCCBLayer)                                                                                \
    X(kvNoticeLayer, kvCCBLayer)                                                                             \
    X(kvItemShopLayer, kvCCBLayer)                                                                           \
    X(kvVozBtn, kvListButtonLayer)                                                                           \
    X(kvBattleShopPopupLayer, kvCCBLayer)                                                                    \
    X(kvVozSellPopupLayer, kvVozSellLayer)                                                                   \
    X(kvBattleVozBtn, kvListButtonLayer)                                                                     \
    X(kvTutorialReviewLayer, kvCCBLayer)                                                                     \
    X(kvTutorialLayer, kvStubTableView)                                                                      \
    X(kvTutorialBtn, kvListButtonLayer)                                                                      \
    X(kvScenarioReviewLayer, kvCCBLayer)                                                                     \
    X(kvScenarioLayer, kvStubTableView)                                                                      \
    X(kvScenarioBtn, kvListButtonLayer)                                                                      \
    X(kvOptionLayer, kvCCBLayer)                                                                             \
    X(kvCardCollectionLayer, kvCCBLayer)                                                                     \
    X(kvStoryLayer, kvCCBLayer)                                                                              \
    X(kvHelpLayer, kvCCBLayer)                                                                               \
    X(kvCreditLayer, kvCCBLayer)                                                                             \
    X(kvDramaSceneLayer, kvCCBLayer)                                                                         \
    X(kvSmallCardFrame, eng::Layer)                                                                          \
    X(kvBigCardFrame, eng::Layer)                                                                            \
    X(kvGoddessSelectLayer, kvCCBLayer)                                                                      \
    X(kvTutorialSceneLayer, kvCCBLayer)                                                                      \
    X(kvTutorialTitleLayer, kvCCBLayer)                                                                      \
    X(kvTutorialBattleLayer, kvCCBLayer)                                                                     \
    X(kvTutoMenuBarLayer, kvCCBLayer)                                                                        \
    X(kvTutorialOrganizeView, kvCCBLayer)                                                                    \
    X(kvTutorialConsView, kvCCBLayer)                                                                        \
    X(kvTutorialEvolutionView, kvCCBLayer)

// Turns one row into one class. X(kvMailLayer, kvStubTableView) becomes class kvMailLayer, derived
// publicly from kvStubTableView, with using kvStubTableView::init in its public part. The
// using-declaration makes each init overload of the base callable from outside, even one that is
// protected there; it overrides nothing, so the base's code still runs. It needs a base that has
// or inherits a member called init, and it fails to compile if an overload is private.
// Constructors are not brought in, so a row can be default-constructed only if its base can.
// Qualified bases such as eng::Layer work because the name is substituted unchanged.
#define KV_DECLARE_LAYOUT_STUB(Name, Base)                                                                   \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::init;                                                                                    \
    };
// No semicolon follows because each expanded class already ends with its own. Rows are expanded
// from top to bottom, so a row may use an earlier row as its base but not a later one. Each row
// except the last needs its trailing backslash, and a // comment placed between rows would swallow
// the rows after it, since lines are joined before comments are removed. A row and a full class of
// the same name cannot coexist: in one translation unit that is a redefinition error, and across
// several it breaks the one-definition rule, which the linker may not report.
KV_LAYOUT_STUBS(KV_DECLARE_LAYOUT_STUB)
#undef KV_DECLARE_LAYOUT_STUB
