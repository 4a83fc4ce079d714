/*
 * Runs one card on the battle field: the number that piles up on it, its stats with extras on top,
 * and the countdown, popup and start of its active skill. Turns flow from CheckSkillActive, which
 * lowers the count and at 0 shows the idle effect, to the confirm popup, whose button calls
 * activateActiveSkill to start the skill and refill the count. The piled-up number and the skill
 * turns share one sprite at two heights, so releaseNumber and showCount each set its position. The
 * effects themselves belong to the skill manager; loadActiveSkill has to run before a skill can
 * start.
 */
#include "units/kvBattleCard.h"

#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvChainLayer.h"
#include "battle/kvPopupUseSkillLayer.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/AttributeColor.h"
#include "framework/PopNumber.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "platform/kvFiveRocks.h"
#include "units/MonsterInfomation.h"
#include "units/kvActiveSkillMgr.h"
#include "units/kvBattleCardLayer.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvMonsterMgr.h"

#include "eng/node/Sprite.h"

#include <vector>

namespace {
const char* const kNumberStrip = "CD_Bt_Ui_6_6010.png";
constexpr float kNumberY = -27.0f; // the attack number sits below the card image
constexpr float kCountY = 15.0f;   // the skill turns sit on it
} // namespace

// The card comes back autoreleased, so a caller that keeps it must retain it. Null means that
// initWith failed, which a null slotLayer causes.
kvBattleCard* kvBattleCard::create(eng::Node* slotLayer, int baseNumber) {
    auto* card = new kvBattleCard();
    if (!card->initWith(slotLayer, baseNumber)) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool kvBattleCard::initWith(eng::Node* slotLayer, int baseNumber) {
    if (!init() || !slotLayer)
        return false;
    numberSprite_ = PopNumber::create();
    // Retained by the card itself, so the number calls still have a sprite to work on when the
    // layout fails to load and nothing parents it.
    numberSprite_->retain();
    numberSprite_->initializeNumber(kNumberStrip, 28, 32, 18);
    cardLayer_ = addLayerFromCCBIReader<kvBattleCardLayer>("BATTLE_CARD_ICON.ccbi", slotLayer,
                                                           "BATTLE_CARD_ICON_LAYER", true, nullptr);
    if (cardLayer_) {
        cardLayer_->retain();
        if (eng::Sprite* area = cardLayer_->GetTouchAreaNode()) {
            area->addChild(numberSprite_);
            numberSprite_->setPosition(area->getContentSize().width - 34.0f, kNumberY);
        }
    }
    numberSprite_->setPopAnimation(true);
    numberSprite_->resetNumber(0);
    numberSprite_->SetAlignType(eALIGN_RIGHT);
    baseNumber_ = baseNumber;
    state_ = BATTLE_CARD_REST;
    // The slot node's tag carries the attribute; setAttribute can replace it later.
    attribute_ = slotLayer->getTag();
    defaultPosition_ = slotLayer->getPosition();
    // The manager keeps a plain pointer back to this card. Retaining the card there would form a
    // cycle in which neither is freed.
    skillMgr_ = kvActiveSkillMgr::create(this);
    skillMgr_->retain();
    return true;
}

// Gives back the four objects this class retains. The null checks matter because create deletes a
// card whose initWith stopped early. The idle effect node and the chain counter are not retained
// here, so they must not be released.
kvBattleCard::~kvBattleCard() {
    if (skillIdleTimeline_)
        skillIdleTimeline_->release();
    if (skillMgr_)
        skillMgr_->release();
    if (numberSprite_)
        numberSprite_->release();
    if (cardLayer_)
        cardLayer_->release();
}

void kvBattleCard::completedAnimationSequenceNamed(const char*) {}

// The card's own value plus the sum over all sources; nothing is cached, so adding or deleting a
// source shows in the next call.
int kvBattleCard::GetTotalAttackValue() const {
    int total = attack_.get();
    for (const auto& [source, stat] : extraStats_)
        total += stat.attack.get();
    return total;
}

int kvBattleCard::GetTotalHealValue() const {
    int total = heal_.get();
    for (const auto& [source, stat] : extraStats_)
        total += stat.heal.get();
    return total;
}

unsigned long kvBattleCard::GetTotalHPValue() const {
    unsigned long total = hp_;
    for (const auto& [source, stat] : extraStats_)
        total += stat.hp;
    return total;
}

// Extras are kept per source, one entry for each pointer. The pointer serves as a key and is not
// dereferenced, so DeleteExtraStat with the same pointer drops everything that source has added.
void kvBattleCard::AddExtraStat(const void* source, const BATTLE_CARD::EXTRA_STAT& stat) {
    auto it = extraStats_.find(source);
    if (it == extraStats_.end()) {
        extraStats_.emplace(source, stat);
        return;
    }
    BATTLE_CARD::EXTRA_STAT merged(stat);
    merged + it->second;
    it->second = merged;
}

bool kvBattleCard::DeleteExtraStat(const void* source) {
    return extraStats_.erase(source) > 0;
}

void kvBattleCard::addNumber(int n, float popTime) {
    // A total of 0 marks the first amount since releaseNumber, and that one raises the card. Later
    // amounts find a non-zero total and leave the animation alone.
    if (number_.get() == 0) {
        state_ = BATTLE_CARD_RAISED;
        SetUpDown(true);
    }
    number_ += n;
    numberSprite_->setVisible(true);
    // The sprite takes an unsigned value, so a negative total is drawn as 0 while number_ keeps
    // its sign: at -5, adding 8 gives 3.
    const auto shown = static_cast<std::uint32_t>(std::max(0, number_.get()));
    if (popTime > 0)
        numberSprite_->resetNumber(shown, popTime);
    else
        numberSprite_->resetNumber(shown);
}

// Leaves state and animation as they are. An addNumber that follows finds a non-zero total and
// will not raise the card either.
void kvBattleCard::addNumberWithoutEffect(int n) {
    number_ += n;
    numberSprite_->setVisible(true);
    numberSprite_->resetNumber(static_cast<std::uint32_t>(std::max(0, number_.get())));
}

void kvBattleCard::multiplyNumbers(float factor, float popTime) {
    // The cast cuts off the fraction: 15 times 1.5 is 22.5 and becomes 22. Totals above 16777216
    // may also lose their last digits in the float.
    number_ = static_cast<int>(static_cast<float>(number_.get()) * factor);
    const auto shown = static_cast<std::uint32_t>(std::max(0, number_.get()));
    if (popTime > 0)
        numberSprite_->resetNumber(shown, popTime);
    else
        numberSprite_->resetNumber(shown);
}

// Clears the total for the next round and takes on the state the caller passes. It plays no
// lowering animation; SetUpDown(false) does that.
void kvBattleCard::releaseNumber(BattleCardState state) {
    state_ = state;
    number_ = 0;
    realDamage_ = 0.0;
    numberSprite_->resetNumber(0);
    numberSprite_->setVisible(false);
    // Undoes the height set by showCount, else the next attack number would appear on the card
    // image.
    numberSprite_->setPositionY(kNumberY);
    chainShown_ = false;
    firstSprMoving_ = true;
}

// Zeroes the picture alone; number_ keeps its total, so the next addNumber shows the old sum plus
// the new amount.
void kvBattleCard::numberSpriteNumberZero() {
    numberSprite_->resetNumber(0);
}

// Raising reports its end through onCardUp, which clears firstSprMoving_; lowering reports
// nothing. With no layout loaded neither animation runs, and the flag keeps its value.
void kvBattleCard::SetUpDown(bool up) {
    if (!cardLayer_)
        return;
    if (up)
        cardLayer_->runAnimationWithCallback("ANI_CARD_UP", this,
                                             eng_callfunc_selector(kvBattleCard::onCardUp));
    else
        cardLayer_->runAnimation("ANI_CARD_DOWN");
}

void kvBattleCard::onCardUp() {
    firstSprMoving_ = false;
}

void kvBattleCard::RunAttackAnimation() {
    if (cardLayer_)
        cardLayer_->runAnimation("ANI_CARD_ATTACK");
}

void kvBattleCard::RunSkillAttackAnimation() {
    if (cardLayer_)
        cardLayer_->runAnimation("ANI_SKILL_ATTACK");
}

void kvBattleCard::SetCardIcon(const std::string& image) {
    if (cardLayer_)
        cardLayer_->SetIcon(image);
}

void kvBattleCard::setAttribute(int attribute) {
    attribute_ = attribute;
    const ATTRIBUTE_COLOR c = GetAttributeColor(attribute);
    // Tints the number before the layout check, so the colour is right even for a card without a
    // layout.
    numberSprite_->SetColor(eng::Color3B(c.r, c.g, c.b));
    if (!cardLayer_)
        return;
    if (attribute == 0) {
        cardLayer_->SetTypeIcon("");
        return;
    }
    // Table 19 holds the battle cards' attribute icons.
    cardLayer_->SetTypeIcon(
        kvSqlite3Mgr::sharedInstance()->getTableDataByIndex(19, attribute, "small_image"));
}

void kvBattleCard::loadActiveSkill() {
    if (!skillMgr_)
        return;
    kvBattleLayer* battle = kvBattleCardMgr::sharedInstance()->getBattleFieldLayer();
    eng::Node* front = battle ? battle->getBattleChildNode(8) : nullptr;
    eng::Node* back = battle ? battle->getBattleChildNode(7) : nullptr;
    // Node 8 receives the attack effects and node 7 the skill effects. Swapping the two would swap
    // where the stages are parented.
    skillMgr_->loadSkill(activeSkillIndex_.get(), front, back);
}

void kvBattleCard::showCount() {
    numberSprite_->resetNumber(static_cast<std::uint32_t>(std::max(0, activeSkillCount_.get())));
    numberSprite_->setVisible(true);
    numberSprite_->setPositionY(kCountY);
}

void kvBattleCard::CheckSkillActive() {
    // Index 0 means no skill, and a count of -1 stays out of the countdown.
    if (activeSkillIndex_.get() == 0 || activeSkillCount_.get() == -1)
        return;
    // Stops at 0, so a ready skill stays ready until used. A count of 3 becomes 2, with the idle
    // effect hidden and 2 drawn; a count of 1 becomes 0, which starts the idle effect and skips
    // showCount.
    if (activeSkillCount_.get() > 0)
        activeSkillCount_ = activeSkillCount_.get() - 1;
    ShowSkillIdle(activeSkillCount_.get() == 0);
    if (activeSkillCount_.get() != 0)
        showCount();
}

void kvBattleCard::ShowSkillIdle(bool show) {
    if (!skillIdleLooked_) {
        // Set before the lookup, so a missing row or layout is not searched for again every turn.
        // The first call, even one that hides, fixes the effect by the attribute held then; a
        // later setAttribute does not change it.
        skillIdleLooked_ = true;
        const std::string file = kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(
            "Resource_skilleffect_type", attribute_, "ccb");
        eng::Node* select = cardLayer_ ? cardLayer_->GetIconLayer() : nullptr;
        if (file.empty() || file == "0" || !select)
            return;
        eng::AnimationManager* manager = nullptr;
        eng::Node* effect = kvLayoutLoading::readLayout(file, "", nullptr, manager);
        if (!effect)
            return;
        kvLayoutLoading::attach(effect, manager, select, false, this, true);
        skillIdle_ = effect;
        skillIdleTimeline_ = manager;
        if (manager)
            manager->retain();
    }
    if (!skillIdle_)
        return;
    if (show) {
        skillIdle_->setVisible(true);
        if (skillIdleTimeline_)
            skillIdleTimeline_->runAnimationsForSequenceNamed("ANI_SKILL_IDEL");
    } else {
        skillIdle_->stopAllActions();
        skillIdle_->setVisible(false);
    }
}

// Takes the target marks off the living monsters; it does not close the popup itself. It runs for
// both buttons, as the cancel callback and as the first step of activateActiveSkill.
void kvBattleCard::CloseActiveSkillPopup() {
    std::vector<MonsterInfomation*> alive;
    kvMonsterMgr::sharedInstance()->getAliveMonster(alive, 0);
    for (MonsterInfomation* m : alive)
        m->SetActiveSkillTargetVisible(false);
}

// Does not ask CanUseThisSkill again: the popup enables its confirm button after that check, so
// any other caller has to check first.
void kvBattleCard::activateActiveSkill() {
    CloseActiveSkillPopup();
    if (skillMgr_)
        skillMgr_->startSkill(activeSkillIndex_.get());
    // Must come before showCount, which draws this value. With a maximum of 5 the card shows 5 now
    // and 4 after the next CheckSkillActive.
    activeSkillCount_ = activeSkillMaxCount_;
    ShowSkillIdle(false);
    showCount();
    kvBattleMgr::sharedInstance()->IncCardSkillUseNum(partySlot_);
    kvFiveRocks::instance()->Send5Rocks_UseSkill(kvBattleCardMgr::sharedInstance()->getBattleFieldLayer(),
                                                 this);
}

void kvBattleCard::ShowChainCount(int chain) {
    // Not checked again once the counter exists: the counter is created only when the area was
    // found, and cardLayer_ is not replaced after initWith.
    eng::Sprite* area = GetTouchAreaNode();
    if (!chainCounter_) {
        if (!area)
            return;
        chainCounter_ =
            addLayerFromCCBIReader<kvChainLayer>("BATTLE_CHAIN_UI.ccbi", area, "kvChainLayer", true, this);
        if (!chainCounter_)
            return;
    }
    const eng::Size counter = chainCounter_->getContentSize();
    // Puts the counter near the lower right corner, 20 units past the right edge. On an area 100
    // wide, a counter of 60 by 40 lands at x 60, y 0.
    chainCounter_->setPosition(area->getContentSize().width - counter.width + 20.0f,
                               -(counter.height * 0.5f) + 20.0f);
    chainCounter_->SetNumber(static_cast<unsigned int>(std::max(0, chain)));
    chainCounter_->runAnimation("ANI_CHAIN_IN");
    chainShown_ = true;
}

void kvBattleCard::ShowPopupOfConfirmToUseSkill() {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_SKILL_USE);
    // An open popup is filled again for this card.
    popups->setPopupDelegate(POPUP_SKILL_USE, POPUP_BTN_CONFIRM, this,
                             eng_callfunc_selector(kvBattleCard::activateActiveSkill));
    popups->setPopupDelegate(POPUP_SKILL_USE, POPUP_BTN_CANCEL, this,
                             eng_callfunc_selector(kvBattleCard::CloseActiveSkillPopup));
    auto* popup = dynamic_cast<kvPopupUseSkillLayer*>(popups->getCurrentPopup());
    // Reached after both callbacks are set, so they stay bound even when the current popup is of
    // another type and cannot be filled.
    if (!popup)
        return;
    const int skill = activeSkillIndex_.get();
    const int count = activeSkillCount_.get();
    // 0 stands for no skill, 1 for usable, and any other value is the id of the check that blocks
    // the use.
    const int code = skill == 0 || !skillMgr_ ? 0 : skillMgr_->CanUseThisSkill(skill);
    popup->SetButtonEnable(POPUP_BTN_CONFIRM, skill != 0 && code == 1 && count == 0);
    // A ready skill shows its full turn count, a waiting one the turns left: with a maximum of 5,
    // count 0 passes 5 and true, count 3 passes 3 and false.
    popup->SetSkillTurn(count == 0 ? activeSkillMaxCount_.get() : count, count == 0);
    popup->SetUseSkillLimit(code);
    popup->SetCardName(staticInfo_.name);
    // The flag is true when the extras add up to nothing, so the total equals the card's own
    // value. Attack and heal work the same way.
    popup->SetCardHP(GetTotalHPValue(), GetTotalHPValue() == hp_);
    popup->SetCardAttack(GetTotalAttackValue(), GetTotalAttackValue() == attack_.get());
    popup->SetCardHeal(GetTotalHealValue(), GetTotalHealValue() == heal_.get());
    auto* db = kvSqlite3Mgr::sharedInstance();
    popup->setText(POPUP_LABEL_TITLE,
                   skill == 0 ? db->getUILabelTable("LAB_NONE")
                              : db->getTableDataByTableNameAndIndex("SKILL_Active_DataTable", skill, "Name"));
    popup->setText(POPUP_LABEL_CONTENTS,
                   db->getTableDataByTableNameAndIndex("SKILL_Active_DataTable", skill, "SkillDesc"));
}

// Null when the card layout did not load, so callers must check.
eng::Sprite* kvBattleCard::GetTouchAreaNode() const {
    return cardLayer_ ? cardLayer_->GetTouchAreaNode() : nullptr;
}

eng::Sprite* kvBattleCard::GetIconTypeSprite() const {
    return cardLayer_ ? cardLayer_->GetIconTypeSprite() : nullptr;
}
