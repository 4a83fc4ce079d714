#pragma once

class HostInput;
class kvMailBtn;

// The friend screen's mail tab, the mail detail popup with its gifts, the invite reward popup and
// the postcard popups, played against the stand-in game server after the friends road; what the
// player sees goes to the trace.
class MailRoad {
public:
    explicit MailRoad(HostInput& input) : input_(input) {}
    // False when a screen did not open.
    bool play();

private:
    bool mailTab();
    void receive(int messageId);
    void cardGift();
    void eventSummon();
    void requests();
    void inviteRewards();
    void postcards();
    void tapYes();
    void tap(const void* item);
    HostInput& input_;
};
