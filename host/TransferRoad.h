#pragma once

class HostInput;

// The extras and option screens of a signed-in player, the export of the account, the age check
// of a Voz purchase, and the import on the title of a second device that moves the account over.
// What the player sees and hears is printed on the virtual clock; no password, transfer id,
// token, uuid, source id or birth date is printed.
class TransferRoad {
public:
    explicit TransferRoad(HostInput& input) : input_(input) {}
    // False when a step did not reach what it should.
    bool play();
    // The two halves of play: the extras and option screens, then (on the option screen) the
    // export, the age check and the import.
    bool playOptions();
    bool playTransfer();

private:
    bool extrasAndOptions();
    bool exportAccount();
    bool ageCheck();
    bool importOnTitle();

    HostInput& input_;
};
