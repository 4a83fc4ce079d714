/*
 * Assembles a battle by hand on a given scene and plays it turn by turn, doing itself the steps
 * that belong to each phase of a turn. build() creates the singletons, layers, party and monsters;
 * fight() then alternates playTurn() and monsterTurn() until the wave or the party is down, a turn
 * cannot be played or the turns run out. The phases are kept in step through frames_, which finds
 * the tick boundaries, and eventsSeen_, a cursor into the state machine's event list. tearDown()
 * undoes build() and also runs from the destructor.
 */
#include "BattleTurnDriver.h"

#include "FirstRunPolicy.h"

#include "battle/BoardRandom.h"
#include "battle/CardRevolver.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvBlock.h"
#include "battle/kvBoardLayer.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleGame.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvLoaderRegistry.h"
#include "units/BattleFormulaUtil.h"
#include "units/MonsterInfomation.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvLeaderSkillMgr.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/node/Sprite.h"
#include "eng/texture/TextureCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr float kBoardX = 5.0f, kBoardY = 300.0f;
constexpr float kPartyY = 170.0f;
constexpr float kWaveY = 820.0f;
constexpr float kDragPoints = 70.0f; // beyond the board's 60-point drag threshold

std::string fixed(double v, int digits = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string join(const std::vector<std::string>& parts, const char* separator = ", ") {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : separator) + p;
    return out;
}

// Text that does not start with a number reads as 0, so a missing setting acts like a zero delay.
float configFloat(const char* key) {
    return std::strtof(kvSqlite3Mgr::sharedInstance()->getConfigTable(key).c_str(), nullptr);
}
} // namespace

BattleTurnDriver::BattleTurnDriver(Hands hands, std::function<void(const std::string&)> trace)
    : hands_(std::move(hands)), trace_(std::move(trace)) {}

BattleTurnDriver::~BattleTurnDriver() {
    tearDown();
}

// The deal seed is passed as a function that returns the same number whenever it is asked. Call
// this before build(), whose initializeBoard() sets up the board.
void BattleTurnDriver::seedBoard(long dealSeed, unsigned puzzleSeed, unsigned blockSeed) {
    BoardRandom::shared().reset();
    BoardRandom::shared().setDealSeed([dealSeed] { return dealSeed; });
    BoardRandom::shared().seedTwisters(puzzleSeed, blockSeed);
}

void BattleTurnDriver::frame() {
    hands_.frame();
    ++frames_;
}

// Rounds up to whole frames at 60 a second: 0.4 s gives 24.999, cut to 24 frames, while 0.41 s
// gives 25.599, cut to 25. Zero seconds runs no frame.
void BattleTurnDriver::wait(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.999);
    for (int i = 0; i < frames; ++i)
        frame();
}

// The state machine's decisions are taken on its 0.5 s tick only.
void BattleTurnDriver::tick() {
    // At least one frame runs, so a call made exactly on a boundary goes on to the next one.
    do
        frame();
    while (frames_ % kTickFrames != 0);
}

// The test comes before each frame and once more after the last, so a condition that already holds
// costs no time and a limit of 0 still gets one look.
bool BattleTurnDriver::waitFor(const std::function<bool()>& done, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
        if (done())
            return true;
        frame();
    }
    return done();
}

// Unlike waitFor(), this looks only after a tick, at two ticks a second: a limit of 30 s allows 60
// looks, and even a condition that already holds costs one tick.
bool BattleTurnDriver::tickUntil(const std::function<bool()>& done, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 2); ++i) {
        tick();
        if (done())
            return true;
    }
    return false;
}

// The machine's events are recorded in order; each step waits for the next one it expects.
bool BattleTurnDriver::waitForEvent(int event, double maxSeconds) {
    // The list grows while frames run, so it is held by reference and walked by index from the
    // cursor. Afterwards the cursor jumps to the end, whether the event came or the time ran out.
    // Events recorded behind the match are therefore skipped too: if 2 and 0 arrive in the same
    // frame, a wait for 2 also uses up the 0.
    const auto& events = kvBattleFSM::sharedInstance()->transitions();
    const bool seen = waitFor(
        [&] {
            for (std::size_t i = eventsSeen_; i < events.size(); ++i)
                if (events[i] == event)
                    return true;
            return false;
        },
        maxSeconds);
    eventsSeen_ = events.size();
    return seen;
}

