/*
 * Checks the table that ties layout class names to node loaders, row by row, against a copy kept
 * here. registerAll() fills the engine's shared loader library; the tests then look loaders up by
 * name, let them build a node, and compare its exact type, its base class and, for paged lists,
 * its view size. Further tests cover names that must not be found, registering again after the
 * library was purged, and a sound node read from a layout, which must stay silent until loading is
 * over.
 */
#include "framework/kvCCBLayer.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvListButtonLayer.h"
#include "framework/kvLoaderRegistry.h"
#include "framework/kvSoundNode.h"
#include "framework/kvTableView.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/TypeName.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/node/Menu.h"
#include "eng/node/MenuItemImage.h"
#include "eng/node/Sprite.h"

#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The kind of node a row promises. hasBase() turns each value into a cast, so a new value needs a
// case there as well.
enum class Base { CCBLayer, Popup, ListButton, TableView, Layer, Menu, Node, Sprite, MenuItem };

// One expected registration. The class name is compared with the node's type name and, with
// "Loader" added, with the loader's, so it has to be spelled as eng::typeName() reports it,
// namespace included.
struct Row {
    const char* name;
    const char* className;
    Base base;
    // A width of 0 marks a row that is not a paged list, and its size is then not checked.
    float viewWidth, viewHeight; // paged lists only
};

