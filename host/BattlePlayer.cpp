/*
 * Plays a running battle without a person: a loop steps the host frame by frame, watches the
 * battle's state machine and answers it with drags and taps, writing what happens to a trace. Each
 * frame goes through observe, which reports party hits, fallen monsters and newly entered states,
 * and then acts: a skill first, then a swap, then the continue popups. The turn's flags are reset
 * when the skill turn is entered and the popup flags when the continue question is entered, so the
 * actions rely on onState having run before them. The frame counter is the one clock, at 60 frames
 * to the second. The wave's monsters are held by reference count from showWave to dropWave,
 * because several reports read them after the game may have let them go.
 */
#include "BattlePlayer.h"

#include "FirstRunPolicy.h"
#include "HostTouch.h"

#include "battle/BoardRandom.h"
#include "battle/CardRevolver.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleGameOverLayer.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvBattleScene.h"
#include "battle/kvBoardLayer.h"
#include "battle/kvPopupUseSkillLayer.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleGame.h"
#include "battle/kvStageInfo.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "shop/kvBattleShopPopupLayer.h"
#include "units/BUFF_SKILL_DATA.h"
#include "units/LEADER_SKILL_ATTRIBUTE.h"
#include "units/MonsterInfomation.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvLeaderSkill.h"
#include "units/kvLeaderSkillMgr.h"
#include "units/kvLeaderSkillUnitAdditionalAttack.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
constexpr float kDragPoints = 70.0f; // beyond the board's 60-point drag threshold

// Formats with a fixed number of decimals, so that 0.5 reads "0.50" and traces of equal runs
// compare equal as text.
std::string fixed(double v, int digits = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// The separator goes in front of a part once there is text before it: {"1", "3"} gives "1, 3", and
// an empty list gives an empty string.
std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Searches depth first, the node itself before its children, and returns the first shop met. A
// null node gives null, so the caller may pass a missing running scene.
kvBattleShopPopupLayer* findShop(eng::Node* node) {
    if (!node)
        return nullptr;
    if (auto* shop = dynamic_cast<kvBattleShopPopupLayer*>(node))
        return shop;
    for (eng::Node* child : node->getChildren())
        if (kvBattleShopPopupLayer* shop = findShop(child))
            return shop;
    return nullptr;
}
} // namespace

// Null when no scene runs or the running one is not a battle. The play loop compares this result
// with battle_ to learn that the battle has been left.
kvBattleLayer* BattlePlayer::runningBattle() {
    auto* scene = dynamic_cast<kvBattleScene*>(eng::Director::instance()->getRunningScene());
    return scene ? scene->getBattleLayer() : nullptr;
}

BattlePlayer::BattlePlayer(Hands hands, std::function<void(const std::string&)> trace)
    : hands_(std::move(hands)), trace_(std::move(trace)) {
    // The observer is set for the whole class and captures this, so it must not outlive the
    // player; the destructor clears it. Slots are traced from 1: party slot 2 reads "slot 3", and
    // an owner that is not a battle card reads "slot 0".
    kvLeaderSkillUnitAdditionalAttack::setObserver(
        [this](const kvLeaderSkillUnitAdditionalAttack& unit, MonsterInfomation* m, unsigned long damage) {
            const auto* card = dynamic_cast<const kvBattleCard*>(unit.getOwner());
            trace_("turn " + std::to_string(turn_) + ": " +
                   (unit.getKind() == 6 ? "counter-attack" : "leader-skill attack") + " of slot " +
                   std::to_string(card ? card->getPartySlot() + 1 : 0) + " on " + monsterName(m) +
                   ": damage " + std::to_string(damage) + ", HP left " + std::to_string(m->getCurrentHp()));
        });
}

// The observer goes first, as it reaches into this object and names monsters through wave_, which
// dropWave empties.
BattlePlayer::~BattlePlayer() {
    kvLeaderSkillUnitAdditionalAttack::setObserver(nullptr);
    dropWave();
}

// Puts the board's kinds in one run of digits and each monster as HP/turns: two monsters with 120
// HP and 2 turns, and 80 HP and 1 turn, read "120/2 80/1".
std::string BattlePlayer::stateLine(const kvBattleLayer* b) {
    std::string board;
    for (int kind : kvPuzzleGame::sharedInstance()->rules().kinds())
        board += std::to_string(kind);
    std::string monsters;
    for (const MonsterInfomation* m : kvMonsterMgr::sharedInstance()->monsters())
        monsters += (monsters.empty() ? "" : " ") + std::to_string(m->getCurrentHp()) + "/" +
                    std::to_string(m->getTurn());
    return "wave " + std::to_string(b->getWaveIndex() + 1) + ", board " + board + ", monsters " + monsters +
           ", party HP " + std::to_string(b->getPartyHp()) + ", gold " + std::to_string(b->goldGained());
}

