/*
 * Holds the board, its grey cover and the card slots together and builds the battle party from
 * them. The parts come in through setters, not through the layout callbacks, and each operation
 * does nothing while its part is missing. Locking and unlocking switch the board's touch input and
 * the cover as a pair. SettingBattleCard fills the shared card manager from a party source and
 * derives the two HP totals from the result, so it has to run before those totals mean anything
 * for the current party.
 */
#include "battle/kvPuzzleFieldLayer.h"

#include "battle/kvBoardLayer.h"
#include "battle/kvPartySource.h"
#include "battle/kvPlayerPartySource.h"
#include "data/ConfigNumber.h"
#include "data/kvStaticCardDB.h"
#include "eng/action/ActionInterval.h"
#include "eng/node/NineSliceSprite.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardMgr.h"

#include <cstdlib>
#include <vector>

namespace {
const char* const kEmptyCardName = "빈 카드";
const kvPartySource* g_defaultParty = nullptr;
} // namespace

// The source is not owned: it has to outlive its use by the fields, or be replaced with null
// first.
void kvPuzzleFieldLayer::setDefaultPartySource(const kvPartySource* source) {
    g_defaultParty = source;
}

kvPuzzleFieldLayer* kvPuzzleFieldLayer::create() {
    auto* layer = new kvPuzzleFieldLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Claims no member, so the loader binds nothing here by name; the parts arrive through the
// setters.
bool kvPuzzleFieldLayer::onAssignMember(eng::Ref*, const char*, eng::Node*) {
    return false;
}

eng::SEL_MenuHandler kvPuzzleFieldLayer::onResolveMenuItemSelector(eng::Ref*, const char*) {
    return nullptr;
}

eng::SEL_Control kvPuzzleFieldLayer::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

void kvPuzzleFieldLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchEnabled(true);
}

void kvPuzzleFieldLayer::completedAnimationSequenceNamed(const char*) {}

void kvPuzzleFieldLayer::SetBoardLayer(eng::Layer* layer) {
    // A layer of another type is ignored and the former board, if any, stays in place.
    auto* board = dynamic_cast<kvBoardLayer*>(layer);
    if (!board)
        return;
    board_ = board;
    board_->setTouchMode(eng::Layer::TouchMode::OneByOne);
    board_->setTouchEnabled(true);
    // A new board starts locked, which undoes the touch enabling just above. The cover appears
    // only if SetGraySprite has already been called.
    lockBoard();
}

void kvPuzzleFieldLayer::SetGraySprite(eng::NineSliceSprite* sprite) {
    grayLayer_ = sprite;
    if (grayLayer_)
        grayLayer_->setVisible(false);
}

// Needs the board and the node with the block images set beforehand, since the board builds its
// blocks from that node.
void kvPuzzleFieldLayer::initializeBlock() {
    if (board_)
        board_->initializeBoard(blockInfos_);
}

void kvPuzzleFieldLayer::lockBoard() {
    if (!board_)
        return;
    // Only the board stops taking touches; the field's own touch state is left alone.
    board_->setTouchEnabled(false);
    if (grayLayer_)
        grayLayer_->setVisible(true);
}

void kvPuzzleFieldLayer::unlockBoard() {
    if (!board_)
        return;
    setTouchEnabled(true);
    board_->setTouchEnabled(true);
    if (grayLayer_)
        grayLayer_->setVisible(false);
}

void kvPuzzleFieldLayer::activeSkillLock(bool lock) {
    if (board_)
        board_->setSkillLock(lock);
}

void kvPuzzleFieldLayer::boardQuake() {
    if (!board_)
        return;
    // The four moves lead to (5, 5), back to the start, to (-5, 5) and back again, 0.25 seconds in
    // all with the closing move. That MoveTo names the start itself, so small errors of the
    // relative moves do not add up over many hits.
    const eng::Point start = board_->getPosition();
    board_->runAction(eng::Sequence::create(
        {eng::MoveBy::create(0.05f, eng::Point(5, 5)), eng::MoveBy::create(0.05f, eng::Point(-5, -5)),
         eng::MoveBy::create(0.05f, eng::Point(-5, 5)), eng::MoveBy::create(0.05f, eng::Point(5, -5)),
         eng::MoveTo::create(0.05f, start)}));
}

bool kvPuzzleFieldLayer::SettingBattleCard() {
    static const kvPlayerPartySource player;
    // The field's own source wins over the shared default, and the player state is the last
    // resort.
    const kvPartySource* source = partySource_ ? partySource_ : g_defaultParty ? g_defaultParty : &player;
    kvBattleCardMgr* party = kvBattleCardMgr::sharedInstance();
    party->RemoveAllBattleCard();
    const bool strangersLead = ConfigNumber::readInt("DELEGATION_LEADERSKILL_ON") != 0;
    if (cardLayer_) {
        // The cards join the slots' parent, so the slots are taken first.
        std::vector<eng::Node*> slotNodes;
        // Battle cards sit among the same children and must not be counted as slots, or every
        // index after them would shift.
        for (eng::Node* node : cardLayer_->getChildren())
            if (!dynamic_cast<kvBattleCard*>(node))
                slotNodes.push_back(node);
        int i = 0;
        for (eng::Node* slot : slotNodes) {
            const int index = i++;
            // The child order decides the place: indexes 0 to 4 are deck places, and a slot from 5
            // on takes the helper.
            if (index <= 4) {
                kvPartySource::OwnedCard owned;
                const int handle = source->deckCard(index);
                // A handle that names no owned card leaves the slot empty.
                if (handle != 0 && source->ownedCard(handle, owned)) {
                    // The record is a local copy, so the owned card's cost and level go into this
                    // battle only.
                    STATIC_CARDINFO record = GetCardInfoByIndex(owned.dataIndex);
                    record.cost = owned.cost;
                    record.rank = owned.level;
                    party->addBattleCard(slot, record, index, owned);
                    continue;
                }
            } else {
                kvPartySource::Helper helper;
                if (source->helper(helper)) {
                    STATIC_CARDINFO record = GetCardInfoByIndex(helper.cardIndex);
                    record.rank = helper.rank;
                    record.hpTable = helper.hp;
                    record.atkTable = helper.attack;
                    record.healTable = helper.heal;
                    // A stranger's leader skill does not apply unless the game allows it.
                    if (!strangersLead && !source->isFriendUser(helper.uniqueId))
                        record.leaderSkill = 0;
                    party->addBattleCard(slot, record, index, helper.level, helper.skillLevel);
                    continue;
                }
            }
            // Reached by each slot that got no card above: an empty deck place, an unknown handle
            // or a missing helper. A placeholder keeps the place filled, so the indexes stay in
            // line with the slots.
            party->addBattleCard(slot, 0, 0, index, kEmptyCardName, 1);
        }
    }
    // Leader skills come from place 0, the first deck card, and place 5, the helper. They run once
    // all cards are in, and the HP total is taken after them.
    party->ApplyLeaderSkill(0);
    party->ApplyLeaderSkill(5);
    unsigned long total = party->GetTotlaCardHP();
    // A party without HP counts as 1, so the totals stored below are never zero.
    if (total == 0)
        total = 1;
    totalCardHp_ = SecureType<unsigned long>(total);
    startHp_ = SecureType<unsigned long>(total);
    return true;
}
