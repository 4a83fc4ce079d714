#pragma once

#include "data/SecureType.h"
#include "framework/kvCCBLayer.h"
#include "units/kvActiveSkillProperties.h"

#include "eng/base/Geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MonsterInfomation;
class kvBattleCard;

// One effect stage of an active skill (aim, shot or hit) or of a monster skill, or the lasting effect
// of a debuff on a monster. A hit stage carries the skill's effect in two slots: when its timeline
// ends it fills working values from the caster, the party, the monster or the board, runs the slot's
// keyword callbacks on them, and applies the result.
class kvActiveSkillLayer : public kvCCBLayer {
public:
    enum Kind { kPlain = 0, kAim = 1, kShot = 2, kHitMonsters = 3, kHitParty = 4, kDebuff = 5 };
    using PropertyFunction = void (kvActiveSkillLayer::*)(eng::Ref*);
    struct Property {
        const char* keyword;
        const char* callbackName;
        PropertyFunction function;
    };
    // The 120 keywords in table order.
    static const std::vector<Property>& propertyTable();

    // The working values, refilled before each slot's callbacks.
    struct Values {
        std::uint32_t value = 0; // the caster's attack, changed by damage and attack keywords
        std::uint32_t partyMaxHp = 0, partyHp = 0;
        std::uint32_t casterHeal = 0, partyHeal = 0;
        std::uint32_t monsterDefense = 0, monsterMaxHp = 0, monsterHp = 0;
        SecureInt monsterTurn = 0;
        bool filled = false;
    };
    struct Modifier {
        unsigned attributeMask = 0;
        std::uint8_t ignoreAttribute = 0;
        std::uint8_t ignoreDefense = 0;
        unsigned cardTypeMask = 0;
        int attribute = 0;
    };

    static kvActiveSkillLayer* create();

    void completedAnimationSequenceNamed(const char* name) override;

    void setKind(int kind) { kind_ = kind; }
    int getKind() const { return kind_; }
    void setMode(int mode) { mode_ = mode; }
    int getMode() const { return mode_; }
    void setSkillIdx(int idx) { skillIdx_ = idx; }
    int getSkillIdx() const { return skillIdx_; }
    void setFileName(const std::string& file) { fileName_ = file; }
    const std::string& getFileName() const { return fileName_; }
    void setOwner(kvBattleCard* owner) { owner_ = owner; }
    kvBattleCard* getOwner() const { return owner_; }
    void setTargetBits(int slot, int bits);
    int getTargetBits(int slot) const;
    void setDuration(int turns) { duration_ = turns; }
    int getDuration() const { return duration_.get(); }

    // Placement.
    void setEffectMonsterInfo(MonsterInfomation* monster) { monster_ = monster; }
    MonsterInfomation* getEffectMonsterInfo() const { return monster_; }
    void setEffectPos(const eng::Point& p) { effectPos_ = p; }
    void setEffectScale(float s) { effectScale_ = s; }
    void setEffectIgnoreAnchor(bool ignore) { ignoreAnchor_ = ignore; }
    void setEffectHideNodeDuringPlay(eng::Node* node) { hiddenNode_ = node; }
    void setEffectPropertyApply();
    void setTarget(const eng::Point& p, float scale, bool ignoreAnchor);
    // Remembers the monster; its display and effect scale; its aim centre (aim) or foot (others).
    void setTarget(MonsterInfomation* monster, bool ignoreAnchor);

    // Callbacks.
    void addPropertyFunction(int slot, eng::Ref* object, PropertyFunction function);
    void resetPropertyFunctions();
    void runPropertyFunctions(int slot);
    std::size_t propertyFunctionCount(int slot) const;

    // Working values.
    void setCardProperty(int slot);
    void setMonsterProperty(int slot, MonsterInfomation* monster);
    void setCustomProperty(int slot);
    const Values& values() const { return values_; }
    Values& values() { return values_; }
    const Modifier& modifier(int slot) const { return modifiers_[slotIndex(slot)]; }
    unsigned getPropertyFlags(int slot) const { return flags_[slotIndex(slot)]; }

    // Applying.
    void setPropertyToMonster(int slot, bool all);
    void setPropertyToCard(int slot);
    void setPropertyToCustom(int slot);
    void applyMonsterProperty(int slot, MonsterInfomation* monster);
    void applyCardProperty(int slot);
    void applyCustomProperty(int slot);
    // Every monster dead: the stage is cleared; else the board opens again.
    void deadCheck();

    float getDamageReduceRate() const { return damageReduceRate_; }
    float getExplosionTimeRate() const { return explosionTimeRate_; }
    float getPuzzleTimeBonus() const { return puzzleTimeBonus_; }
    int getHealOverTime() const { return healOverTime_; }
    int getBlockChangeTarget() const { return blockChangeTarget_; }
    float getBlockChangeShare() const { return blockChangeShare_; }

#define KV_DECLARE_PROPERTY(keyword, name, family, number) void name(eng::Ref* slot);
    KV_ACTIVE_SKILL_PROPERTIES(KV_DECLARE_PROPERTY)
#undef KV_DECLARE_PROPERTY

private:
    enum class Family {
        DamageTimes,
        DamageSet,
        DamageByMonHP,
        DamageByHPRatio,
        HealFixed,
        HealByCard,
        HealByCardAtt,
        HealByParty,
        HealToMaximum,
        HealByRatio,
        Attribute,
        AttributeOfCard,
        IgnoreAttribute,
        IgnoreDefense,
        CardType,
        DefenseReduce,
        DamageReduce,
        DamageOverTime,
        TurnDelay,
        ExplosionTime,
        PuzzleTime,
        HealOverTimeByCard,
        HealOverTimeByParty,
        EnemyTurn,
        BlockChange,
        BlockChangeHalf,
        BlockCountAttack,
        BlockCountHeal,
        CardAttackUp,
    };
    static std::size_t slotIndex(int slot) {
        return slot == 1 ? 1 : 0;
    }
    void property(eng::Ref* slot, Family family, double number);
    void resetValues();
    std::uint32_t blockCount(unsigned mask) const;

    std::string fileName_;
    int kind_ = kPlain;
    int mode_ = 0;
    int skillIdx_ = 0;
    MonsterInfomation* monster_ = nullptr;
    eng::Node* hiddenNode_ = nullptr;
    float effectScale_ = 1.0f;
    eng::Point effectPos_;
    bool ignoreAnchor_ = true;
    std::array<std::vector<std::pair<eng::Ref*, PropertyFunction>>, 2> functions_;
    std::array<int, 2> targetBits_{};
    std::array<unsigned, 2> flags_{};
    Values values_;
    std::array<Modifier, 2> modifiers_{};
    SecureInt duration_ = 0;
    float damageReduceRate_ = 1.0f;
    float explosionTimeRate_ = 0.0f;
    float puzzleTimeBonus_ = 0.0f;
    int healOverTime_ = 0;
    int blockChangeTarget_ = 0;
    float blockChangeShare_ = 1.0f;
    kvBattleCard* owner_ = nullptr; // the caster; the party owns it
};