bool BattleTurnDriver::build(eng::Node* scene, const kvPartySource* party, int wave) {
    if (!scene)
        return false;
    // Creation has to be enabled before the sharedInstance() calls further down. built_ is set
    // right after, so tearDown() deletes the singletons even when build() ends up returning false
    // for want of monsters.
    kvPuzzleGame::EnableCreateInstance();
    kvMonsterMgr::EnableCreateInstance();
    kvBattleFSM::EnableCreateInstance();
    kvBattleCardMgr::EnableCreateInstance();
    kvBattleMgr::EnableCreateInstance();
    BattleFormulaUtil::EnableCreateInstance();
    kvLeaderSkillMgr::EnableCreateInstance();
    built_ = true;
    kvLoaderRegistry::registerAll();
    kvBlock::initializeMovingBlockCount();

    battle_ = kvBattleLayer::create();
    scene->addChild(battle_);
    eng::Node* grey = eng::Node::create();
    grey->setVisible(false);
    battle_->addChild(grey);
    battle_->setGrayLayer(grey);
    // Block pictures of the five kinds, one 90-point square each.
    eng::Node* blockImages = eng::Node::create();
    blockImages->setVisible(false);
    battle_->addChild(blockImages);
    // The kind number is also the sprite's tag, which is how a picture is told apart under
    // blockImages. The pixels are plain filler of 90 * 90 * 4 bytes.
    for (int k = 1; k <= 5; ++k) {
        auto* tex = eng::TextureCache::getInstance()->addImageFromData(
            "battle-block" + std::to_string(k),
            std::vector<std::uint8_t>(90 * 90 * 4, static_cast<std::uint8_t>(k)), 90, 90);
        blockImages->addChild(eng::Sprite::createWithTexture(tex), 0, k);
    }
    board_ = kvBoardLayer::create();
    board_->setPosition(kBoardX, kBoardY);
    battle_->addChild(board_);
    eng::Node* puzzleLayer = eng::Node::create();
    battle_->addChild(puzzleLayer);
    battle_->setPuzzleLayer(puzzleLayer);
    auto* gauge = addLayerFromCCBIReader<kvPuzzleTimeHpGaugeLayer>("BATTLE_TIMEHP.ccbi", battle_,
                                                                   "kvPuzzleTimeHpGaugeLayer", true, nullptr);
    battle_->setTimeHpGauge(gauge);
    for (int index : {kvBattleLayer::kSkillActiveLayer, kvBattleLayer::kAttackEffectLayer,
                      kvBattleLayer::kDamageEffectLayer, kvBattleLayer::kMonsterTargetLayer}) {
        eng::Node* node = eng::Node::create();
        battle_->addChild(node, index == kvBattleLayer::kMonsterTargetLayer ? 10 : 5);
        battle_->setBattleChildNode(index, node);
    }
    // Both skill layer indices share one node, so effects sent to either end up in the same place.
    battle_->setBattleChildNode(kvBattleLayer::kSkillActiveLayer2,
                                battle_->getBattleChildNode(kvBattleLayer::kSkillActiveLayer));

    kvPuzzleGame* game = kvPuzzleGame::sharedInstance();
    game->setBattleLayer(battle_);
    if (gauge && gauge->getTimeGauge1())
        game->setTimebar(gauge->getTimeGauge1()->getBar());
    kvBattleFSM::sharedInstance()->setBattleLayer(battle_);
    kvBattleCardMgr::sharedInstance()->setBattleFieldLayer(battle_);
    kvMonsterMgr::sharedInstance()->setBattleLayer(battle_);
    kvBattleMgr::sharedInstance()->reset();
    kvBattleMgr::sharedInstance()->setAimLayer(
        battle_->getBattleChildNode(kvBattleLayer::kMonsterTargetLayer));

    // The party row under the board.
    field_ = kvPuzzleFieldLayer::create();
    battle_->addChild(field_);
    eng::Node* slots = eng::Node::create();
    field_->addChild(slots);
    for (int i = 0; i < 6; ++i) {
        eng::Node* slot = eng::Node::create();
        slot->setContentSize(eng::Size(100, 100));
        slot->setPosition(8.0f + static_cast<float>(i) * 104.0f, kPartyY);
        slots->addChild(slot);
    }
    field_->setCardLayer(slots);
    // The source has to be set before SettingBattleCard(), and the cards have to exist before
    // totalCardHp() can add them up. The party starts at full HP.
    field_->setPartySource(party);
    field_->SettingBattleCard();
    battle_->setPuzzleField(field_);
    battle_->setPartyMaxHp(field_->totalCardHp());
    battle_->setPartyHp(field_->totalCardHp());

    field_->SetBoardLayer(board_);
    board_->initializeBoard(blockImages);

    // The wave's monsters on plain nodes side by side above the board.
    kvStageInfoFromNetwork* stage = kvStageInfoFromNetwork::Instance();
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    for (int s = 0; s < 5; ++s) {
        // Slots without a monster are skipped, so monsters_ is packed: with only slots 0 and 2
        // filled, the trace calls them monster 1 and monster 2. The position on screen still
        // follows the slot, at x 110 and 390.
        const int mob = stage->getSAreaMonsterInfo(wave, s, "mobIdx");
        if (mob <= 0)
            continue;
        const bool boss = db->getTableDataByTableNameAndIndex("BattleData_Monster", mob, "boss") == "1";
        eng::Node* node = eng::Node::create();
        node->setAnchorPoint(eng::Point(0, 0));
        node->setPosition(110.0f + 140.0f * static_cast<float>(s), kWaveY);
        battle_->addChild(node, 1);
        MonsterInfomation* monster =
            kvMonsterMgr::sharedInstance()->addMonster(node, wave, s, mob, 1.0f, boss);
        if (!monster) {
            trace_("monster of slot " + std::to_string(s + 1) + " could not be built");
            continue;
        }
        if (kvMonsterLayer* view = monster->getMonsterLayer())
            view->initFX(monster->getAimCenter());
        monsters_.push_back(monster);
    }
    wait(1.0); // the deal's reveal
    // Events recorded during the setup are passed over, so the first turn's wait cannot be
    // satisfied by an old one.
    eventsSeen_ = kvBattleFSM::sharedInstance()->transitions().size();
    showParty();
    showMonsters();
    recorder_.start(battle_, monsters_);
    return !monsters_.empty();
}

