#pragma once

#include "data/SecureType.h"
#include "eng/base/Ref.h"

#include <cstdint>

class ResumeBytes;

// A timed party buff left by an active skill. The kind is its effect bit; the kind word is written
// ahead of each record by the resume writer, not by SaveData.
class BUFF_SKILL_DATA : public eng::Ref {
public:
    static constexpr int kReduceDamage = 128;
    static constexpr int kReduceExplosionTime = 2048;
    static constexpr int kIncreasePuzzleTime = 4096;
    static constexpr int kHeal = 8192;
    static constexpr int kAttackUp = 32768;

    ~BUFF_SKILL_DATA() override = default;

    // The skill id and turns pairs, then the kind's own fields.
    virtual bool SaveData(ResumeBytes& out) const;
    virtual bool LoadData(ResumeBytes& in);

    int getKind() const { return kind_; }
    int getSkillId() const { return skillId_.get(); }
    void setSkillId(int id) { skillId_ = id; }
    int getTurns() const { return turns_.get(); }
    void setTurns(int turns) { turns_ = turns; }

    // A masked float is a pair holding the float's bits.
    static SecureInt floatPair(float v);
    static float pairFloat(const SecureInt& v);

protected:
    explicit BUFF_SKILL_DATA(int kind) : kind_(kind) {}

private:
    SecureInt skillId_ = 0;
    SecureInt turns_ = 1;
    int kind_ = 0;
};
