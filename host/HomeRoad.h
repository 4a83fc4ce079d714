#pragma once

class HostInput;

// A returning player's arrival home after the title's login: the summary labels, the hero figure,
// the notice line moving, the chain of popups answered one by one (banners, today's notice, friend
// points, the attendance card, new mail to the mail tab), then a menu-bar press to the card menu
// and its home button back home, where the chain ends in the mailbox read. Printed on the virtual
// clock.
class HomeRoad {
public:
    explicit HomeRoad(HostInput& input) : input_(input) {}
    // False when the home screen or a step of the chain did not show.
    bool play();

private:
    HostInput& input_;
};