// The reset comes before the seeds so that it cannot undo them. The deal seed is handed over as a
// function that gives the same number at each call, which makes the deals repeatable.
void BattlePlayer::seedBoard(long dealSeed, unsigned puzzleSeed, unsigned blockSeed) {
    BoardRandom::shared().reset();
    BoardRandom::shared().setDealSeed([dealSeed] { return dealSeed; });
    BoardRandom::shared().seedTwisters(puzzleSeed, blockSeed);
}

// Stuck leaves the switch and shares the final return, so a value outside the listed ones also
// reads "stuck".
const char* BattlePlayer::outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Cleared:
        return "cleared";
    case Outcome::GameOver:
        return "lost";
    case Outcome::Left:
        return "left";
    case Outcome::Stuck:
        break;
    }
    return "stuck";
}

// Stepping the host and counting go together here: script times, popup waits and the time limit
// are all read from frames_, so a frame stepped elsewhere would make them late.
void BattlePlayer::frame() {
    hands_.frame();
    ++frames_;
}

// Runs until the battle hands over, is lost, meets a stop condition or reaches the limit. The
// limit is in frames, so 10 seconds are 600, and the wait for the battle to appear counts towards
// it.
BattlePlayer::Summary BattlePlayer::play(double maxSeconds) {
    const long long limit = static_cast<long long>(maxSeconds * 60);
    // The fade into the battle runs first.
    battle_ = runningBattle();
    // Waits at most 60 frames, one second, for the battle scene to become the running one.
    for (int i = 0; !battle_ && i < 60; ++i) {
        frame();
        battle_ = runningBattle();
    }
    if (!battle_) {
        trace_("no battle is running");
        return summary_;
    }
    // The starting value that observe compares with; without it the first frame would report a hit
    // that did not happen.
    partyHp_ = battle_->getPartyHp();
    for (const kvBattleCard* c : kvBattleCardMgr::sharedInstance()->getCards()) {
        if (c->getAttribute() == 0)
            continue;
        trace_("party slot " + std::to_string(c->getPartySlot() + 1) + ": " + c->getStaticInfo().name +
               ", kind " + std::to_string(c->getAttribute()) + ", attack " +
               std::to_string(c->GetTotalAttackValue()) + ", HP " + std::to_string(c->GetTotalHPValue()) +
               ", skill in " + std::to_string(c->getActiveSkillCount().get()));
    }
    trace_("battle screen shown: party HP " + std::to_string(partyHp_) + "/" +
           std::to_string(battle_->getPartyMaxHp()));
    showLeaderSkills();
    while (frames_ < limit) {
        frame();
        // Checked right after the frame and before anything reads battle_, since a scene change
        // may have freed that layer. Only the pointer is compared here.
        if (runningBattle() != battle_) {
            summary_.sceneAfter = kvSceneChangeMgr::instance()->getCurrentSceneType();
            // A clear or a loss noted earlier stays; a battle that ends with neither counts as
            // left.
            if (summary_.outcome == Outcome::Stuck)
                summary_.outcome = Outcome::Left;
            trace_("the battle hands over to scene " + std::to_string(summary_.sceneAfter));
            break;
        }
        // Before this frame's swap, which would leave the state the test waits for.
        if (stopWhen_ && stopWhen_()) {
            stopped_ = true;
            break;
        }
        observe();
        // A cleared stage does not end the loop here: it goes on until the next scene runs, so
        // that sceneAfter can be filled in.
        if (summary_.outcome == Outcome::GameOver || stopped_)
            break;
    }
    summary_.seconds = static_cast<double>(frames_) / 60.0;
    dropWave();
    battle_ = nullptr;
    return summary_;
}

