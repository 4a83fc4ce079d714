#include "framework/kvLoaderRegistry.h"

#include "battle/kvBattleLayer.h"
#include "battle/kvBlockLayer.h"
#include "battle/kvBoardLayer.h"
#include "battle/kvChainEffectLayer.h"
#include "battle/kvChainLayer.h"
#include "battle/kvComboLayer.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleGaugeLayer.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "battle/kvSkillDebuffIconLayer.h"
#include "data/kvUpdateLayer.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvLayoutStubs.h"
#include "framework/kvSortDropMenuLayer.h"
#include "framework/kvSoundNode.h"
#include "framework/kvTableViewBtnLayer.h"
#include "units/kvActiveSkillLayer.h"
#include "units/kvBattleCardLayer.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"

#include "eng/layout/LayerLoader.h"
#include "eng/layout/MenuItemImageLoader.h"
#include "eng/layout/MenuLoader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/layout/SpriteLoader.h"

#include <concepts>
#include <type_traits>

namespace {

// The create step: construct with no arguments, then initialise (paged lists with their view
// size); null when the initialisation fails.
template <class T> T* createStep() {
    // A screen class with its own create step uses it (the stand-ins inherit none of their own).
    if constexpr (requires {
                      { T::create() } -> std::same_as<T*>;
                  }) {
        return T::create();
    } else {
        auto* node = new T();
        if (!node->init()) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }
}

template <class T> T* createStep(float viewWidth, float viewHeight) {
    auto* node = new T();
    if (!node->initWithViewSize(eng::Size(viewWidth, viewHeight))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

template <class T> eng::NodeLoader* make() {
    return T::loader();
}

} // namespace

#define KV_VIEW_SIZE_ARGS(...) __VA_ARGS__
#define KV_DEFINE_LOADER(Class, Base, ViewSize)                                                              \
    class Class##Loader : public Base {                                                                      \
    public:                                                                                                  \
        static Class##Loader* loader() {                                                                     \
            auto* l = new Class##Loader();                                                                   \
            l->autorelease();                                                                                \
            return l;                                                                                        \
        }                                                                                                    \
        eng::Node* createNode(eng::Node*, eng::LayoutReader*) override {                                     \
            return createStep<Class>(KV_VIEW_SIZE_ARGS ViewSize);                                            \
        }                                                                                                    \
    };

