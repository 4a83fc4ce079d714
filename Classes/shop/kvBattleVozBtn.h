#pragma once

#include "shop/kvVozBtn.h"

// One row of the battle's Voz list: as the shop's row, with the battle's notes, no guest-login
// popup, and the list reload followed by the battle's complete delegate after a purchase.
class kvBattleVozBtn : public kvVozBtn {
public:
    kvBattleVozBtn() : kvVozBtn(-1) {}

protected:
    const char* firstNoteKey() const override { return "LAB_BATTLE_FIRST_NOTE"; }
    const char* vipNoteKey() const override { return "LAB_BATTLE_VIP_NOTE"; }
    bool showsGuestLogin() const override { return false; }
    void reloadList() override;
};