// The order matters. Falls are read before the states, because entering kClear makes onState empty
// wave_, and the last monster's fall would go unreported. The actions come last, since they depend
// on the flags onState resets.
void BattlePlayer::observe() {
    if (!kvBattleFSM::CanUseInstance())
        return;
    // Hits on the party.
    const unsigned long hp = battle_->getPartyHp();
    if (hp != partyHp_) {
        trace_("turn " + std::to_string(turn_) + ": party HP " + std::to_string(partyHp_) + " -> " +
               std::to_string(hp));
        partyHp_ = hp;
    }
    // Monsters taken out of play.
    for (const MonsterInfomation* m : wave_) {
        // A dead monster stays in wave_ until the wave is dropped, so fallen_ keeps it from being
        // reported again on the following frames.
        if (!m->getIsDead() || std::find(fallen_.begin(), fallen_.end(), m) != fallen_.end())
            continue;
        fallen_.push_back(m);
        const kvMonsterLayer* view = m->getMonsterLayer();
        std::string rewards = "gold " + std::to_string(view ? view->getReward(REWARD_GOLD) : 0);
        if (view && view->getReward(REWARD_DROP_GOLD))
            rewards += ", a gold drop of " + std::to_string(view->getReward(REWARD_DROP_GOLD));
        if (view && view->getReward(REWARD_DROP_RUNE))
            rewards += ", a rune drop";
        trace_("turn " + std::to_string(turn_) + ": " + monsterName(m) + " falls, rewards shown: " + rewards);
    }
    // Works through the list of entered states rather than the current one, so a state entered and
    // left within one frame is still seen. With statesSeen_ at 4 and six states listed, entries 4
    // and 5 are handled now.
    const std::vector<int>& states = kvBattleFSM::sharedInstance()->enteredStates();
    for (; statesSeen_ < states.size(); ++statesSeen_)
        onState(states[statesSeen_]);
    if (stopped_)
        return;
    // trySkill returns true while it still needs the turn, which holds the swap back. Once
    // swapped_ is set, neither is tried until kSkillTurn is entered again.
    if (kvBattleFSM::sharedInstance()->currentState() == kvBattleFSM::kSkillTurn && !swapped_ && !trySkill())
        trySwap();
    answerPopups();
}

// The number is the place in wave_ counted from 1, so it stays the same when others fall. A
// monster that is not in wave_ gets the number after the last one.
std::string BattlePlayer::monsterName(const MonsterInfomation* m) const {
    const auto it = std::find(wave_.begin(), wave_.end(), m);
    return "monster " + std::to_string(it - wave_.begin() + 1);
}

// The trace holds the wave's monsters until the wave ends: the manager drops fallen ones sooner.
void BattlePlayer::dropWave() {
    // Gives back the reference showWave took. The cast is needed because wave_ holds pointers to
    // const. fallen_ is cleared along with it, as it points at the same monsters.
    for (const MonsterInfomation* m : wave_)
        const_cast<MonsterInfomation*>(m)->release();
    wave_.clear();
    fallen_.clear();
}

// Takes a reference to each monster of the current wave. Dropping the old wave first keeps retains
// and releases in balance. The trace comes in a second loop, after wave_ is filled, because
// monsterName looks its numbers up there.
void BattlePlayer::showWave() {
    dropWave();
    monsterHp_.clear();
    for (MonsterInfomation* m : kvMonsterMgr::sharedInstance()->monsters()) {
        m->retain();
        wave_.push_back(m);
    }
    for (const MonsterInfomation* m : wave_)
        trace_(monsterName(m) + ": kind " + std::to_string(m->getAttribute()) + ", HP " +
               std::to_string(m->getCurrentHp()) + ", attack " + std::to_string(m->GetTotalAttackValue()) +
               ", attacks in " + std::to_string(m->getTurn()));
    waveShown_ = true;
}