// Rows stand in registration order and are compared by index, so a new registration must be added
// here at the same position. Names and classes do not map one to one: "homeLayer" builds
// kvHomeLayer, kvWebviewPopupLayer appears under three names and kvUpdateLayer under two.
const Row kRows[] = {
    {"kvMenuBarLayer", "kvMenuBarLayer", Base::CCBLayer, 0, 0},
    {"kvMenu", "kvMenu", Base::Menu, 0, 0},
    {"kvLogoLayer", "kvLogoLayer", Base::CCBLayer, 0, 0},
    {"SCENE_LOGO_LAYER", "kvSceneLogoLayer", Base::CCBLayer, 0, 0},
    {"kvTitleLayer", "kvTitleLayer", Base::CCBLayer, 0, 0},
    {"kvCharSelectLayer", "kvCharSelectLayer", Base::CCBLayer, 0, 0},
    {"homeLayer", "kvHomeLayer", Base::CCBLayer, 0, 0},
    {"kvMenuButtonItem", "eng::MenuItemImage", Base::MenuItem, 0, 0},
    {"POPUP_NOTICE_OK_LAYER", "kvNewNoticeLayer", Base::Popup, 0, 0},
    {"POPUP_FPOINT_INFO_LAYER", "kvFPointInfoLayer", Base::Popup, 0, 0},
    {"POPUP_ATTEND_REWARD_LAYER", "kvAttendRewardLayer", Base::Popup, 0, 0},
    {"POPUP_EVENT_BANNER_LAYER", "kvWebviewPopupLayer", Base::Popup, 0, 0},
    {"POPUP_WEB_VIEW_LAYER", "kvWebviewPopupLayer", Base::Popup, 0, 0},
    {"POPUP_INQUIRY_LAYER", "kvInquiryPopupLayer", Base::Popup, 0, 0},
    {"POPUP_TERMS_LAYER", "kvAgreeTermsLayer", Base::Popup, 0, 0},
    {"POPUP_MAINTENANCE_OK_LAYER", "kvMaintenanceLayer", Base::Popup, 0, 0},
    {"POPUP_TRANSFER_INFO_LAYER", "kvTransferInfoLayer", Base::Popup, 0, 0},
    {"POPUP_TRANSFER_SETUP_LAYER", "kvTransferSetupLayer", Base::Popup, 0, 0},
    {"POPUP_TRANSFER_ADVICE_LAYER", "kvTransferAdviceLayer", Base::Popup, 0, 0},
    {"POPUP_TRANSFER_INPUT_LAYER", "kvTransferInputLayer", Base::Popup, 0, 0},
    {"POPUP_TRANSFER_OUTPUT_LAYER", "kvTransferOutputLayer", Base::Popup, 0, 0},
    {"POPUP_NONAGE_CHECK_LAYER", "kvNonageCheckLayer", Base::Popup, 0, 0},
    {"POPUP_NONAGEINPUT_LAYER", "kvNonageInputLayer", Base::Popup, 0, 0},
    {"POPUP_FRIEND_REQUEST_LAYER", "kvFriendRequestLayer", Base::Popup, 0, 0},
    {"POPUP_INVITE_REWARD_LAYER", "kvInviteRewardPopup", Base::Popup, 0, 0},
    {"POPUP_POSTING_LAYER", "kvPostLayer", Base::Popup, 0, 0},
    {"POPUP_POSTING_FIRST_LAYER", "kvPostFirstLayer", Base::Popup, 0, 0},
    {"POPUP_VOZ_ITEMS_LAYER", "kvWebviewPopupLayer", Base::Popup, 0, 0},
    {"POPUP_CLIENT_UPDATE_LAYER", "kvClientUpdatePopupLayer", Base::Popup, 0, 0},
    {"SCENE_CARD_BGLAYER", "kvTeamMenuLayer", Base::CCBLayer, 0, 0},
    {"MoveAreaLayer", "kvMoveAreaLayer", Base::CCBLayer, 0, 0},
    {"LargeAreaLayer", "kvLargeAreaLayer", Base::CCBLayer, 0, 0},
    {"SAREA_LAYER", "kvSmallAreaLayer", Base::TableView, 400, 600},
    {"LIST_SAREA_LAYER", "kvSmallAreaBtn", Base::ListButton, 0, 0},
    {"POPUP_SAREA_REWARD_LAYER", "kvSareaRewardLayer", Base::Popup, 0, 0},
    {"HELPER_LAYER", "kvFriendSelectLayer", Base::TableView, 600, 610},
    {"friendSelectBtn", "kvFriendSelectBtn", Base::ListButton, 0, 0},
    {"BAREA_BTN", "kvLargeAreaBtnLayer", Base::CCBLayer, 0, 0},
    {"LIST_AREA_EVENT_LAYER", "kvLargeAreaEventLayer", Base::CCBLayer, 0, 0},
    {"SCENE_CARD_BOOK_LAYER", "kvCardBookLayer", Base::CCBLayer, 0, 0},
    {"COMMON_CARD_BOOK_LAYER", "kvCardBookIcon", Base::CCBLayer, 0, 0},
    {"kvBattleLayer", "kvBattleLayer", Base::CCBLayer, 0, 0},
    {"kvBoardLayer", "kvBoardLayer", Base::Layer, 0, 0},
    {"kvSoundNode", "kvSoundNode", Base::Node, 0, 0},
    {"kvMonsterGaugeLayer", "kvMonsterGaugeLayer", Base::CCBLayer, 0, 0},
    {"kvPuzzleFieldLayer", "kvPuzzleFieldLayer", Base::Layer, 0, 0},
    {"kvMonsterLayer", "kvMonsterLayer", Base::CCBLayer, 0, 0},
    {"kvResultLayer", "kvResultLayer", Base::CCBLayer, 0, 0},
    {"kvPuzzleGaugeLayer", "kvPuzzleGaugeLayer", Base::Layer, 0, 0},
    {"kvGaugeSprite", "kvGaugeSprite", Base::Sprite, 0, 0},
    {"kvActiveSkillLayer", "kvActiveSkillLayer", Base::CCBLayer, 0, 0},
    {"kvBattleGUILayer", "kvBattleGUILayer", Base::CCBLayer, 0, 0},
    {"kvPuzzleTimeHpGaugeLayer", "kvPuzzleTimeHpGaugeLayer", Base::CCBLayer, 0, 0},
    {"kvComboLayer", "kvComboLayer", Base::CCBLayer, 0, 0},
    {"BATTLE_STAGE_LAYER", "kvBattleStageInfoLayer", Base::CCBLayer, 0, 0},
    {"POPUP_BATTLE_CDETAIL_LAYER", "kvCardSkillToolTip", Base::CCBLayer, 0, 0},
    {"POPUP_BATTLE_LEVELUP_LAYER", "kvLevelUpLayer", Base::CCBLayer, 0, 0},
    {"COMMON_RUNE_LAYER", "kvRuneLayer", Base::CCBLayer, 0, 0},
    {"BATTLE_CARD_ICON_LAYER", "kvBattleCardLayer", Base::CCBLayer, 0, 0},
    {"kvChainLayer", "kvChainLayer", Base::CCBLayer, 0, 0},
    {"BATTLE_BUFF_R_LAYER", "kvSkillDebuffIconLayer", Base::CCBLayer, 0, 0},
    {"POPUP_BATTLE_FIRSTCLEAR_LAYER", "kvFirstClearLayer", Base::CCBLayer, 0, 0},
    {"kvBlockLayer", "kvBlockLayer", Base::CCBLayer, 0, 0},
    {"kvChainEffectLayer", "kvChainEffectLayer", Base::CCBLayer, 0, 0},
    {"POPUP_BATTLE_MENU_LAYER", "kvBattleMenuLayer", Base::Popup, 0, 0},
    {"POPUP_GAMEOVER_LAYER", "kvBattleGameOverLayer", Base::Popup, 0, 0},
    {"POPUP_SKILL_USE_LAYER", "kvPopupUseSkillLayer", Base::Popup, 0, 0},
    {"BATTLE_GAMEOVER_LAYER", "kvBattleGameOverLinkLayer", Base::CCBLayer, 0, 0},
    {"ORGA_LAYER", "kvOrganizeView", Base::CCBLayer, 0, 0},
    {"COMMON_CARD_LIST_LAYER", "kvCardInfoView", Base::CCBLayer, 0, 0},
    {"POPUP_CARD_DETAIL_LAYER", "kvCardDetailLayer", Base::Popup, 0, 0},
    {"POPUP_CARD_FULL_LAYER", "kvCardFullPopupLayer", Base::Popup, 0, 0},
    {"POPUP_CARD_DROPMENU_LAYER", "kvSortDropMenuLayer", Base::Popup, 0, 0},
    {"SCENE_CARD_EVOL_LAYER", "kvEvolutionView", Base::CCBLayer, 0, 0},
    {"SCENE_CARD_REEVOL_LAYER", "kvEvolResultView", Base::CCBLayer, 0, 0},
    {"SCENE_CARD_CONS_LAYER", "kvConsView", Base::CCBLayer, 0, 0},
    {"SCENE_CARD_RECONS_LAYER", "kvConsResultView", Base::CCBLayer, 0, 0},
    {"SCENE_CARD_SELL_LAYER", "kvSellView", Base::CCBLayer, 0, 0},
    {"POPUP_MAIL_DETAIL_LAYER", "kvMailDetailPopupLayer", Base::Popup, 0, 0},
    {"SCENE_FRIEND_LAYER", "kvFriendListLayer", Base::CCBLayer, 0, 0},
    {"FRIENDLIST_LAYER", "kvFriendLayer", Base::TableView, 620, 628},
    {"LIST_FRIEND_LAYER", "kvFriendBtn", Base::ListButton, 0, 0},
    {"MAILLIST_LAYER", "kvMailLayer", Base::TableView, 620, 628},
    {"LIST_FRIENDMAIL_LAYER", "kvMailBtn", Base::ListButton, 0, 0},
    {"SCENE_SUMMON_LAYER", "kvSummonMainLayer", Base::CCBLayer, 0, 0},
    {"SCENE_SUM_PREMIUM_LAYER", "kvPremiumSummonLayer", Base::CCBLayer, 0, 0},
    {"SCENE_SUM_PRESULT_LAYER", "kvSummonResultLayer", Base::CCBLayer, 0, 0},
    {"SCENE_SUM_FP_LAYER", "kvFPSummonLayer", Base::CCBLayer, 0, 0},
    {"SCENE_SUM_FRESULT_LAYER", "kvFPSummonResultLayer", Base::CCBLayer, 0, 0},
    {"SCENE_ETC_BGLAYER", "kvETCLayer", Base::CCBLayer, 0, 0},
    {"kvNoticeLayer", "kvNoticeLayer", Base::CCBLayer, 0, 0},
    {"SCENE_SHOP_LAYER", "kvItemShopLayer", Base::CCBLayer, 0, 0},
    {"VOZ_LAYER", "kvVozSellLayer", Base::TableView, 630, 490},
    {"LIST_SHOP_VOZ", "kvVozBtn", Base::ListButton, 0, 0},
    {"COMMON_TEXT_LAYER", "kvCommonViewLayer", Base::CCBLayer, 0, 0},
    {"POPUP_BATTLE_SHOP_LAYER", "kvBattleShopPopupLayer", Base::CCBLayer, 0, 0},
    {"BATTLE_VOZ_LAYER", "kvVozSellPopupLayer", Base::TableView, 576, 720},
    {"LIST_BATTLE_SHOP_VOZ", "kvBattleVozBtn", Base::ListButton, 0, 0},
    {"SCENE_TUTORIAL_REVIEW_LAYER", "kvTutorialReviewLayer", Base::CCBLayer, 0, 0},
    {"TUTORIAL_LAYER", "kvTutorialLayer", Base::TableView, 567, 590},
    {"LIST_TUTORIAL_REVIEW_LAYER", "kvTutorialBtn", Base::ListButton, 0, 0},
    {"SCENE_SCENARIO_REVIEW_LAYER", "kvScenarioReviewLayer", Base::CCBLayer, 0, 0},
    {"SCENARIO_LAYER", "kvScenarioLayer", Base::TableView, 567, 590},
    {"LIST_SCENARIO_REVIEW_LAYER", "kvScenarioBtn", Base::ListButton, 0, 0},
    {"SCENE_ETC_OPTION_LAYER", "kvOptionLayer", Base::CCBLayer, 0, 0},
    {"kvCardCollectionLayer", "kvCardCollectionLayer", Base::CCBLayer, 0, 0},
    {"kvStoryLayer", "kvStoryLayer", Base::CCBLayer, 0, 0},
    {"kvHelpLayer", "kvHelpLayer", Base::CCBLayer, 0, 0},
    {"SCENE_ETC_CREDIT_LAYER", "kvCreditLayer", Base::CCBLayer, 0, 0},
    {"kvListButton", "kvListButtonLayer", Base::CCBLayer, 0, 0},
    {"kvListBtnMenu", "kvListBtnMenu", Base::Menu, 0, 0},
    {"SCENE_SCENARIO_LAYER", "kvDramaSceneLayer", Base::CCBLayer, 0, 0},
    {"COMMON_CARDS_IMAGE_LAYER", "kvSmallCardFrame", Base::Layer, 0, 0},
    {"COMMON_CARDB_IMAGE_LAYER", "kvBigCardFrame", Base::Layer, 0, 0},
    {"kvCommonPopupLayer", "kvCommonPopupLayer", Base::CCBLayer, 0, 0},
    {"LIST_MAIL_MORE", "kvTableViewBtnLayer", Base::ListButton, 0, 0},
    {"SCENE_GODDESS_LAYER", "kvGoddessSelectLayer", Base::CCBLayer, 0, 0},
    {"SCENE_DATA_UPDATE_LAYER", "kvUpdateLayer", Base::CCBLayer, 0, 0},
    {"SCENE_CHAPTER", "kvUpdateLayer", Base::CCBLayer, 0, 0},
    {"SCENE_TUTORIAL_LAYER", "kvTutorialSceneLayer", Base::CCBLayer, 0, 0},
    {"kvTutoTitleLayer", "kvTutorialTitleLayer", Base::CCBLayer, 0, 0},
    {"kvTutoBattleLayer", "kvTutorialBattleLayer", Base::CCBLayer, 0, 0},
    {"kvTutoMenuBarLayer", "kvTutoMenuBarLayer", Base::CCBLayer, 0, 0},
    {"ORGA_TUTO_LAYER", "kvTutorialOrganizeView", Base::CCBLayer, 0, 0},
    {"TUTO_CARD_CONS_LAYER", "kvTutorialConsView", Base::CCBLayer, 0, 0},
    {"TUTO_CARD_EVOL_LAYER", "kvTutorialEvolutionView", Base::CCBLayer, 0, 0},
    {"kvCCBLayer", "kvCCBLayer", Base::CCBLayer, 0, 0},
};

