#pragma once

#include "../social/SocialEnv.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class kvResultLayer;
namespace eng {
class Node;
}

// An end-of-battle answer as the server sends it.
struct EndAnswer {
    struct Rune {
        int kind, card, level;
    };
    int gold = 100, rank = 5, exp = 1550, gained = 50, rankUp = 0, expMin = 1500, expMax = 2000;
    std::vector<Rune> runes;
    int firstClear = 0, firstClearReward = 0, friendPoint = 5;

    std::string json() const;
};

// The fixture account logged in against the stand-in server (cards and friends loaded), the
// end-of-battle report of the stage answered with the given answer, then scene 40.
class ResultEnv {
public:
    struct Options {
        int stage = 1101;
        bool firstClearFlag = false;
        std::string helper;       // "" none, "1002" the fixture friend, another id a stranger
        int tutorialProgress = 1; // the hero's first scenario value
        std::map<std::string, std::string> answers;
    };
    ResultEnv(const EndAnswer& end, const Options& options);
    ResultEnv(const EndAnswer& end) : ResultEnv(end, Options()) {}

    kvResultLayer* layer() const;
    eng::Node* member(const char* name) const;
    bool shown(const eng::Node* node) const;
    bool enabled(const eng::Node* node) const;
    std::string text(const char* member) const;
    void tap(const char* member);
    bool runUntil(const std::function<bool()>& done, double seconds) {
        return s.harness.runUntil(done, seconds);
    }
    // Closes the level-up and first-clear popups and presses OK until the helper panel or the next
    // scene; true when one of them came.
    bool playToTheOkButton();
    bool playPastOk();
    int scene() const;

    SocialEnv s;
};
