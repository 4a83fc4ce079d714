#include "units/kvBattleCardMgr.h"

#include "battle/BoardSound.h"
#include "battle/kvBattleLayer.h"
#include "eng/action/ActionEase.h"
#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/node/Sprite.h"
#include "eng/texture/TextureCache.h"
#include "framework/AttributeColor.h"

#include <cmath>

namespace {
kvBattleCardMgr* g_mgr = nullptr;
bool attributeInRange(int a) {
    return a >= 1 && a <= 5;
}
constexpr float kFlightSecondsPerPoint = 0.002f;
const char* const kHaloImage = "images/CD_BT_EF_1_0001.png";
} // namespace

kvBattleCardMgr* kvBattleCardMgr::sharedInstance() {
    if (!g_mgr)
        g_mgr = new kvBattleCardMgr();
    return g_mgr;
}

void kvBattleCardMgr::EnableCreateInstance() {
    DeleteInstance();
}

void kvBattleCardMgr::DeleteInstance() {
    delete g_mgr;
    g_mgr = nullptr;
}

int kvBattleCardMgr::append(Card card) {
    cards_.push_back(std::move(card));
    return 1;
}

int kvBattleCardMgr::addBattleCard(eng::Node* slotLayer, int attack, int attribute, int slot,
                                   const std::string& name, int cardType) {
    Card c;
    c.slotLayer = slotLayer;
    c.slot = slot;
    c.attack = attack;
    c.attribute = attribute;
    c.record.name = name;
    c.record.cardType = cardType;
    c.record.attribute = attribute;
    return append(std::move(c));
}

int kvBattleCardMgr::addBattleCard(eng::Node* slotLayer, const STATIC_CARDINFO& record, int slot, int level,
                                   int skillLevel) {
    Card c;
    c.slotLayer = slotLayer;
    c.slot = slot;
    c.record = record;
    c.attack = record.atkTable;
    c.hp = record.hpTable;
    c.heal = record.healTable;
    c.attribute = record.attribute;
    c.activeSkill = record.activeSkill;
    c.leaderSkill = record.leaderSkill;
    c.level = level;
    c.skillLevel = skillLevel;
    return append(std::move(c));
}

int kvBattleCardMgr::addBattleCard(eng::Node* slotLayer, const STATIC_CARDINFO& record, int slot,
                                   const kvPartySource::OwnedCard& owned) {
    Card c;
    c.slotLayer = slotLayer;
    c.slot = slot;
    c.record = record;
    c.attack = owned.attack;
    c.hp = owned.hp;
    c.heal = owned.heal;
    c.attribute = owned.attribute;
    c.activeSkill = owned.activeSkill;
    c.leaderSkill = owned.leaderSkill;
    c.level = owned.level;
    c.skillLevel = owned.skillLevel;
    return append(std::move(c));
}

void kvBattleCardMgr::ApplyLeaderSkill(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= cards_.size())
        return;
    if (cards_[static_cast<std::size_t>(slot)].leaderSkill != 0)
        appliedLeaderSkills_.push_back(slot);
}

unsigned long kvBattleCardMgr::GetTotlaCardHP() const {
    unsigned long total = 0;
    for (const Card& c : cards_)
        if (c.hp > 0)
            total += static_cast<unsigned long>(c.hp);
    return total;
}

void kvBattleCardMgr::addNumber(int attribute, float scoreFactor) {
    if (attributeInRange(attribute))
        numbers_[static_cast<std::size_t>(attribute)] += scoreFactor;
}

void kvBattleCardMgr::ChainMoveEffect(int attribute, eng::Node* blockSprite, bool halo) {
    auto* source = dynamic_cast<eng::Sprite*>(blockSprite);
    if (!source || !battleLayer_)
        return;
    for (const Card& card : cards_) {
        if (card.attribute != attribute || attribute == 0 || !card.slotLayer)
            continue;
        // Held by the flight: the slot may leave the screen before the copy lands.
        eng::RefPtr<eng::Node> target(card.slotLayer);
        const eng::Point origin = target->convertToWorldSpace(eng::Point(0, 0));
        const eng::Point dest(origin.x + 2.0f, origin.y + 7.0f);
        battleLayer_->setPosition(0, 0);
        eng::Sprite* copy = eng::Sprite::createWithTexture(source->getTexture(), source->getTextureRect());
        copy->setAnchorPoint(eng::Point(0.5f, 0.5f));
        copy->setPosition(source->getPosition());
        copy->setVisible(true);
        copy->setScale(1.0f);
        copy->setOpacity(180);
        battleLayer_->addChild(copy);
        const eng::Point from = source->getPosition();
        const float t = std::hypot(dest.x - from.x, dest.y - from.y) * kFlightSecondsPerPoint;
        const eng::Size size = target->getContentSize();
        const eng::Point end(dest.x + size.width * 0.5f, dest.y + size.height * 0.5f);
        copy->runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::EaseExponentialIn::create(eng::MoveTo::create(t, end)),
                                 eng::Sequence::create({eng::ScaleTo::create(t * 0.5f, 0.75f),
                                                        eng::ScaleTo::create(t * 0.5f, 0.5f)})}),
             eng::CallFunc::create([target] {
                 target->runAction(eng::Sequence::create(
                     {eng::ScaleTo::create(0.1f, 1.1f), eng::ScaleTo::create(0.1f, 1.0f)}));
                 BoardSound::play(BoardSound::BlockCharge);
             }),
             eng::FadeOut::create(0.3f), eng::CallFunc::create([copy] {
                 copy->removeAllChildren();
                 copy->removeFromParent();
             })}));
        if (!halo)
            continue;
        eng::Texture2D* haloTexture = eng::TextureCache::getInstance()->addImage(kHaloImage);
        if (!haloTexture)
            continue;
        eng::Sprite* glow = eng::Sprite::createWithTexture(haloTexture);
        glow->setBlendFunc(eng::BlendFunc::additive());
        glow->setOpacity(120);
        glow->setScale(1.4f);
        glow->setAnchorPoint(eng::Point(0.5f, 0.5f));
        const eng::Size blockSize = source->getContentSize();
        glow->setPosition(blockSize.width * 0.5f, blockSize.height * 0.5f);
        const ATTRIBUTE_COLOR colour = GetAttributeColor(attribute);
        glow->setColor(eng::Color3B(colour.r, colour.g, colour.b));
        glow->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::RotateTo::create(0.3f, 180.0f), eng::RotateTo::create(0.3f, 360.0f)})));
        copy->addChild(glow);
    }
}

void kvBattleCardMgr::ShowChainCount(int attribute, int chain) {
    if (attributeInRange(attribute))
        chains_[static_cast<std::size_t>(attribute)] = chain;
}

bool kvBattleCardMgr::Touch(eng::Touch*, bool) {
    return false;
}

float kvBattleCardMgr::number(int attribute) const {
    return attributeInRange(attribute) ? numbers_[static_cast<std::size_t>(attribute)] : 0.0f;
}

int kvBattleCardMgr::shownChain(int attribute) const {
    return attributeInRange(attribute) ? chains_[static_cast<std::size_t>(attribute)] : 0;
}
