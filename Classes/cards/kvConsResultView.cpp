/*
 * Shows how one card changed in a reinforcement, with its values before and after, from the
 * response held by kvNetworkMgr. onAssignMember binds the names declared in the constructor and
 * writes the fixed captions; onNodeLoaded then reads the response and fills in the numbers, the
 * card pictures and the grade group. It also keeps the handle, data index and new levels in
 * members, because the detail button and the return to SCENE_CONS need them later.
 */
#include "cards/kvConsResultView.h"

#include "cards/kvBigCardFrame.h"
#include "cards/kvCardDetailLayer.h"
#include "cards/kvConsView.h"
#include "cards/kvSmallCardFrame.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"

#include <json/value.h>

namespace {

constexpr float kFade = 0.2f;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

// Returns null when init fails, after deleting the layer; otherwise the layer is autoreleased, so
// the caller must add or retain it to keep it.
kvConsResultView* kvConsResultView::create() {
    auto* layer = new kvConsResultView();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Every name that the code below fills, shows or looks up is declared here first; a new label
// needs its entry in this list too.
kvConsResultView::kvConsResultView() {
    for (const char* name :
         {"LAB_TITLE_SCRC",       "LAB_DETAILINFO_SCRC", "LAB_OK_SCRC",         "LAB_CARDEXP_SCRC",
          "LAB_CARDLEVEL_SCRC",   "LAB_CARDHP_SCRC",     "LAB_CARDATTACK_SCRC", "LAB_CARDHEAL_SCRC",
          "LAB_CARDSLEVEL_SCRC",  "TXT_BCARDEXP_SCRC",   "TXT_ACARDEXP_SCRC",   "TXT_BCARDLEVEL_SCRC",
          "TXT_ACARDLEVEL_SCRC",  "TXT_BCARDHP_SCRC",    "TXT_ACARDHP_SCRC",    "TXT_BCARDATTACK_SCRC",
          "TXT_ACARDATTACK_SCRC", "TXT_BCARDHEAL_SCRC",  "TXT_ACARDHEAL_SCRC",  "TXT_BCARDSLEVEL_SCRC",
          "TXT_ACARDSLEVEL_SCRC", "GROUP_CON_CARD",      "GROUP_GOOD",          "GROUP_GREAT",
          "GROUP_PERFECT"})
        m_members.declare(name);
}

// Names that m_members doesn't take go on to kvCCBLayer. The captions are written after bind, once
// the node is in place.
bool kvConsResultView::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (!m_members.bind(name, node))
        return kvCCBLayer::onAssignMember(target, name, node);
    // Member name first, then the label key, which can differ: LAB_CARDHP_SCRC shows the text of
    // LAB_HP.
    static const std::pair<const char*, const char*> kCaptions[] = {
        {"LAB_TITLE_SCRC", "LAB_TITLE_SCRC"},  {"LAB_DETAILINFO_SCRC", "LAB_DETAILINFO_BTN"},
        {"LAB_OK_SCRC", "LAB_OK_BTN"},         {"LAB_CARDEXP_SCRC", "LAB_EXP"},
        {"LAB_CARDLEVEL_SCRC", "LAB_LEVEL"},   {"LAB_CARDHP_SCRC", "LAB_HP"},
        {"LAB_CARDATTACK_SCRC", "LAB_ATTACK"}, {"LAB_CARDHEAL_SCRC", "LAB_HEAL"}};
    for (const auto& [member, key] : kCaptions)
        if (std::string(name) == member)
            m_members.setText(member, label(key));
    if (std::string(name) == "LAB_CARDSLEVEL_SCRC")
        m_members.setText(name, label("LAB_SKILL") + label("LAB_LEVEL_E"));
    return true;
}

eng::SEL_MenuHandler kvConsResultView::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    const std::string s(name);
    if (s == "OK_SCRC")
        return eng_menu_selector(kvConsResultView::pressedConfirmBtn);
    if (s == "DETAILINFO_SCRC" || s == "DETAILINFO1_SCRC")
        return eng_menu_selector(kvConsResultView::pressedShowDetailBtn);
    return nullptr;
}