void BattlePlayer::onState(int state) {
    // The stop state is still reported below; observe then returns before it makes a move, so the
    // battle is left as that state found it.
    if (state == stopState_)
        stopped_ = true;
    const std::string t = "turn " + std::to_string(turn_) + ": ";
    switch (state) {
    case kvBattleFSM::kStart:
        trace_("wave " + std::to_string(battle_->getWaveIndex() + 1) + " of " +
               std::to_string(kvStageInfoFromNetwork::Instance()->getWaveCount()) + " begins");
        break;
    case kvBattleFSM::kSkillTurn:
        // Opens a new turn for the player: one swap and one skill attempt are allowed until this
        // state is entered again. A null skillCard_ tells trySkill to start with choosing a card.
        swapped_ = false;
        skillDone_ = false;
        skillCard_ = nullptr;
        break;
    case kvBattleFSM::kCardUp: {
        std::vector<std::string> numbers;
        for (const kvBattleCard* c : kvBattleCardMgr::sharedInstance()->getCards())
            if (c->isActive())
                numbers.push_back("slot " + std::to_string(c->getPartySlot() + 1) + " " +
                                  std::to_string(c->getNumber().get()));
        trace_(t + "combo " + std::to_string(kvBattleCardMgr::sharedInstance()->getCombo()) + ", numbers " +
               (numbers.empty() ? "none" : join(numbers)));
        break;
    }
    case kvBattleFSM::kMonsterAiming: {
        // The volley about to fire: its cards and their damages.
        volleyCards_.clear();
        volleyDamages_.clear();
        volleyTarget_ = nullptr;
        const auto& revolvers = kvBattleMgr::sharedInstance()->getRevolvers();
        if (!revolvers.empty()) {
            volleyTarget_ = revolvers.front()->getTarget();
            for (const kvBattleCard* c : revolvers.front()->getCards()) {
                volleyCards_.push_back(std::to_string(c->getPartySlot() + 1));
                volleyDamages_.push_back(std::to_string(static_cast<unsigned long>(c->getPreCalcuDamage())));
            }
        }
        break;
    }
    case kvBattleFSM::kCardAttack: {
        std::vector<std::string> delays;
        for (float d : kvBattleMgr::sharedInstance()->lastShotDelays())
            delays.push_back(fixed(d));
        trace_(t + "volley at " + (volleyTarget_ ? monsterName(volleyTarget_) : std::string("no target")) +
               ": cards " + join(volleyCards_) + " at " + join(delays) + " s, damage " +
               join(volleyDamages_));
        break;
    }
    case kvBattleFSM::kCheckActiveMonster: {
        std::vector<std::string> counters;
        for (const MonsterInfomation* m : wave_)
            if (m->isAlive())
                counters.push_back(monsterName(m) + " HP " + std::to_string(m->getCurrentHp()) + " in " +
                                   std::to_string(m->getTurn()));
        trace_(t + "monsters " + join(counters));
        break;
    }
    case kvBattleFSM::kClear:
        // A skill that ends the wave leaves no open board on which to report it, so the report is
        // made here. It has to come before dropWave, as it reads the monsters in wave_.
        if (skillReportPending_)
            reportSkillEffect();
        // A skill refused in this wave may be usable in the next, so it can be tried again there.
        blockedSkills_.clear();
        ++summary_.waves;
        trace_("wave " + std::to_string(battle_->getWaveIndex() + 1) + " cleared, gold " +
               std::to_string(battle_->goldGained()) + ", runes " + std::to_string(battle_->runeGained()));
        // The wave's monsters go with the next wave's set-up.
        waveShown_ = false;
        dropWave();
        break;
    case kvBattleFSM::kNextStage:
        // The wave index counts from 0 and still points at the wave just cleared: index 0
        // announces wave 2.
        trace_("banner: wave " + std::to_string(battle_->getWaveIndex() + 2) + " of " +
               std::to_string(kvStageInfoFromNetwork::Instance()->getWaveCount()));
        break;
    case kvBattleFSM::kAllClear: {
        summary_.outcome = Outcome::Cleared;
        trace_("stage cleared in " + std::to_string(summary_.turns) + " turns, gold " +
               std::to_string(battle_->goldGained()) + ", runes " + std::to_string(battle_->runeGained()));
        // The lists the end-of-battle report carries, one entry per wave.
        static const char* const kLists[] = {"HP",    "TURN",       "CONTINUE", "COMBO",
                                             "CHAIN", "CHAIN_ATTR", "DAMAGE",   "DAMAGE_ATTR"};
        std::vector<std::string> lists;
        // The names are matched to the enum by position alone, so kLists must keep the order and
        // number of the LOG_STAGE_INFO values it is cast to.
        for (int k = 0; k < 8; ++k)
            lists.push_back(std::string(kLists[k]) + " " +
                            kvBattleRecoverMgr::sharedInstance()->GetStageInfoString(
                                static_cast<RECOVER_BATTLE::kvStageInfo::LOG_STAGE_INFO>(k)));
        trace_("report lists: " + join(lists));
        break;
    }
    case kvBattleFSM::kGameContinueCheck:
        // The state is entered anew after a shop visit, and backFromShop_ tells the two cases
        // apart. It is read before it is cleared; the other flags let the new question be answered
        // from the start.
        trace_(backFromShop_ ? "back from the shop: continue?" : "the party has fallen: continue?");
        popupAnswered_ = false;
        continueAccepted_ = false;
        vozAsked_ = false;
        shopDone_ = false;
        backFromShop_ = false;
        break;
    case kvBattleFSM::kGameContinue:
        ++summary_.continues;
        trace_("continue paid: party HP " + std::to_string(battle_->getPartyHp()) + "/" +
               std::to_string(battle_->getPartyMaxHp()));
        break;
    case kvBattleFSM::kGameOver:
        summary_.outcome = Outcome::GameOver;
        trace_("game over");
        break;
    default:
        break;
    }
}