// Class, loader base, view size (paged lists only).
#define KV_GAME_LOADERS(X)                                                                                   \
    X(kvMenuBarLayer, eng::LayerLoader, ())                                                                  \
    X(kvMenu, eng::MenuLoader, ())                                                                           \
    X(kvLogoLayer, eng::LayerLoader, ())                                                                     \
    X(kvSceneLogoLayer, eng::LayerLoader, ())                                                                \
    X(kvTitleLayer, eng::LayerLoader, ())                                                                    \
    X(kvCharSelectLayer, eng::LayerLoader, ())                                                               \
    X(kvHomeLayer, eng::LayerLoader, ())                                                                     \
    X(kvNewNoticeLayer, eng::LayerLoader, ())                                                                \
    X(kvFPointInfoLayer, eng::LayerLoader, ())                                                               \
    X(kvAttendRewardLayer, eng::LayerLoader, ())                                                             \
    X(kvWebviewPopupLayer, eng::LayerLoader, ())                                                             \
    X(kvInquiryPopupLayer, eng::LayerLoader, ())                                                             \
    X(kvAgreeTermsLayer, eng::LayerLoader, ())                                                               \
    X(kvMaintenanceLayer, eng::LayerLoader, ())                                                              \
    X(kvTransferInfoLayer, eng::LayerLoader, ())                                                             \
    X(kvTransferSetupLayer, eng::LayerLoader, ())                                                            \
    X(kvTransferAdviceLayer, eng::LayerLoader, ())                                                           \
    X(kvTransferInputLayer, eng::LayerLoader, ())                                                            \
    X(kvTransferOutputLayer, eng::LayerLoader, ())                                                           \
    X(kvNonageCheckLayer, eng::LayerLoader, ())                                                              \
    X(kvNonageInputLayer, eng::LayerLoader, ())                                                              \
    X(kvFriendRequestLayer, eng::LayerLoader, ())                                                            \
    X(kvPostLayer, eng::LayerLoader, ())                                                                     \
    X(kvPostFirstLayer, eng::LayerLoader, ())                                                                \
    X(kvClientUpdatePopupLayer, eng::LayerLoader, ())                                                        \
    X(kvTeamMenuLayer, eng::LayerLoader, ())                                                                 \
    X(kvMoveAreaLayer, eng::LayerLoader, ())                                                                 \
    X(kvLargeAreaLayer, eng::LayerLoader, ())                                                                \
    X(kvSmallAreaLayer, eng::LayerLoader, (400.0f, 600.0f))                                                  \
    X(kvSmallAreaBtn, eng::LayerLoader, ())                                                                  \
    X(kvSareaRewardLayer, eng::LayerLoader, ())                                                              \
    X(kvFriendSelectLayer, eng::LayerLoader, (600.0f, 610.0f))                                               \
    X(kvFriendSelectBtn, eng::LayerLoader, ())                                                               \
    X(kvLargeAreaBtnLayer, eng::LayerLoader, ())                                                             \
    X(kvLargeAreaEventLayer, eng::LayerLoader, ())                                                           \
    X(kvCardBookLayer, eng::LayerLoader, ())                                                                 \
    X(kvCardBookIcon, eng::LayerLoader, ())                                                                  \
    X(kvCCBLayer, eng::LayerLoader, ())                                                                      \
    X(kvBattleLayer, eng::LayerLoader, ())                                                                   \
    X(kvBoardLayer, eng::LayerLoader, ())                                                                    \
    X(kvMonsterGaugeLayer, eng::LayerLoader, ())                                                             \
    X(kvPuzzleFieldLayer, eng::LayerLoader, ())                                                              \
    X(kvMonsterLayer, eng::LayerLoader, ())                                                                  \
    X(kvResultLayer, eng::LayerLoader, ())                                                                   \
    X(kvPuzzleGaugeLayer, eng::LayerLoader, ())                                                              \
    X(kvGaugeSprite, eng::SpriteLoader, ())                                                                  \
    X(kvActiveSkillLayer, eng::LayerLoader, ())                                                              \
    X(kvBattleGUILayer, eng::LayerLoader, ())                                                                \
    X(kvPuzzleTimeHpGaugeLayer, eng::LayerLoader, ())                                                        \
    X(kvComboLayer, eng::LayerLoader, ())                                                                    \
    X(kvBattleStageInfoLayer, eng::LayerLoader, ())                                                          \
    X(kvCardSkillToolTip, eng::LayerLoader, ())                                                              \
    X(kvLevelUpLayer, eng::LayerLoader, ())                                                                  \
    X(kvRuneLayer, eng::LayerLoader, ())                                                                     \
    X(kvBattleCardLayer, eng::LayerLoader, ())                                                               \
    X(kvChainLayer, eng::LayerLoader, ())                                                                    \
    X(kvSkillDebuffIconLayer, eng::LayerLoader, ())                                                          \
    X(kvFirstClearLayer, eng::LayerLoader, ())                                                               \
    X(kvBlockLayer, eng::LayerLoader, ())                                                                    \
    X(kvChainEffectLayer, eng::LayerLoader, ())                                                              \
    X(kvBattleMenuLayer, eng::LayerLoader, ())                                                               \
    X(kvBattleGameOverLayer, eng::LayerLoader, ())                                                           \
    X(kvPopupUseSkillLayer, eng::LayerLoader, ())                                                            \
    X(kvBattleGameOverLinkLayer, eng::LayerLoader, ())                                                       \
    X(kvOrganizeView, eng::LayerLoader, ())                                                                  \
    X(kvCardInfoView, eng::LayerLoader, ())                                                                  \
    X(kvCardDetailLayer, eng::LayerLoader, ())                                                               \
    X(kvCardFullPopupLayer, eng::LayerLoader, ())                                                            \
    X(kvSortDropMenuLayer, eng::LayerLoader, ())                                                             \
    X(kvEvolutionView, eng::LayerLoader, ())                                                                 \
    X(kvEvolResultView, eng::LayerLoader, ())                                                                \
    X(kvConsView, eng::LayerLoader, ())                                                                      \
    X(kvConsResultView, eng::LayerLoader, ())                                                                \
    X(kvSellView, eng::LayerLoader, ())                                                                      \
    X(kvMailDetailPopupLayer, eng::LayerLoader, ())                                                          \
    X(kvFriendListLayer, eng::LayerLoader, ())                                                               \
    X(kvFriendLayer, eng::LayerLoader, (620.0f, 628.0f))                                                     \
    X(kvFriendBtn, eng::LayerLoader, ())                                                                     \
    X(kvMailLayer, eng::LayerLoader, (620.0f, 628.0f))                                                       \
    X(kvMailBtn, eng::LayerLoader, ())                                                                       \
    X(kvSummonMainLayer, eng::LayerLoader, ())                                                               \
    X(kvPremiumSummonLayer, eng::LayerLoader, ())                                                            \
    X(kvSummonResultLayer, eng::LayerLoader, ())                                                             \
    X(kvFPSummonLayer, eng::LayerLoader, ())                                                                 \
    X(kvFPSummonResultLayer, eng::LayerLoader, ())                                                           \
    X(kvETCLayer, eng::LayerLoader, ())                                                                      \
    X(kvNoticeLayer, eng::LayerLoader, ())                                                                   \
    X(kvItemShopLayer, eng::LayerLoader, ())                                                                 \
    X(kvVozSellLayer, eng::LayerLoader, (630.0f, 490.0f))                                                    \
    X(kvVozBtn, eng::LayerLoader, ())                                                                        \
    X(kvCommonViewLayer, eng::LayerLoader, ())                                                               \
    X(kvBattleShopPopupLayer, eng::LayerLoader, ())                                                          \
    X(kvVozSellPopupLayer, eng::LayerLoader, (576.0f, 720.0f))                                               \
    X(kvBattleVozBtn, eng::LayerLoader, ())                                                                  \
    X(kvTutorialReviewLayer, eng::LayerLoader, ())                                                           \
    X(kvTutorialLayer, eng::LayerLoader, (567.0f, 590.0f))                                                   \
    X(kvTutorialBtn, eng::LayerLoader, ())                                                                   \
    X(kvScenarioReviewLayer, eng::LayerLoader, ())                                                           \
    X(kvScenarioLayer, eng::LayerLoader, (567.0f, 590.0f))                                                   \
    X(kvScenarioBtn, eng::LayerLoader, ())                                                                   \
    X(kvOptionLayer, eng::LayerLoader, ())                                                                   \
    X(kvCardCollectionLayer, eng::LayerLoader, ())                                                           \
    X(kvStoryLayer, eng::LayerLoader, ())                                                                    \
    X(kvHelpLayer, eng::LayerLoader, ())                                                                     \
    X(kvCreditLayer, eng::LayerLoader, ())                                                                   \
    X(kvListButtonLayer, eng::LayerLoader, ())                                                               \
    X(kvListBtnMenu, eng::MenuLoader, ())                                                                    \
    X(kvDramaSceneLayer, eng::LayerLoader, ())                                                               \
    X(kvSmallCardFrame, eng::LayerLoader, ())                                                                \
    X(kvBigCardFrame, eng::LayerLoader, ())                                                                  \
    X(kvCommonPopupLayer, eng::LayerLoader, ())                                                              \
    X(kvTableViewBtnLayer, eng::LayerLoader, ())                                                             \
    X(kvGoddessSelectLayer, eng::LayerLoader, ())                                                            \
    X(kvUpdateLayer, eng::LayerLoader, ())                                                                   \
    X(kvTutorialSceneLayer, eng::LayerLoader, ())                                                            \
    X(kvTutorialTitleLayer, eng::LayerLoader, ())                                                            \
    X(kvTutorialBattleLayer, eng::LayerLoader, ())                                                           \
    X(kvTutoMenuBarLayer, eng::LayerLoader, ())                                                              \
    X(kvTutorialOrganizeView, eng::LayerLoader, ())                                                          \
    X(kvTutorialConsView, eng::LayerLoader, ())                                                              \
    X(kvTutorialEvolutionView, eng::LayerLoader, ())

