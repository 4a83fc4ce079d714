#pragma once

// The game's layout class table: every custom class name a layout file carries, in registration
// order. kvLoaderRegistry.cpp reads it twice, once to declare the loaders and once to register them.
//
// One row per name:
//   CLASS(name, Class, viewWidth, viewHeight)  a class of the game; the row declares its loader,
//                                              named ClassLoader (kvMenuBarLayerLoader builds
//                                              kvMenuBarLayer)
//   LOADER(name, Loader)                       a loader declared elsewhere: a class's own loader, or
//                                              one a CLASS row above declares, for a further name of
//                                              its class (each name gets a loader object of its own)
// The view size is for paged lists (initWithViewSize); 0, 0 elsewhere. A declared loader derives
// from the engine's menu, sprite or layer loader after its class's base; it builds the class with
// its own create() when it has one, else with init().
#define KV_LAYOUT_CLASSES(CLASS, LOADER)                                                                     \
    CLASS("kvMenuBarLayer", kvMenuBarLayer, 0, 0)                                                            \
    CLASS("kvMenu", kvMenu, 0, 0)                                                                            \
    CLASS("kvLogoLayer", kvLogoLayer, 0, 0)                                                                  \
    CLASS("SCENE_LOGO_LAYER", kvSceneLogoLayer, 0, 0)                                                        \
    CLASS("kvTitleLayer", kvTitleLayer, 0, 0)                                                                \
    CLASS("kvCharSelectLayer", kvCharSelectLayer, 0, 0)                                                      \
    CLASS("homeLayer", kvHomeLayer, 0, 0)                                                                    \
    LOADER("kvMenuButtonItem", kvMenuItemImageLoader)                                                        \
    CLASS("POPUP_NOTICE_OK_LAYER", kvNewNoticeLayer, 0, 0)                                                   \
    CLASS("POPUP_FPOINT_INFO_LAYER", kvFPointInfoLayer, 0, 0)                                                \
    CLASS("POPUP_ATTEND_REWARD_LAYER", kvAttendRewardLayer, 0, 0)                                            \
    CLASS("POPUP_EVENT_BANNER_LAYER", kvWebviewPopupLayer, 0, 0)                                             \
    LOADER("POPUP_WEB_VIEW_LAYER", kvWebviewPopupLayerLoader)                                                \
    CLASS("POPUP_INQUIRY_LAYER", kvInquiryPopupLayer, 0, 0)                                                  \
    CLASS("POPUP_TERMS_LAYER", kvAgreeTermsLayer, 0, 0)                                                      \
    CLASS("POPUP_MAINTENANCE_OK_LAYER", kvMaintenanceLayer, 0, 0)                                            \
    CLASS("POPUP_TRANSFER_INFO_LAYER", kvTransferInfoLayer, 0, 0)                                            \
    CLASS("POPUP_TRANSFER_SETUP_LAYER", kvTransferSetupLayer, 0, 0)                                          \
    CLASS("POPUP_TRANSFER_ADVICE_LAYER", kvTransferAdviceLayer, 0, 0)                                        \
    CLASS("POPUP_TRANSFER_INPUT_LAYER", kvTransferInputLayer, 0, 0)                                          \
    CLASS("POPUP_TRANSFER_OUTPUT_LAYER", kvTransferOutputLayer, 0, 0)                                        \
    CLASS("POPUP_NONAGE_CHECK_LAYER", kvNonageCheckLayer, 0, 0)                                              \
    CLASS("POPUP_NONAGEINPUT_LAYER", kvNonageInputLayer, 0, 0)                                               \
    CLASS("POPUP_FRIEND_REQUEST_LAYER", kvFriendRequestLayer, 0, 0)                                          \
    CLASS("POPUP_INVITE_REWARD_LAYER", kvInviteRewardPopup, 0, 0)                                            \
    CLASS("POPUP_POSTING_LAYER", kvPostLayer, 0, 0)                                                          \
    CLASS("POPUP_POSTING_FIRST_LAYER", kvPostFirstLayer, 0, 0)                                               \
    LOADER("POPUP_VOZ_ITEMS_LAYER", kvWebviewPopupLayerLoader)                                               \
    CLASS("POPUP_CLIENT_UPDATE_LAYER", kvClientUpdatePopupLayer, 0, 0)                                       \
    CLASS("SCENE_CARD_BGLAYER", kvTeamMenuLayer, 0, 0)                                                       \
    CLASS("MoveAreaLayer", kvMoveAreaLayer, 0, 0)                                                            \
    CLASS("LargeAreaLayer", kvLargeAreaLayer, 0, 0)                                                          \
    CLASS("SAREA_LAYER", kvSmallAreaLayer, 400, 600)                                                         \
    CLASS("LIST_SAREA_LAYER", kvSmallAreaBtn, 0, 0)                                                          \
    CLASS("POPUP_SAREA_REWARD_LAYER", kvSareaRewardLayer, 0, 0)                                              \
    CLASS("HELPER_LAYER", kvFriendSelectLayer, 600, 610)                                                     \
    CLASS("friendSelectBtn", kvFriendSelectBtn, 0, 0)                                                        \
    CLASS("BAREA_BTN", kvLargeAreaBtnLayer, 0, 0)                                                            \
    CLASS("LIST_AREA_EVENT_LAYER", kvLargeAreaEventLayer, 0, 0)                                              \
    CLASS("SCENE_CARD_BOOK_LAYER", kvCardBookLayer, 0, 0)                                                    \
    CLASS("COMMON_CARD_BOOK_LAYER", kvCardBookIcon, 0, 0)                                                    \
    CLASS("kvBattleLayer", kvBattleLayer, 0, 0)                                                              \
    CLASS("kvBoardLayer", kvBoardLayer, 0, 0)                                                                \
    LOADER("kvSoundNode", kvSoundNodeLoader)                                                                 \
    CLASS("kvMonsterGaugeLayer", kvMonsterGaugeLayer, 0, 0)                                                  \
    CLASS("kvPuzzleFieldLayer", kvPuzzleFieldLayer, 0, 0)                                                    \
    CLASS("kvMonsterLayer", kvMonsterLayer, 0, 0)                                                            \
    CLASS("kvResultLayer", kvResultLayer, 0, 0)                                                              \
    CLASS("kvPuzzleGaugeLayer", kvPuzzleGaugeLayer, 0, 0)                                                    \
    CLASS("kvGaugeSprite", kvGaugeSprite, 0, 0)                                                              \
    CLASS("kvActiveSkillLayer", kvActiveSkillLayer, 0, 0)                                                    \
    CLASS("kvBattleGUILayer", kvBattleGUILayer, 0, 0)                                                        \
    CLASS("kvPuzzleTimeHpGaugeLayer", kvPuzzleTimeHpGaugeLayer, 0, 0)                                        \
    CLASS("kvComboLayer", kvComboLayer, 0, 0)                                                                \
    CLASS("BATTLE_STAGE_LAYER", kvBattleStageInfoLayer, 0, 0)                                                \
    CLASS("POPUP_BATTLE_CDETAIL_LAYER", kvCardSkillToolTip, 0, 0)                                            \
    CLASS("POPUP_BATTLE_LEVELUP_LAYER", kvLevelUpLayer, 0, 0)                                                \
    CLASS("COMMON_RUNE_LAYER", kvRuneLayer, 0, 0)                                                            \
    CLASS("BATTLE_CARD_ICON_LAYER", kvBattleCardLayer, 0, 0)                                                 \
    CLASS("kvChainLayer", kvChainLayer, 0, 0)                                                                \
    CLASS("BATTLE_BUFF_R_LAYER", kvSkillDebuffIconLayer, 0, 0)                                               \
    CLASS("POPUP_BATTLE_FIRSTCLEAR_LAYER", kvFirstClearLayer, 0, 0)                                          \
    CLASS("kvBlockLayer", kvBlockLayer, 0, 0)                                                                \
    CLASS("kvChainEffectLayer", kvChainEffectLayer, 0, 0)                                                    \
    CLASS("POPUP_BATTLE_MENU_LAYER", kvBattleMenuLayer, 0, 0)                                                \
    CLASS("POPUP_GAMEOVER_LAYER", kvBattleGameOverLayer, 0, 0)                                               \
    CLASS("POPUP_SKILL_USE_LAYER", kvPopupUseSkillLayer, 0, 0)                                               \
    CLASS("BATTLE_GAMEOVER_LAYER", kvBattleGameOverLinkLayer, 0, 0)                                          \
    CLASS("ORGA_LAYER", kvOrganizeView, 0, 0)                                                                \
    CLASS("COMMON_CARD_LIST_LAYER", kvCardInfoView, 0, 0)                                                    \
    CLASS("POPUP_CARD_DETAIL_LAYER", kvCardDetailLayer, 0, 0)                                                \
    CLASS("POPUP_CARD_FULL_LAYER", kvCardFullPopupLayer, 0, 0)                                               \
    CLASS("POPUP_CARD_DROPMENU_LAYER", kvSortDropMenuLayer, 0, 0)                                            \
    CLASS("SCENE_CARD_EVOL_LAYER", kvEvolutionView, 0, 0)                                                    \
    CLASS("SCENE_CARD_REEVOL_LAYER", kvEvolResultView, 0, 0)                                                 \
    CLASS("SCENE_CARD_CONS_LAYER", kvConsView, 0, 0)                                                         \
    CLASS("SCENE_CARD_RECONS_LAYER", kvConsResultView, 0, 0)                                                 \
    CLASS("SCENE_CARD_SELL_LAYER", kvSellView, 0, 0)                                                         \
    CLASS("POPUP_MAIL_DETAIL_LAYER", kvMailDetailPopupLayer, 0, 0)                                           \
    CLASS("SCENE_FRIEND_LAYER", kvFriendListLayer, 0, 0)                                                     \
    CLASS("FRIENDLIST_LAYER", kvFriendLayer, 620, 628)                                                       \
    CLASS("LIST_FRIEND_LAYER", kvFriendBtn, 0, 0)                                                            \
    CLASS("MAILLIST_LAYER", kvMailLayer, 620, 628)                                                           \
    CLASS("LIST_FRIENDMAIL_LAYER", kvMailBtn, 0, 0)                                                          \
    CLASS("SCENE_SUMMON_LAYER", kvSummonMainLayer, 0, 0)                                                     \
    CLASS("SCENE_SUM_PREMIUM_LAYER", kvPremiumSummonLayer, 0, 0)                                             \
    CLASS("SCENE_SUM_PRESULT_LAYER", kvSummonResultLayer, 0, 0)                                              \
    CLASS("SCENE_SUM_FP_LAYER", kvFPSummonLayer, 0, 0)                                                       \
    CLASS("SCENE_SUM_FRESULT_LAYER", kvFPSummonResultLayer, 0, 0)                                            \
    CLASS("SCENE_ETC_BGLAYER", kvETCLayer, 0, 0)                                                             \
    CLASS("kvNoticeLayer", kvNoticeLayer, 0, 0)                                                              \
    CLASS("SCENE_SHOP_LAYER", kvItemShopLayer, 0, 0)                                                         \
    CLASS("VOZ_LAYER", kvVozSellLayer, 630, 490)                                                             \
    CLASS("LIST_SHOP_VOZ", kvVozBtn, 0, 0)                                                                   \
    CLASS("COMMON_TEXT_LAYER", kvCommonViewLayer, 0, 0)                                                      \
    CLASS("POPUP_BATTLE_SHOP_LAYER", kvBattleShopPopupLayer, 0, 0)                                           \
    CLASS("BATTLE_VOZ_LAYER", kvVozSellPopupLayer, 576, 720)                                                 \
    CLASS("LIST_BATTLE_SHOP_VOZ", kvBattleVozBtn, 0, 0)                                                      \
    CLASS("SCENE_TUTORIAL_REVIEW_LAYER", kvTutorialReviewLayer, 0, 0)                                        \
    CLASS("TUTORIAL_LAYER", kvTutorialLayer, 567, 590)                                                       \
    CLASS("LIST_TUTORIAL_REVIEW_LAYER", kvTutorialBtn, 0, 0)                                                 \
    CLASS("SCENE_SCENARIO_REVIEW_LAYER", kvScenarioReviewLayer, 0, 0)                                        \
    CLASS("SCENARIO_LAYER", kvScenarioLayer, 567, 590)                                                       \
    CLASS("LIST_SCENARIO_REVIEW_LAYER", kvScenarioBtn, 0, 0)                                                 \
    CLASS("SCENE_ETC_OPTION_LAYER", kvOptionLayer, 0, 0)                                                     \
    CLASS("kvCardCollectionLayer", kvCardCollectionLayer, 0, 0)                                              \
    CLASS("kvStoryLayer", kvStoryLayer, 0, 0)                                                                \
    CLASS("kvHelpLayer", kvHelpLayer, 0, 0)                                                                  \
    CLASS("SCENE_ETC_CREDIT_LAYER", kvCreditLayer, 0, 0)                                                     \
    CLASS("kvListButton", kvListButtonLayer, 0, 0)                                                           \
    CLASS("kvListBtnMenu", kvListBtnMenu, 0, 0)                                                              \
    CLASS("SCENE_SCENARIO_LAYER", kvDramaSceneLayer, 0, 0)                                                   \
    CLASS("COMMON_CARDS_IMAGE_LAYER", kvSmallCardFrame, 0, 0)                                                \
    CLASS("COMMON_CARDB_IMAGE_LAYER", kvBigCardFrame, 0, 0)                                                  \
    CLASS("kvCommonPopupLayer", kvCommonPopupLayer, 0, 0)                                                    \
    CLASS("LIST_MAIL_MORE", kvTableViewBtnLayer, 0, 0)                                                       \
    CLASS("SCENE_GODDESS_LAYER", kvGoddessSelectLayer, 0, 0)                                                 \
    CLASS("SCENE_DATA_UPDATE_LAYER", kvUpdateLayer, 0, 0)                                                    \
    LOADER("SCENE_CHAPTER", kvUpdateLayerLoader)                                                             \
    CLASS("SCENE_TUTORIAL_LAYER", kvTutorialSceneLayer, 0, 0)                                                \
    CLASS("kvTutoTitleLayer", kvTutorialTitleLayer, 0, 0)                                                    \
    CLASS("kvTutoBattleLayer", kvTutorialBattleLayer, 0, 0)                                                  \
    CLASS("kvTutoMenuBarLayer", kvTutoMenuBarLayer, 0, 0)                                                    \
    CLASS("ORGA_TUTO_LAYER", kvTutorialOrganizeView, 0, 0)                                                   \
    CLASS("TUTO_CARD_CONS_LAYER", kvTutorialConsView, 0, 0)                                                  \
    CLASS("TUTO_CARD_EVOL_LAYER", kvTutorialEvolutionView, 0, 0)                                             \
    /* plain effect layouts (markers, drops, monster attacks) that need only the timeline base */            \
    CLASS("kvCCBLayer", kvCCBLayer, 0, 0)