// Makes the turn's move if the board can take one. A false return changes no turn count, so
// observe simply asks again on the next frame.
bool BattlePlayer::trySwap() {
    if (!battle_->isWavePlaced())
        return false;
    kvPuzzleGame* game = kvPuzzleGame::sharedInstance();
    kvBoardLayer* board = nullptr;
    if (auto* field =
            dynamic_cast<kvPuzzleFieldLayer*>(battle_->getBattleChildNode(kvBattleLayer::kPuzzleLayer)))
        board = field->getBoard();
    // A drag sent while the board is closed or still moving would be counted as a turn without
    // making a swap.
    if (!board || !board->isTouchEnabled() || game->busy())
        return false;
    if (!waveShown_)
        showWave();
    // The skill's effect, once the board is open again.
    if (skillReportPending_)
        reportSkillEffect();
    FirstRunPolicy::Move move;
    // Scripted drags come first. While one is waiting for its time no other move is made: an entry
    // at 5 seconds holds the board until frame 300. The policy takes over when the script has run
    // out.
    if (nextDrag_ < script_.size()) {
        const Drag& d = script_[nextDrag_];
        if (static_cast<double>(frames_) / 60.0 < d.at)
            return false;
        move = {d.column, d.row, d.toColumn, d.toRow};
        ++nextDrag_;
    } else if (!FirstRunPolicy::choose(game->rules(), move)) {
        return false;
    }
    // Counted only now that a move is certain. Up to this point traces about the coming turn use
    // turn_ + 1, as the skill steps do.
    ++turn_;
    ++summary_.turns;
    swapped_ = true;
    const eng::Point from = board->convertToWorldSpace(
        eng::Point(kvPuzzleRules::centre(move.column), kvPuzzleRules::centre(move.row)));
    // One cell of movement becomes 70 points: from column 2 to column 3 in the same row, the
    // finger ends 70 to the right at the same height. The length has to pass the drag threshold,
    // not to match the cell size.
    const eng::Point to(from.x + kDragPoints * static_cast<float>(move.toColumn - move.column),
                        from.y + kDragPoints * static_cast<float>(move.toRow - move.row));
    trace_("turn " + std::to_string(turn_) + ": swap (" + std::to_string(move.column) + "," +
           std::to_string(move.row) + ") with (" + std::to_string(move.toColumn) + "," +
           std::to_string(move.toRow) + ")");
    hands_.drag(from, to);
    return true;
}

void BattlePlayer::answerPopups() {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    kvCommonPopupLayer* popup = popups->getCurrentPopup();
    if (kvBattleFSM::sharedInstance()->currentState() != kvBattleFSM::kGameContinueCheck)
        return;
    // The first question is already answered, so what may follow is the question about missing Voz
    // and the shop.
    if (popupAnswered_) {
        answerVozCheck(popup);
        return;
    }
    if (!popup)
        return;
    // No answers left means no. The front answer is only read here and is removed once the button
    // can be tapped, so waiting for the popup does not use answers up.
    const bool yes = !continueAnswers_.empty() && continueAnswers_.front();
    auto* offer = dynamic_cast<kvBattleGameOverLayer*>(popup);
    // The paid offer's buttons are found by the handler they are wired to, while a plain popup
    // gives its own yes and no buttons.
    eng::MenuItem* button =
        offer ? HostTouch::findWired(offer, yes ? eng_menu_selector(kvBattleGameOverLayer::pressedContinueYes)
                                                : eng_menu_selector(kvBattleGameOverLayer::pressedContinueNo))
              : (yes ? popup->getYesButton() : popup->getNoButton());
    // The answer waits for the popup's opening, as a finger does.
    if (!tappable(button))
        return;
    popupAnswered_ = true;
    if (!continueAnswers_.empty())
        continueAnswers_.erase(continueAnswers_.begin());
    if (offer) {
        // The paid continue: its price and the Voz held, then continue or stop.
        auto text = [](const eng::Node* n) {
            auto* label = dynamic_cast<const eng::TextLabel*>(n);
            return label ? "\"" + label->getString() + "\"" : std::string("none");
        };
        trace_("popup 11: " + text(offer->getTitleText()) + ", " + text(offer->getPriceText()) + ", held " +
               text(offer->getVozText()));
        trace_(std::string("answer: ") + (yes ? "continue" : "stop"));
        // Set for the paid offer alone; answerVozCheck does nothing without it, so a yes to a
        // plain popup leads to no shop steps.
        continueAccepted_ = yes;
    } else {
        trace_(std::string("answer: ") + (yes ? "continue" : "give up"));
    }
    hands_.tap(HostTouch::centre(button));
}

