#pragma once

#include "units/BUFF_SKILL_DATA.h"

// More puzzle time; the battle layer recomputes it when the buff goes.
class BUFF_INCREASE_PUZZLE_TIME : public BUFF_SKILL_DATA {
public:
    BUFF_INCREASE_PUZZLE_TIME() : BUFF_SKILL_DATA(kIncreasePuzzleTime) {}
    ~BUFF_INCREASE_PUZZLE_TIME() override;

    bool SaveData(ResumeBytes& out) const override;
    bool LoadData(ResumeBytes& in) override;

    float getSeconds() const { return pairFloat(seconds_); }
    void setSeconds(float v) { seconds_ = floatPair(v); }

private:
    SecureInt seconds_ = 0;
};