// Casts at run time, so a class further down the hierarchy passes too. The test compares the exact
// type name separately; this check adds that the class still derives from the expected base.
bool hasBase(eng::Node* node, Base base) {
    switch (base) {
    // This is a loose test: the row for kvCommonPopupLayer uses it too, so popups would also pass.
    // Rows for popups therefore name the narrower base.
    case Base::CCBLayer:
        return dynamic_cast<kvCCBLayer*>(node) != nullptr;
    case Base::Popup:
        return dynamic_cast<kvCommonPopupLayer*>(node) != nullptr;
    case Base::ListButton:
        return dynamic_cast<kvListButtonLayer*>(node) != nullptr;
    case Base::TableView:
        return dynamic_cast<kvTableView*>(node) != nullptr;
    // A kvCCBLayer is an eng::Layer as well, so the plain cast alone would accept it. The second
    // half keeps this value for layers built directly on the engine's class.
    case Base::Layer:
        return dynamic_cast<eng::Layer*>(node) && !dynamic_cast<kvCCBLayer*>(node);
    case Base::Menu:
        return dynamic_cast<eng::Menu*>(node) != nullptr;
    // Only rules out layers; a sprite would pass as well. The type name comparison in the test
    // settles the rest.
    case Base::Node:
        return dynamic_cast<eng::Layer*>(node) == nullptr;
    case Base::Sprite:
        return dynamic_cast<eng::Sprite*>(node) != nullptr;
    case Base::MenuItem:
        return dynamic_cast<eng::MenuItemImage*>(node) != nullptr;
    }
    // Reached only for a value outside the enumeration, since each case returns.
    return false;
}