// Runs over many frames in two steps, first the question and then the shop, with vozAsked_ marking
// which is due. With no vozAnswer_ set, the popup is left for the caller to answer.
void BattlePlayer::answerVozCheck(kvCommonPopupLayer* popup) {
    if (!continueAccepted_ || shopDone_ || !vozAnswer_)
        return;
    if (!vozAsked_) {
        // The question comes half a second after the yes, in a popup of its own (a failed continue
        // request asks in a popup too: that one is the caller's).
        const auto text = [](const eng::TextLabel* label) { return label ? label->getString() : ""; };
        // The popup is recognised by its title from the label table, so the text follows the
        // game's data and other popups are left alone.
        if (!popup || text(popup->getTitleLabel()) !=
                          kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_TITLE_NEEDRUA"))
            return;
        eng::MenuItem* button = *vozAnswer_ ? popup->getYesButton() : popup->getNoButton();
        if (!tappable(button))
            return;
        vozAsked_ = true;
        trace_("popup: \"" + text(popup->getTitleLabel()) + "\": \"" + text(popup->getContentsLabel()) +
               "\"");
        trace_(std::string("answer: ") + (*vozAnswer_ ? "to the shop" : "give up"));
        hands_.tap(HostTouch::centre(button));
        return;
    }
    if (!*vozAnswer_)
        return;
    // The whole running scene is searched. A shop whose close button cannot be tapped yet is still
    // opening and is looked for again next frame.
    kvBattleShopPopupLayer* shop = findShop(eng::Director::instance()->getRunningScene());
    if (!shop || !tappable(shop->getCloseButton()))
        return;
    shopDone_ = true;
    backFromShop_ = true;
    ++summary_.shopVisits;
    trace_("the battle shop is open over the battle");
    // A hook, when set, receives the shop in place of the tap on its close button, so closing the
    // shop is then up to the hook.
    if (shopHand_)
        shopHand_(shop);
    else
        hands_.tap(HostTouch::centre(shop->getCloseButton()));
}

bool BattlePlayer::tappable(const eng::MenuItem* button) {
    return button && button->isEnabled() && HostTouch::shown(button);
}

// The leader and helper skills as the party set-up left them: their units, the card bonuses and the
// battle's lasting settings.
void BattlePlayer::showLeaderSkills() {
    kvBattleCardMgr* party = kvBattleCardMgr::sharedInstance();
    // Slot 0 is traced as the leader and slot 5 as the helper. A party of five or fewer cards has
    // no helper, and an index of 0 or less means no leader skill.
    for (int slot : {0, 5}) {
        const kvBattleCard* card = party->getCard(slot);
        if (!card || (slot == 5 && party->getCards().size() <= 5) || card->getLeaderSkillIndex().get() <= 0)
            continue;
        kvLeaderSkill* skill =
            kvLeaderSkillMgr::sharedInstance()->GetLeaderSkill(card->getLeaderSkillIndex().get());
        if (!skill)
            continue;
        trace_(std::string(slot == 0 ? "leader" : "helper") + " skill: " + skill->getName() + " (" +
               std::to_string(skill->getUnits().size()) + " units)");
    }
    for (const kvBattleCard* c : party->getCards()) {
        int attack = 0, heal = 0;
        unsigned long hp = 0;
        // A card may hold bonuses from several sources, so they are added up: attack 100 and 50
        // read "+150". A card whose sums are all 0 is not traced.
        for (const auto& [source, stat] : c->getExtraStats()) {
            attack += stat.attack.get();
            heal += stat.heal.get();
            hp += stat.hp;
        }
        if (attack != 0 || heal != 0 || hp != 0)
            trace_("leader bonus: slot " + std::to_string(c->getPartySlot() + 1) + " attack +" +
                   std::to_string(attack) + ", HP +" + std::to_string(hp) + ", heal +" +
                   std::to_string(heal));
    }
    if (const LEADER_SKILL_ATTRIBUTE* a = battle_->getLeaderAttributes())
        if (a->hpRatio != 1.0f || a->puzzleTimeBonus != 0 || a->blockDestroyFactor != 1.0f)
            trace_("leader settings: will of life " + fixed(a->hpRatio) + ", puzzle time +" +
                   std::to_string(a->puzzleTimeBonus) + " s, burn factor " + fixed(a->blockDestroyFactor));
}

namespace {
std::string labelText(const eng::TextLabel* label) {
    if (!label || !label->isVisible())
        return "hidden";
    return "\"" + label->getString() + "\"";
}
} // namespace

// Spread over several frames: choose and tap a ready card, wait for its popup, then answer it.
// True means the skill still holds the turn and no swap may be made; false lets the swap go ahead.
bool BattlePlayer::trySkill() {
    if (skillDone_ || !battle_->isWavePlaced())
        return false;
    // Reports the previous skill before a new one can overwrite the values noted for it.
    if (skillReportPending_)
        reportSkillEffect();
    kvBattleCardMgr* party = kvBattleCardMgr::sharedInstance();
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    if (!skillCard_) {
        kvBoardLayer* board = nullptr;
        if (auto* field =
                dynamic_cast<kvPuzzleFieldLayer*>(battle_->getBattleChildNode(kvBattleLayer::kPuzzleLayer)))
            board = field->getBoard();
        if (!board || !board->isTouchEnabled() || kvPuzzleGame::sharedInstance()->busy())
            return true;
        if (!waveShown_)
            showWave();
        kvBattleCard* ready = nullptr;
        // The first card in party order wins. It needs a kind other than 0, a skill, a count that
        // has run down to 0, and a skill not refused earlier in this wave.
        for (kvBattleCard* c : party->getCards())
            if (c->getAttribute() != 0 && c->getActiveSkillIndex().get() > 0 &&
                c->getActiveSkillCount().get() == 0 &&
                std::find(blockedSkills_.begin(), blockedSkills_.end(), c->getActiveSkillIndex().get()) ==
                    blockedSkills_.end()) {
                ready = c;
                break;
            }
        eng::Sprite* area = ready ? ready->GetTouchAreaNode() : nullptr;
        if (!area) {
            skillDone_ = true;
            return false;
        }
        const eng::Size size = area->getContentSize();
        const eng::Point centre = area->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2));
        trace_("turn " + std::to_string(turn_ + 1) + ": tap on the card of slot " +
               std::to_string(ready->getPartySlot() + 1) + ", its skill ready");
        // Remembering the card moves the next frames on to the popup step, and the frame number
        // starts both waits there.
        skillCard_ = ready;
        skillTapFrame_ = frames_;
        hands_.tap(centre);
        return true;
    }
    auto* popup = dynamic_cast<kvPopupUseSkillLayer*>(popups->getCurrentPopup());
    if (!popup) {
        // After more than 30 frames, half a second, without the popup the skill is given up for
        // this turn, so a tap that opened nothing cannot hold the battle up.
        if (frames_ - skillTapFrame_ > 30) {
            trace_("turn " + std::to_string(turn_ + 1) + ": no use-skill popup");
            skillDone_ = true;
            return false;
        }
        return true;
    }
    // Waits until 18 frames, 0.3 seconds, after the card was tapped before pressing a button.
    if (frames_ - skillTapFrame_ < 18) // the popup opens first
        return true;
    skillDone_ = true;
    const bool yes = popup->getYesButton() && popup->getYesButton()->isEnabled();
    const std::string title = popup->getTitleLabel() ? popup->getTitleLabel()->getString() : "";
    trace_("turn " + std::to_string(turn_ + 1) + ": popup 6: skill \"" + title + "\", card " +
           labelText(popup->nameLabel()) + ", turns " + labelText(popup->turnLabel()) + ", state " +
           labelText(popup->usableLabel()->isVisible() ? popup->usableLabel() : popup->blockedLabel()) +
           ", yes " + (yes ? "enabled" : "disabled"));
    if (!yes) {
        // Noted by skill index; otherwise the same card would be chosen again at each skill turn
        // of the wave, as its count stays at 0.
        blockedSkills_.push_back(static_cast<const kvBattleCard*>(skillCard_)->getActiveSkillIndex().get());
        if (tappable(popup->getNoButton()))
            hands_.tap(HostTouch::centre(popup->getNoButton()));
        return false;
    }
    skillName_ = title;
    // What the skill will change, to be reported once the board opens again.
    monsterHp_.clear();
    monsterDebuffs_.clear();
    for (const MonsterInfomation* m : wave_) {
        monsterHp_.push_back(m->getCurrentHp());
        monsterDebuffs_.push_back(m->getExtraStats().size());
    }
    buffCount_ = battle_->GetBuffSkillData().size();
    blockCounts_.clear();
    // The count is asked for by bit, not by number: kind 3 is passed as 8. The result for kind k
    // is kept at index k - 1.
    for (int k = 1; k <= 5; ++k)
        blockCounts_.push_back(kvPuzzleGame::sharedInstance()->GetBlockCount(1 << k));
    skillReportPending_ = true;
    trace_("turn " + std::to_string(turn_ + 1) + ": uses \"" + skillName_ + "\"");
    hands_.tap(HostTouch::centre(popup->getYesButton()));
    return false;
}

