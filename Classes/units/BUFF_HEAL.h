#pragma once

#include "units/BUFF_SKILL_DATA.h"

// A heal of the party at every leader-skill turn.
class BUFF_HEAL : public BUFF_SKILL_DATA {
public:
    BUFF_HEAL() : BUFF_SKILL_DATA(kHeal) {}

    bool SaveData(ResumeBytes& out) const override;
    bool LoadData(ResumeBytes& in) override;

    int getAmount() const { return amount_.get(); }
    void setAmount(int v) { amount_ = v; }

private:
    SecureInt amount_ = 0;
};