class Registry : public ::testing::Test {
protected:
    AppHarness harness;
    // Declared after the harness and so destroyed before it, which means the scope ends while the
    // harness still exists.
    eng::PoolScope pool;
};

// Asks the library for each name and builds a node from the loader it returns, so the registration
// itself is tested and not just the table.
TEST_F(Registry, EveryNameBuildsItsClass) {
    kvLoaderRegistry::registerAll();
    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::shared();
    // Stops the test on a mismatch, because the loop takes its bound from the table here and uses
    // it to index the registry's rows.
    ASSERT_EQ(kvLoaderRegistry::rowCount(), std::size(kRows));
    std::set<const eng::NodeLoader*> loaders;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        // A row that was moved fails here, even if its name still finds the right loader.
        EXPECT_STREQ(kvLoaderRegistry::rows()[i].name, row.name); // registration order
        eng::NodeLoader* loader = library->getLoader(row.name);
        ASSERT_NE(loader, nullptr) << row.name;
        // insert() reports false for a pointer it already holds. Names that share a class, such as
        // the two of kvUpdateLayer, must therefore still have separate loader objects.
        EXPECT_TRUE(loaders.insert(loader).second) << row.name << ": a loader of its own";
        // A loader is named after the class it builds; the plain image button is the one exception.
        const std::string loaderName =
            row.base == Base::MenuItem ? "kvMenuItemImageLoader" : std::string(row.className) + "Loader";
        // For example, "homeLayer" must give "kvHomeLayerLoader". The image button builds
        // eng::MenuItemImage, so the general rule would ask for "eng::MenuItemImageLoader".
        EXPECT_EQ(eng::typeName(*loader), loaderName) << row.name;
        // Neither a parent nor a reader is passed, so creating a node in these loaders must not
        // depend on them.
        eng::Node* node = loader->createNode(nullptr, nullptr);
        ASSERT_NE(node, nullptr) << row.name;
        // Compares the most derived type, so a loader that builds only the base class fails even
        // though the base check would pass.
        EXPECT_EQ(eng::typeName(*node), row.className) << row.name;
        EXPECT_TRUE(hasBase(node, row.base)) << row.name;
        if (row.viewWidth > 0) {
            auto* list = dynamic_cast<kvTableView*>(node);
            ASSERT_NE(list, nullptr) << row.name;
            // No layout has been read at this point, so the size must come from creating the node:
            // "SAREA_LAYER" gives 400 by 600 straight away.
            EXPECT_EQ(list->getViewSize(), eng::Size(row.viewWidth, row.viewHeight)) << row.name;
        }
    }
}