// Compares the battle with the values noted before the yes was tapped. It uses turn_ + 1 because
// the skill comes before the swap that raises turn_.
void BattlePlayer::reportSkillEffect() {
    skillReportPending_ = false;
    const std::string t = "turn " + std::to_string(turn_ + 1) + ": \"" + skillName_ + "\": ";
    bool any = false;
    for (std::size_t i = 0; i < wave_.size() && i < monsterHp_.size(); ++i) {
        const MonsterInfomation* m = wave_[i];
        if (m->getCurrentHp() != monsterHp_[i]) {
            trace_(t + monsterName(m) + " HP " + std::to_string(monsterHp_[i]) + " -> " +
                   std::to_string(m->getCurrentHp()));
            any = true;
        }
        // A changed number of entries is the sign of a new debuff, and then all of the monster's
        // debuffs are listed, including those it had before.
        if (m->getExtraStats().size() != monsterDebuffs_[i])
            for (const auto& [kind, stat] : m->getExtraStats()) {
                trace_(t + monsterName(m) + " debuff " + std::to_string(kind) + " for " +
                       std::to_string(stat.turns.get()) + " turns (defense " +
                       std::to_string(stat.defense.get()) + ", damage per turn " +
                       std::to_string(stat.dotDamage) + ", turn change " +
                       std::to_string(stat.turnChange.get()) + ")");
                any = true;
            }
        monsterHp_[i] = m->getCurrentHp();
    }
    const auto& buffs = battle_->GetBuffSkillData();
    // New buffs are expected at the end of the list: with 2 before and 3 now, the entry at index 2
    // is reported.
    for (std::size_t i = buffCount_; i < buffs.size(); ++i) {
        const BUFF_SKILL_DATA* b = buffs[i];
        const std::string icon = kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(
            "Skill_Active_DataTable", b->getSkillId(), "Icon");
        trace_(t + "party buff " + std::to_string(b->getKind()) + " for " + std::to_string(b->getTurns()) +
               " turns, icon " + (icon.empty() ? "none" : icon));
        any = true;
    }
    for (int k = 1; k <= 5 && static_cast<std::size_t>(k - 1) < blockCounts_.size(); ++k) {
        const int now = kvPuzzleGame::sharedInstance()->GetBlockCount(1 << k);
        if (now != blockCounts_[static_cast<std::size_t>(k - 1)]) {
            trace_(t + "blocks of kind " + std::to_string(k) + ": " +
                   std::to_string(blockCounts_[static_cast<std::size_t>(k - 1)]) + " -> " +
                   std::to_string(now));
            any = true;
        }
    }
    if (!any)
        trace_(t + "no change");
}

// Reads one drag a line, as seconds, column, row, target column and target row: "2.5 3 4 4 4"
// swaps (3,4) with (4,4) once 2.5 seconds have been played. Empty lines and lines starting with #
// are skipped. A file that cannot be opened or a line with a missing or unreadable field gives
// false, and the drags read before that line stay in out.
bool BattlePlayer::readDrags(const std::string& path, std::vector<Drag>& out) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Drag d;
        if (!(fields >> d.at >> d.column >> d.row >> d.toColumn >> d.toRow))
            return false;
        out.push_back(d);
    }
    return true;
}