// The built_ flag makes a second call, or one without a build(), do nothing. The monster lists are
// emptied before the manager that made the monsters goes, and the battle layer leaves the scene
// only after the singletons that were given a pointer to it are deleted.
void BattleTurnDriver::tearDown() {
    if (!built_)
        return;
    built_ = false;
    monsters_.clear();
    fallen_.clear();
    kvPuzzleGame::DeleteInstance();
    kvMonsterMgr::DeleteInstance();
    kvBattleFSM::DeleteInstance();
    kvBattleCardMgr::DeleteInstance();
    kvBattleMgr::DeleteInstance();
    BattleFormulaUtil::DeleteInstance();
    kvLeaderSkillMgr::DeleteInstance();
    if (battle_)
        battle_->removeFromParent();
    battle_ = nullptr;
}

// The number is the place in monsters_ plus one. It stays the same through the battle because
// fallen monsters are kept in the list.
std::string BattleTurnDriver::monsterName(const MonsterInfomation* m) const {
    const auto it = std::find(monsters_.begin(), monsters_.end(), m);
    return "monster " + std::to_string(it - monsters_.begin() + 1);
}

// Monsters taken out of play since the last look, with the rewards they show.
void BattleTurnDriver::reportFallen(const std::string& t) {
    for (const MonsterInfomation* m : monsters_) {
        // fallen_ remembers who was reported, so calling this after every volley still gives one
        // line per monster.
        if (!m->getIsDead() || std::find(fallen_.begin(), fallen_.end(), m) != fallen_.end())
            continue;
        fallen_.push_back(m);
        const kvMonsterLayer* view = m->getMonsterLayer();
        std::string rewards = "gold " + std::to_string(view ? view->getReward(REWARD_GOLD) : 0);
        if (view && view->getReward(REWARD_DROP_GOLD))
            rewards += ", a gold drop of " + std::to_string(view->getReward(REWARD_DROP_GOLD));
        if (view && view->getReward(REWARD_DROP_RUNE))
            rewards += ", a rune drop";
        trace_(t + monsterName(m) + " falls, rewards shown: " + rewards);
    }
}

