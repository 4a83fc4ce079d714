#pragma once

// The player's push-notification switch; only stored.
class kvPushMgr {
public:
    static kvPushMgr* Instance();

    void Init();
    void SetPushOption(bool on);
    bool GetPushOption() const { return pushOn_; }

    void Reset() { pushOn_ = true; }

private:
    kvPushMgr() = default;
    bool pushOn_ = true;
};