namespace {
KV_GAME_LOADERS(KV_DEFINE_LOADER)

// Plain image buttons of the layouts are the engine's own image menu item.
class kvMenuItemImageLoader : public eng::MenuItemImageLoader {
public:
    static kvMenuItemImageLoader* loader() {
        auto* l = new kvMenuItemImageLoader();
        l->autorelease();
        return l;
    }
};

const kvLoaderRegistry::Row kRows[] = {
    {"kvMenuBarLayer", &make<kvMenuBarLayerLoader>},
    {"kvMenu", &make<kvMenuLoader>},
    {"kvLogoLayer", &make<kvLogoLayerLoader>},
    {"SCENE_LOGO_LAYER", &make<kvSceneLogoLayerLoader>},
    {"kvTitleLayer", &make<kvTitleLayerLoader>},
    {"kvCharSelectLayer", &make<kvCharSelectLayerLoader>},
    {"homeLayer", &make<kvHomeLayerLoader>},
    {"kvMenuButtonItem", &make<kvMenuItemImageLoader>},
    {"POPUP_NOTICE_OK_LAYER", &make<kvNewNoticeLayerLoader>},
    {"POPUP_FPOINT_INFO_LAYER", &make<kvFPointInfoLayerLoader>},
    {"POPUP_ATTEND_REWARD_LAYER", &make<kvAttendRewardLayerLoader>},
    {"POPUP_EVENT_BANNER_LAYER", &make<kvWebviewPopupLayerLoader>},
    {"POPUP_WEB_VIEW_LAYER", &make<kvWebviewPopupLayerLoader>},
    {"POPUP_INQUIRY_LAYER", &make<kvInquiryPopupLayerLoader>},
    {"POPUP_TERMS_LAYER", &make<kvAgreeTermsLayerLoader>},
    {"POPUP_MAINTENANCE_OK_LAYER", &make<kvMaintenanceLayerLoader>},
    {"POPUP_TRANSFER_INFO_LAYER", &make<kvTransferInfoLayerLoader>},
    {"POPUP_TRANSFER_SETUP_LAYER", &make<kvTransferSetupLayerLoader>},
    {"POPUP_TRANSFER_ADVICE_LAYER", &make<kvTransferAdviceLayerLoader>},
    {"POPUP_TRANSFER_INPUT_LAYER", &make<kvTransferInputLayerLoader>},
    {"POPUP_TRANSFER_OUTPUT_LAYER", &make<kvTransferOutputLayerLoader>},
    {"POPUP_NONAGE_CHECK_LAYER", &make<kvNonageCheckLayerLoader>},
    {"POPUP_NONAGEINPUT_LAYER", &make<kvNonageInputLayerLoader>},
    {"POPUP_FRIEND_REQUEST_LAYER", &make<kvFriendRequestLayerLoader>},
    {"POPUP_POSTING_LAYER", &make<kvPostLayerLoader>},
    {"POPUP_POSTING_FIRST_LAYER", &make<kvPostFirstLayerLoader>},
    {"POPUP_VOZ_ITEMS_LAYER", &make<kvWebviewPopupLayerLoader>},
    {"POPUP_CLIENT_UPDATE_LAYER", &make<kvClientUpdatePopupLayerLoader>},
    {"SCENE_CARD_BGLAYER", &make<kvTeamMenuLayerLoader>},
    {"MoveAreaLayer", &make<kvMoveAreaLayerLoader>},
    {"LargeAreaLayer", &make<kvLargeAreaLayerLoader>},
    {"SAREA_LAYER", &make<kvSmallAreaLayerLoader>},
    {"LIST_SAREA_LAYER", &make<kvSmallAreaBtnLoader>},
    {"POPUP_SAREA_REWARD_LAYER", &make<kvSareaRewardLayerLoader>},
    {"HELPER_LAYER", &make<kvFriendSelectLayerLoader>},
    {"friendSelectBtn", &make<kvFriendSelectBtnLoader>},
    {"BAREA_BTN", &make<kvLargeAreaBtnLayerLoader>},
    {"LIST_AREA_EVENT_LAYER", &make<kvLargeAreaEventLayerLoader>},
    {"SCENE_CARD_BOOK_LAYER", &make<kvCardBookLayerLoader>},
    {"COMMON_CARD_BOOK_LAYER", &make<kvCardBookIconLoader>},
    {"kvBattleLayer", &make<kvBattleLayerLoader>},
    {"kvBoardLayer", &make<kvBoardLayerLoader>},
    {"kvSoundNode", &make<kvSoundNodeLoader>},
    {"kvMonsterGaugeLayer", &make<kvMonsterGaugeLayerLoader>},
    {"kvPuzzleFieldLayer", &make<kvPuzzleFieldLayerLoader>},
    {"kvMonsterLayer", &make<kvMonsterLayerLoader>},
    {"kvResultLayer", &make<kvResultLayerLoader>},
    {"kvPuzzleGaugeLayer", &make<kvPuzzleGaugeLayerLoader>},
    {"kvGaugeSprite", &make<kvGaugeSpriteLoader>},
    {"kvActiveSkillLayer", &make<kvActiveSkillLayerLoader>},
    {"kvBattleGUILayer", &make<kvBattleGUILayerLoader>},
    {"kvPuzzleTimeHpGaugeLayer", &make<kvPuzzleTimeHpGaugeLayerLoader>},
    {"kvComboLayer", &make<kvComboLayerLoader>},
    {"BATTLE_STAGE_LAYER", &make<kvBattleStageInfoLayerLoader>},
    {"POPUP_BATTLE_CDETAIL_LAYER", &make<kvCardSkillToolTipLoader>},
    {"POPUP_BATTLE_LEVELUP_LAYER", &make<kvLevelUpLayerLoader>},
    {"COMMON_RUNE_LAYER", &make<kvRuneLayerLoader>},
    {"BATTLE_CARD_ICON_LAYER", &make<kvBattleCardLayerLoader>},
    {"kvChainLayer", &make<kvChainLayerLoader>},
    {"BATTLE_BUFF_R_LAYER", &make<kvSkillDebuffIconLayerLoader>},
    {"POPUP_BATTLE_FIRSTCLEAR_LAYER", &make<kvFirstClearLayerLoader>},
    {"kvBlockLayer", &make<kvBlockLayerLoader>},
    {"kvChainEffectLayer", &make<kvChainEffectLayerLoader>},
    {"POPUP_BATTLE_MENU_LAYER", &make<kvBattleMenuLayerLoader>},
    {"POPUP_GAMEOVER_LAYER", &make<kvBattleGameOverLayerLoader>},
    {"POPUP_SKILL_USE_LAYER", &make<kvPopupUseSkillLayerLoader>},
    {"BATTLE_GAMEOVER_LAYER", &make<kvBattleGameOverLinkLayerLoader>},
    {"ORGA_LAYER", &make<kvOrganizeViewLoader>},
    {"COMMON_CARD_LIST_LAYER", &make<kvCardInfoViewLoader>},
    {"POPUP_CARD_DETAIL_LAYER", &make<kvCardDetailLayerLoader>},
    {"POPUP_CARD_FULL_LAYER", &make<kvCardFullPopupLayerLoader>},
    {"POPUP_CARD_DROPMENU_LAYER", &make<kvSortDropMenuLayerLoader>},
    {"SCENE_CARD_EVOL_LAYER", &make<kvEvolutionViewLoader>},
    {"SCENE_CARD_REEVOL_LAYER", &make<kvEvolResultViewLoader>},
    {"SCENE_CARD_CONS_LAYER", &make<kvConsViewLoader>},
    {"SCENE_CARD_RECONS_LAYER", &make<kvConsResultViewLoader>},
    {"SCENE_CARD_SELL_LAYER", &make<kvSellViewLoader>},
    {"POPUP_MAIL_DETAIL_LAYER", &make<kvMailDetailPopupLayerLoader>},
    {"SCENE_FRIEND_LAYER", &make<kvFriendListLayerLoader>},
    {"FRIENDLIST_LAYER", &make<kvFriendLayerLoader>},
    {"LIST_FRIEND_LAYER", &make<kvFriendBtnLoader>},
    {"MAILLIST_LAYER", &make<kvMailLayerLoader>},
    {"LIST_FRIENDMAIL_LAYER", &make<kvMailBtnLoader>},
    {"SCENE_SUMMON_LAYER", &make<kvSummonMainLayerLoader>},
    {"SCENE_SUM_PREMIUM_LAYER", &make<kvPremiumSummonLayerLoader>},
    {"SCENE_SUM_PRESULT_LAYER", &make<kvSummonResultLayerLoader>},
    {"SCENE_SUM_FP_LAYER", &make<kvFPSummonLayerLoader>},
    {"SCENE_SUM_FRESULT_LAYER", &make<kvFPSummonResultLayerLoader>},
    {"SCENE_ETC_BGLAYER", &make<kvETCLayerLoader>},
    {"kvNoticeLayer", &make<kvNoticeLayerLoader>},
    {"SCENE_SHOP_LAYER", &make<kvItemShopLayerLoader>},
    {"VOZ_LAYER", &make<kvVozSellLayerLoader>},
    {"LIST_SHOP_VOZ", &make<kvVozBtnLoader>},
    {"COMMON_TEXT_LAYER", &make<kvCommonViewLayerLoader>},
    {"POPUP_BATTLE_SHOP_LAYER", &make<kvBattleShopPopupLayerLoader>},
    {"BATTLE_VOZ_LAYER", &make<kvVozSellPopupLayerLoader>},
    {"LIST_BATTLE_SHOP_VOZ", &make<kvBattleVozBtnLoader>},
    {"SCENE_TUTORIAL_REVIEW_LAYER", &make<kvTutorialReviewLayerLoader>},
    {"TUTORIAL_LAYER", &make<kvTutorialLayerLoader>},
    {"LIST_TUTORIAL_REVIEW_LAYER", &make<kvTutorialBtnLoader>},
    {"SCENE_SCENARIO_REVIEW_LAYER", &make<kvScenarioReviewLayerLoader>},
    {"SCENARIO_LAYER", &make<kvScenarioLayerLoader>},
    {"LIST_SCENARIO_REVIEW_LAYER", &make<kvScenarioBtnLoader>},
    {"SCENE_ETC_OPTION_LAYER", &make<kvOptionLayerLoader>},
    {"kvCardCollectionLayer", &make<kvCardCollectionLayerLoader>},
    {"kvStoryLayer", &make<kvStoryLayerLoader>},
    {"kvHelpLayer", &make<kvHelpLayerLoader>},
    {"SCENE_ETC_CREDIT_LAYER", &make<kvCreditLayerLoader>},
    {"kvListButton", &make<kvListButtonLayerLoader>},
    {"kvListBtnMenu", &make<kvListBtnMenuLoader>},
    {"SCENE_SCENARIO_LAYER", &make<kvDramaSceneLayerLoader>},
    {"COMMON_CARDS_IMAGE_LAYER", &make<kvSmallCardFrameLoader>},
    {"COMMON_CARDB_IMAGE_LAYER", &make<kvBigCardFrameLoader>},
    {"kvCommonPopupLayer", &make<kvCommonPopupLayerLoader>},
    {"LIST_MAIL_MORE", &make<kvTableViewBtnLayerLoader>},
    {"SCENE_GODDESS_LAYER", &make<kvGoddessSelectLayerLoader>},
    {"SCENE_DATA_UPDATE_LAYER", &make<kvUpdateLayerLoader>},
    {"SCENE_CHAPTER", &make<kvUpdateLayerLoader>},
    {"SCENE_TUTORIAL_LAYER", &make<kvTutorialSceneLayerLoader>},
    {"kvTutoTitleLayer", &make<kvTutorialTitleLayerLoader>},
    {"kvTutoBattleLayer", &make<kvTutorialBattleLayerLoader>},
    {"kvTutoMenuBarLayer", &make<kvTutoMenuBarLayerLoader>},
    {"ORGA_TUTO_LAYER", &make<kvTutorialOrganizeViewLoader>},
    {"TUTO_CARD_CONS_LAYER", &make<kvTutorialConsViewLoader>},
    {"TUTO_CARD_EVOL_LAYER", &make<kvTutorialEvolutionViewLoader>},
    // Plain effect layouts (markers, drops, monster attacks) that need only the timeline base.
    {"kvCCBLayer", &make<kvCCBLayerLoader>},
};

} // namespace

const kvLoaderRegistry::Row* kvLoaderRegistry::rows() {
    return kRows;
}

size_t kvLoaderRegistry::rowCount() {
    return sizeof(kRows) / sizeof(kRows[0]);
}

void kvLoaderRegistry::registerAll() {
    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::shared();
    // Once per library: an engine reset drops the shared library, and the next one needs the rows again.
    if (library->getLoader(kRows[0].name))
        return;
    for (const Row& row : kRows)
        library->registerLoader(row.name, row.makeLoader());
}