void BattleTurnDriver::showParty() {
    for (const kvBattleCard* c : kvBattleCardMgr::sharedInstance()->getCards()) {
        if (c->getAttribute() == 0)
            continue;
        trace_("party slot " + std::to_string(c->getPartySlot() + 1) + ": " + c->getStaticInfo().name +
               ", kind " + std::to_string(c->getAttribute()) + ", attack " +
               std::to_string(c->GetTotalAttackValue()) + ", HP " + std::to_string(c->GetTotalHPValue()) +
               ", skill in " + std::to_string(c->getActiveSkillCount().get()));
    }
    trace_("party HP " + std::to_string(battle_->getPartyHp()) + "/" +
           std::to_string(battle_->getPartyMaxHp()));
}

void BattleTurnDriver::showMonsters() {
    for (const MonsterInfomation* m : monsters_) {
        const kvMonsterLayer* view = m->getMonsterLayer();
        std::string drops = "gold " + std::to_string(view ? view->getReward(REWARD_GOLD) : 0);
        if (view && view->getReward(REWARD_DROP_GOLD))
            drops += ", extra gold " + std::to_string(view->getReward(REWARD_DROP_GOLD));
        if (view && view->getReward(REWARD_DROP_RUNE))
            drops += ", a rune";
        trace_(monsterName(m) + ": kind " + std::to_string(m->getAttribute()) + ", HP " +
               std::to_string(m->getCurrentHp()) + ", attack " + std::to_string(m->GetTotalAttackValue()) +
               ", defense " + std::to_string(m->GetTotalDefenseValue()) + ", attacks in " +
               std::to_string(m->getTurn()) + ", drops " + drops);
    }
}

// A turn is counted before it is played, so one that ends without a swap is included in
// result.turns. When maxTurns runs out, both cleared and partyDown stay false.
BattleTurnDriver::Result BattleTurnDriver::fight(int maxTurns) {
    Result result;
    kvMonsterMgr* mobs = kvMonsterMgr::sharedInstance();
    for (int turn = 1; turn <= maxTurns; ++turn) {
        result.turns = turn;
        if (!playTurn(turn)) {
            trace_("turn " + std::to_string(turn) + ": no swap makes a run");
            break;
        }
        // A wave wiped out by the volleys ends here, before the monsters get their turn.
        if (!mobs->checkAliveMonster()) {
            result.cleared = true;
            trace_("turn " + std::to_string(turn) + ": " + recorder_.save(turn));
            break;
        }
        monsterTurn(turn);
        trace_("turn " + std::to_string(turn) + ": " + recorder_.save(turn));
        // Party death is tested before the wipe-out, so if both sides are down after the monster
        // turn the result is partyDown and not cleared.
        if (battle_->checkUserDead()) {
            result.partyDown = true;
            trace_("the party has fallen");
            break;
        }
        if (!mobs->checkAliveMonster()) {
            result.cleared = true;
            break;
        }
    }
    if (result.cleared) {
        wait(1.0); // the rewards fly in
        trace_("wave cleared in " + std::to_string(result.turns) + " turns, gold gained " +
               std::to_string(battle_->goldGained()) + ", runes " + std::to_string(battle_->runeGained()));
    }
    return result;
}

