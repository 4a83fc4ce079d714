/*
 * Shows the outcome of an evolution from the answer the network manager still holds, so no new
 * request is made to draw it. Loading the layout decodes that answer by position, keeps the
 * evolved card's index and levels for the detail button, and fills the two card groups and the
 * material row. Leaving goes through leaveAfterRefresh, which compares the deck's cost with the
 * hero's limit and picks the next scene. Both member names and layout nodes must be in place
 * before the cards are added.
 */
#include "cards/kvEvolResultView.h"

#include "cards/kvBigCardFrame.h"
#include "cards/kvCardDetailLayer.h"
#include "cards/kvSmallCardFrame.h"
#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"

#include <json/value.h>

namespace {

// Shared by both scene changes here, so either way out uses the same value.
constexpr float kFade = 0.2f;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

// A failed init deletes the object and gives null. On success the layer is autoreleased, so a
// caller that wants to keep it must retain it or add it to a parent.
kvEvolResultView* kvEvolResultView::create() {
    auto* layer = new kvEvolResultView();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Names are declared before the layout is read, because onAssignMember offers each node to
// m_members first and passes on what bind does not take.
kvEvolResultView::kvEvolResultView() {
    for (const char* name : {"LAB_TITLE_SCRE", "GROUP_EVOL_CARD", "GROUP_REEVOL_CARD"})
        m_members.declare(name);
}

bool kvEvolResultView::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (!m_members.bind(name, node))
        return kvCCBLayer::onAssignMember(target, name, node);
    if (std::string(name) == "LAB_TITLE_SCRE")
        m_members.setText(name, label("LAB_TITLE_SCRE"));
    return true;
}

eng::SEL_MenuHandler kvEvolResultView::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    const std::string s(name);
    if (s == "OK_SCRE")
        return eng_menu_selector(kvEvolResultView::pressedConfirmBtn);
    if (s == "DETAILINFO_SCRE" || s == "DETAILINFO1_SCRE")
        return eng_menu_selector(kvEvolResultView::pressedShowDetailBtn);
    return nullptr;
}

// Reads positions 1, 3, 4, 6 and 7 and skips 0, 2 and 5. The highest position is 7, so the array
// needs at least eight entries, which kvEvolutionView::answerReadable checks before this scene is
// opened.
kvEvolResultView::Answer kvEvolResultView::readAnswer(const Json::Value& d) {
    Answer a;
    a.before = kvJsonText::toShort(kvJsonText::item(d, 1));
    a.dataIndex = kvJsonText::toInt(kvJsonText::item(d, 3));
    a.level = kvJsonText::toShort(kvJsonText::item(d, 4));
    a.skillLevel = kvJsonText::toInt(kvJsonText::item(d, 6));
    a.reported = kvJsonText::toInt(kvJsonText::item(d, 7));
    return a;
}

// The evolved card's values are copied to members because pressedShowDetailBtn needs them long
// after loading. The card before is needed only here, for the display and the analytics call.
void kvEvolResultView::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    const Answer a = readAnswer(kvNetworkMgr::Instance()->getResponseData());
    m_dataIndex = a.dataIndex;
    m_level = a.level;
    m_skillLevel = a.skillLevel;
    readyEvolAnimation(a.before, m_dataIndex);
    setTouchEnabled(false);
    kvFiveRocks::instance()->Send5Rocks_Evolution(a.before, a.reported);
}

void kvEvolResultView::readyEvolAnimation(int before, int after) {
    addBigCard(m_members.node("GROUP_EVOL_CARD"), before);
    // The materials come from the record of the card before, since that record names what this
    // evolution asked for; the evolved card's record would name those of its next step.
    const STATIC_CARDINFO info = GetCardInfoByIndex(before);
    std::array<int, kMaterials> materials{};
    for (int i = 0; i < kMaterials; ++i)
        materials[i] = info.evolutionMaterial[i];
    showMaterials(materials);
    addBigCard(m_members.node("GROUP_REEVOL_CARD"), after);
}

void kvEvolResultView::pressedShowDetailBtn(eng::Ref*) {
    // A skill level below 2 is shown as 1, so 0 and 1 both give 1 while 5 stays 5.
    kvCardDetailLayer::setTargetCardByIndex(m_dataIndex, m_level, m_skillLevel < 2 ? 1 : m_skillLevel, true);
    ShowCardDetail();
}

void kvEvolResultView::leaveAfterRefresh() {
    if (checkCostOver())
        showPopupCostOver();
    else
        kvSceneChangeMgr::instance()->changeScene(SCENE_EVOLUTION, nullptr, true, kFade, false);
}

// Adds up the five deck positions; a position without an owned card adds nothing. The comparison
// is strict: costs of 10, 12, 8, 0 and 15 make 45, which is over a limit of 44 but not over 45.
// Without a hero the answer is false, so leaveAfterRefresh goes to the evolution screen.
bool kvEvolResultView::checkCostOver() {
    kvCharStatus* hero = kvCharStatus::Instance();
    if (!hero)
        return false;
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    int sum = 0;
    for (int p = 0; p < 5; ++p)
        if (kvUserCardData* card = cards->getCard(hero->GetDeckCard(p, -1)))
            sum += card->getCost();
    CHAR_INFO info;
    hero->getCharInfo(info);
    return info.maxCost < sum;
}

void kvEvolResultView::showPopupCostOver() {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    // The popup is raised first, because getCurrentPopup below has to return this one for the
    // texts to land on it. Its confirm button leads to GoToOrgaScene.
    popups->showPopUp(POPUP_CONTENTS_OK2);
    popups->setPopupDelegate(POPUP_CONTENTS_OK2, POPUP_BTN_CONFIRM, this,
                             eng_callfunc_selector(kvEvolResultView::GoToOrgaScene));
    if (kvCommonPopupLayer* popup = popups->getCurrentPopup()) {
        popup->setText(POPUP_LABEL_TITLE, label("LAB_COSTOVER_TITLE"));
        popup->setText(POPUP_LABEL_CONTENTS, label("LAB_COSTOVER"));
        popup->setText(POPUP_LABEL_YES, label("LAB_OK_BTN"));
    }
}

void kvEvolResultView::GoToOrgaScene() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_ORGANIZE, nullptr, true, kFade, false);
}
