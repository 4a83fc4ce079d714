#pragma once

#include "battle/BATTLE_RESULT_INFO.h"

// The end-of-battle report and the answer it got, kept for the process.
class kvBattleResult {
public:
    static kvBattleResult* Instance();

    // Sends the report with every wave's logged values and reads the answer. Only an accepted
    // report (server result 1, an answer of the expected form) deletes the resume files and the
    // continue count; transfer failures and unreadable answers throw kvException 33 / 32.
    bool update();
    void Init();
    // With force, or while no report was accepted, reports again first.
    void getInfo(BATTLE_RESULT_INFO& out, bool force);
    bool isValid() const { return valid_; }
    const BATTLE_RESULT_INFO& info() const { return info_; }
    // Back to the zeroed record (for tests).
    void reset();

private:
    kvBattleResult() = default;

    bool valid_ = false;
    BATTLE_RESULT_INFO info_;
};