// Plays the party's half of a turn: swap, puzzle time, power-up, volleys, damage over time.
// Returns false when no move is found or the swap is not taken, and then nothing after the drag
// has run. The wipe-out itself is left for fight() to test.
bool BattleTurnDriver::playTurn(int turn) {
    const std::string t = "turn " + std::to_string(turn) + ": ";
    kvBattleCardMgr* party = kvBattleCardMgr::sharedInstance();
    kvMonsterMgr* mobs = kvMonsterMgr::sharedInstance();
    kvBattleMgr* volleys = kvBattleMgr::sharedInstance();
    kvPuzzleGame* game = kvPuzzleGame::sharedInstance();

    // Skill turn: the party wakes, counters at 0 restart, the board opens.
    party->setActive(true);
    mobs->monsterZeroTurnCheck();
    game->ChangeBlockGray(false);
    field_->unlockBoard();
    FirstRunPolicy::Move move;
    if (!FirstRunPolicy::choose(game->rules(), move))
        return false;
    // The drag starts at the cell's centre in world space and moves 70 points along the axis on
    // which the cells differ. From (2,3) to (3,3), only x changes, by +70.
    const eng::Point from = board_->convertToWorldSpace(
        eng::Point(kvPuzzleRules::centre(move.column), kvPuzzleRules::centre(move.row)));
    const eng::Point to(from.x + kDragPoints * static_cast<float>(move.toColumn - move.column),
                        from.y + kDragPoints * static_cast<float>(move.toRow - move.row));
    trace_(t + "swap (" + std::to_string(move.column) + "," + std::to_string(move.row) + ") with (" +
           std::to_string(move.toColumn) + "," + std::to_string(move.toRow) + ")");
    hands_.drag(from, to);
    if (!waitForEvent(2, 2.0)) {
        trace_(t + "the swap was not taken");
        return false;
    }
    // Puzzle turn: the party sleeps, the timer runs out, the board settles.
    party->setActive(false);
    mobs->monsterZeroTurnCheck();
    game->timerEntry();
    // The allowance is the puzzle time plus a margin of 2 s, so a 5 s puzzle is given up to 7 s.
    waitForEvent(0, game->puzzleTime() + 2.0);
    field_->lockBoard();
    tickUntil([game] { return game->safeBoardCheck(); }, 30.0);
    // Card-up: combo and leader power, then the cards are listed for the attack.
    const int combo = party->getCombo();
    game->ChangeBlockGray(true);
    party->powerUp();
    battle_->RemoveComboLayer();
    game->SetComboCount(-1, eng::Point(0, 0));
    party->lockCard();
    // A negative setting counts as 0, which leaves 0.45 s, or 27 frames, before the numbers are
    // read.
    wait(std::max(0.0f, configFloat("DAMAGE_VIEW_DELAY")) + 0.3 + 0.15);
    std::vector<std::string> numbers;
    for (const kvBattleCard* c : party->getCards())
        if (c->isActive())
            numbers.push_back("slot " + std::to_string(c->getPartySlot() + 1) + " " +
                              std::to_string(c->getNumber().get()));
    trace_(t + "combo " + std::to_string(combo) + ", numbers " + (numbers.empty() ? "none" : join(numbers)));

    // Volleys, one per target.
    volleys->battleCardLoading();
    std::vector<MonsterInfomation*> shot;
    // The comma runs a tick before every test, so each volley starts on a tick boundary and the
    // last test also comes after a full tick.
    while (tick(), volleys->checkRemainingRevolver()) {
        volleys->ready();
        const float aim = volleys->aiming(nullptr);
        wait(aim);
        // Target, cards and damages are read before attack(), so the trace does not depend on what
        // the revolver holds afterwards. The shot delays can only be read after it. The cast drops
        // the fraction of a damage: 1234.8 is shown as 1234.
        const CardRevolver* volley = volleys->getRevolvers().front();
        MonsterInfomation* target = volley->getTarget();
        std::vector<std::string> cards, damages;
        for (const kvBattleCard* c : volley->getCards()) {
            cards.push_back(std::to_string(c->getPartySlot() + 1));
            damages.push_back(std::to_string(static_cast<unsigned long>(c->getPreCalcuDamage())));
        }
        volleys->attack();
        std::vector<std::string> delays;
        for (float d : volleys->lastShotDelays())
            delays.push_back(fixed(d));
        trace_(t + "volley at " + monsterName(target) + " (aim " + fixed(aim, 3) + " s): cards " +
               join(cards) + " at " + join(delays) + " s, damage " + join(damages));
        // A target hit by two volleys is listed once in the HP line below.
        if (std::find(shot.begin(), shot.end(), target) == shot.end())
            shot.push_back(target);
        waitForEvent(2, 10.0);
        reportFallen(t);
    }
    // The HP is read after the last volley but before ApplyDebuff(), so damage over time is not
    // part of these figures. Targets that have fallen are listed as well.
    std::vector<std::string> left;
    for (const MonsterInfomation* m : shot)
        left.push_back(monsterName(m) + " " + std::to_string(m->getCurrentHp()));
    if (!left.empty())
        trace_(t + "HP left " + join(left));
    // Leader-skill turn: no heal, no helper attack; damage over time after 0.2 s.
    mobs->ApplyDebuff(0.2f);
    // Longer than the 0.2 s passed to ApplyDebuff(), so its damage can land before the wipe-out
    // test.
    wait(0.4);
    volleys->aimInvisible();
    tick(); // the wipe-out test
    return true;
}