// Items are read by position, and the after values repeat the order of the before values eight
// places on: HP is item 4 before and item 12 after. Values read with narrow pass through toShort,
// so they keep to the range of a short.
kvConsResultView::Answer kvConsResultView::readAnswer(const Json::Value& d) {
    auto wide = [&d](unsigned i) { return kvJsonText::toInt(kvJsonText::item(d, i)); };
    auto narrow = [&d](unsigned i) { return static_cast<int>(kvJsonText::toShort(kvJsonText::item(d, i))); };
    Answer a;
    a.handle = wide(0);
    a.levelBefore = narrow(2);
    a.expBefore = wide(3);
    a.hpBefore = narrow(4);
    a.attackBefore = narrow(5);
    a.healBefore = narrow(6);
    a.skillBefore = narrow(7);
    a.dataIndex = wide(9);
    a.levelAfter = wide(10);
    a.expAfter = wide(11);
    a.hpAfter = narrow(12);
    a.attackAfter = narrow(13);
    a.healAfter = narrow(14);
    a.skillAfter = narrow(15);
    // Material i comes from item 16 + i; with more than six materials the loop would run into the
    // grade at item 22.
    for (int i = 0; i < kMaterials; ++i)
        a.materials[i] = narrow(16 + static_cast<unsigned>(i));
    a.grade = kvJsonText::toText(kvJsonText::item(d, 22));
    return a;
}

void kvConsResultView::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    const Answer a = readAnswer(kvNetworkMgr::Instance()->getResponseData());
    const STATIC_CARDINFO info = GetCardInfoByIndex(a.dataIndex);

    m_members.setText("TXT_BCARDEXP_SCRC", std::to_string(a.expBefore));
    m_members.setText("TXT_ACARDEXP_SCRC", std::to_string(a.expAfter));
    // Only an exact match shows the maximum text: with maxLevel 50, level 50 gives LAB_MAX_LEVEL
    // and 49 gives "49".
    auto level = [&info](int value) {
        return value == info.maxLevel ? label("LAB_MAX_LEVEL") : std::to_string(value);
    };
    m_members.setText("TXT_BCARDLEVEL_SCRC", level(a.levelBefore));
    m_members.setText("TXT_ACARDLEVEL_SCRC", level(a.levelAfter));
    m_members.setText("TXT_BCARDHP_SCRC", std::to_string(a.hpBefore));
    m_members.setText("TXT_BCARDATTACK_SCRC", std::to_string(a.attackBefore));
    m_members.setText("TXT_BCARDHEAL_SCRC", std::to_string(a.healBefore));
    m_members.setText("TXT_ACARDHP_SCRC", std::to_string(a.hpAfter));
    m_members.setText("TXT_ACARDATTACK_SCRC", std::to_string(a.attackAfter));
    m_members.setText("TXT_ACARDHEAL_SCRC", std::to_string(a.healAfter));
    // A maxSkillLevel of 0 turns the maximum text off, so level 3 shows as "3"; with a maximum of
    // 10, both 10 and 11 show the maximum text.
    auto skill = [&info](int value) {
        return info.maxSkillLevel > 0 && value >= info.maxSkillLevel ? label("LAB_MAX_LEVEL")
                                                                     : std::to_string(value);
    };
    m_members.setText("TXT_BCARDSLEVEL_SCRC", skill(a.skillBefore));
    m_members.setText("TXT_ACARDSLEVEL_SCRC", skill(a.skillAfter));

    readyEvolAnimation(a.dataIndex, a.materials);

    m_handle = a.handle;
    m_dataIndex = a.dataIndex;
    m_level = a.levelAfter;
    m_skillLevel = a.skillAfter;

    // The grade is compared as text, so "1.50" would match no group; at most one of the three is
    // shown.
    m_members.show("GROUP_GOOD", a.grade == "1");
    m_members.show("GROUP_GREAT", a.grade == "1.5");
    m_members.show("GROUP_PERFECT", a.grade == "2");
    setTouchEnabled(false);
    kvFiveRocks::instance()->Send5Rocks_Reinforce(a.dataIndex, info.rank, a.levelAfter, a.levelBefore);
}

void kvConsResultView::readyEvolAnimation(int dataIndex, const std::array<int, kMaterials>& materials) {
    addBigCard(m_members.node("GROUP_CON_CARD"), dataIndex);
    showMaterials(materials);
}

// The detail view is given the data index and the levels after the reinforcement, and must have
// them before ShowCardDetail runs.
void kvConsResultView::pressedShowDetailBtn(eng::Ref*) {
    kvCardDetailLayer::setTargetCardByIndex(m_dataIndex, m_level, m_skillLevel, true);
    ShowCardDetail();
}

// The handle goes to kvConsView before the scene change, so that SCENE_CONS can open with the same
// card.
void kvConsResultView::leaveAfterRefresh() {
    kvConsView::setTargetBeforeOpen(m_handle);
    kvSceneChangeMgr::instance()->changeScene(SCENE_CONS, nullptr, true, kFade, false);
}