// The names tried are near misses: "HomeLayer" differs from "homeLayer" only in case, and
// "kvMoveAreaLayer" is the class name, while the registered name is "MoveAreaLayer". A lookup that
// ignored case or fell back to class names would find them.
TEST_F(Registry, LookupsAreExact) {
    kvLoaderRegistry::registerAll();
    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::shared();
    for (const char* name : {"HomeLayer", "homelayer", "FriendSelectBtn", "kvMoveAreaLayer", "moveAreaLayer",
                             "popup_invite_reward_layer", "kvSoundnode"})
        EXPECT_EQ(library->getLoader(name), nullptr) << name;
    // The engine's kind names keep their own loaders.
    eng::Node* layer = library->getLoader("Layer")->createNode(nullptr, nullptr);
    // Registration adds to the library without taking over the engine's own "Layer" entry.
    EXPECT_EQ(eng::typeName(*layer), "eng::Layer");
}

// Registration has to follow the library and not the process. A guard that let registerAll() work
// just once would pass the first lookup and fail the one after the purge.
TEST_F(Registry, RegistersAgainIntoAFreshLibrary) {
    kvLoaderRegistry::registerAll();
    ASSERT_NE(eng::NodeLoaderLibrary::shared()->getLoader("kvBlockLayer"), nullptr);
    // What an engine reset does: the next library starts with the engine's kinds only.
    eng::NodeLoaderLibrary::purgeShared();
    // Confirms that the purge really emptied the library of these names; otherwise the lookup
    // after the second registration would prove nothing.
    ASSERT_EQ(eng::NodeLoaderLibrary::shared()->getLoader("kvBlockLayer"), nullptr);
    kvLoaderRegistry::registerAll();
    EXPECT_NE(eng::NodeLoaderLibrary::shared()->getLoader("kvBlockLayer"), nullptr);
    // Registering into a library that is already filled must not add entries, so the size is taken
    // before the repeated call and compared after it.
    const std::size_t size = eng::NodeLoaderLibrary::shared()->size();
    kvLoaderRegistry::registerAll();
    EXPECT_EQ(eng::NodeLoaderLibrary::shared()->size(), size);
}