// Plays the monsters' half of a turn. The counters go down first, the ones standing at 0 attack,
// and the party HP is watched until the machine records a new event.
void BattleTurnDriver::monsterTurn(int turn) {
    const std::string t = "turn " + std::to_string(turn) + ": ";
    kvMonsterMgr* mobs = kvMonsterMgr::sharedInstance();
    kvBattleMgr* volleys = kvBattleMgr::sharedInstance();
    mobs->monsterTurnDown();
    volleys->cardTurnEnd();
    std::vector<std::string> counters;
    std::vector<MonsterInfomation*> ready;
    for (MonsterInfomation* m : monsters_) {
        if (!m->isAlive())
            continue;
        // Counters are read after monsterTurnDown(), so a living monster at 0 here is one expected
        // to strike this turn. ready keeps list order, which is used below to put names to the
        // hits.
        counters.push_back(monsterName(m) + " " + std::to_string(m->getTurn()));
        if (m->getTurn() == 0)
            ready.push_back(m);
    }
    trace_(t + "monster counters " + join(counters));
    tick(); // the attacking-monster test
    if (!mobs->checkActiveMonster()) {
        trace_(t + "no monster attacks, party HP " + std::to_string(battle_->getPartyHp()) + "/" +
               std::to_string(battle_->getPartyMaxHp()));
        return;
    }
    volleys->monsterAttack();
    // Each hit lowers the party HP; the last attacker ends the monster turn.
    std::size_t next = 0;
    // Hits are recognised by a change in party HP from one frame to the next. With two monsters
    // ready and HP going 1000, 900, 850, the first is named for 1000 -> 900 and the second for 900
    // -> 850; changes beyond the list are put down to "a monster". HP is looked at before the
    // event count, so a last hit in the same frame as the closing event is still traced.
    unsigned long hp = battle_->getPartyHp();
    const auto& events = kvBattleFSM::sharedInstance()->transitions();
    const std::size_t before = events.size();
    waitFor(
        [&] {
            if (battle_->getPartyHp() != hp) {
                const std::string who = next < ready.size() ? monsterName(ready[next]) : "a monster";
                ++next;
                trace_(t + who + " hits: party HP " + std::to_string(hp) + " -> " +
                       std::to_string(battle_->getPartyHp()));
                hp = battle_->getPartyHp();
            }
            return events.size() > before;
        },
        20.0);
    // This wait did not go through waitForEvent(), so the cursor is moved by hand; otherwise the
    // next turn's swap could match an event from here.
    eventsSeen_ = events.size();
    tick(); // the party-down and wipe-out tests
    trace_(t + "party HP " + std::to_string(battle_->getPartyHp()) + "/" +
           std::to_string(battle_->getPartyMaxHp()));
}