// The root class in the text, "Layer", does have a loader. The null result therefore comes from
// the root name set on the reader, which takes precedence and is not replaced by the file's class
// when it is unknown.
TEST_F(Registry, UnknownRootNameReadsNothing) {
    kvLoaderRegistry::registerAll();
    eng::LayoutReader* reader = eng::LayoutReader::create(eng::NodeLoaderLibrary::shared());
    reader->setRootLoaderName("POPUP_NO_SUCH_LAYER");
    EXPECT_EQ(reader->readNodeGraphFromString(R"({"layout": 1, "root": {"class": "Layer"}})"), nullptr);
}

// Follows one cue from loading to playing. While the reader applies properties, "visible" may
// arrive before the sound name or the loop flag, so the node holds back until it is marked as
// loaded. From then on, being shown is what triggers the sound.
TEST_F(Registry, SoundNodePlaysWhenShownAfterLoading) {
    kvLoaderRegistry::registerAll();
    eng::LayoutReader* reader = eng::LayoutReader::create(eng::NodeLoaderLibrary::shared());
    eng::Node* root = reader->readNodeGraphFromString(R"({"layout": 1, "root": {"class": "Node",
        "children": [{"class": "kvSoundNode", "member": "cue", "visible": true,
                      "custom": {"NAME": "sounds/SE_OK.wav", "Loop": 1, "bgm": false}}]}})");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    // The cast checks that the child was built by the registered loader and is not a plain node.
    auto* cue = dynamic_cast<kvSoundNode*>(root->getChildren()[0]);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->getSoundName(), "sounds/SE_OK.wav");
    // The layout gives "Loop" as the number 1 and "bgm" as a boolean, and both end up as flags.
    EXPECT_TRUE(cue->getLooping());
    EXPECT_FALSE(cue->getBGM());
    EXPECT_TRUE(cue->isLoaded());
    // Shown while the reader set its properties: nothing played. Shown afterwards: it plays.
    auto& audio = eng::AudioEngine::recorder();
    EXPECT_EQ(audio.countPlayed("sounds/SE_OK.wav"), 0);
    // Hiding must stay silent. It also makes the next call a real change from hidden to shown.
    cue->setVisible(false);
    EXPECT_EQ(audio.countPlayed("sounds/SE_OK.wav"), 0);
    cue->setVisible(true);
    EXPECT_EQ(audio.countPlayed("sounds/SE_OK.wav"), 1);
    // As music it goes through the music switch and its repeat rule.
    cue->setBGM(true);
    cue->setSoundName("BGM_STAGE.mp3");
    // The cue is still visible from above, so these two calls change nothing on screen. They ask
    // twice for the same track, which must count as a single start.
    cue->setVisible(true);
    cue->setVisible(true);
    EXPECT_EQ(audio.musicPath(), "BGM_STAGE.mp3");
    int starts = 0;
    // Goes through everything recorded since the test began, adding 1 for each music start. A
    // total of 1 therefore also shows that the earlier sound effect was not played as music.
    for (const auto& e : audio.events())
        starts += e.op == eng::AudioOp::PlayMusic;
    EXPECT_EQ(starts, 1);
}

} // namespace
