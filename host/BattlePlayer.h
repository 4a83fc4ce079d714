#pragma once

#include "eng/base/Geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class MenuItem;
}
class MonsterInfomation;
class kvBattleLayer;
class kvBattleShopPopupLayer;
class kvCommonPopupLayer;

// Plays the running battle scene as a player would: in the skill turn, once the wave stands and the
// board is open, it taps the first card whose skill is ready, reads the use-skill popup and uses the
// skill when it may, then makes the first-run policy's swap (or the next drag of a script); it
// answers the continue question as told; and it prints on the virtual clock what the player sees,
// turn by turn.
class BattlePlayer {
public:
    struct Hands {
        std::function<void()> frame;                                    // one frame
        std::function<void(const eng::Point&, const eng::Point&)> drag; // a drag in design points
        std::function<void(const eng::Point&)> tap;                     // a tap in design points
    };
    // A scripted drag: at or after this virtual second of the battle, from one cell to its neighbour.
    struct Drag {
        double at = 0;
        int column = 0, row = 0, toColumn = 0, toRow = 0;
    };
    enum class Outcome { Cleared, GameOver, Stuck, Left };
    struct Summary {
        Outcome outcome = Outcome::Stuck;
        int waves = 0;       // waves cleared
        int turns = 0;       // swaps made
        int continues = 0;   // continues paid
        int shopVisits = 0;  // battle shops opened from the continue question
        double seconds = 0;  // virtual seconds played
        int sceneAfter = -1; // the scene the battle handed over to
    };

    BattlePlayer(Hands hands, std::function<void(const std::string&)> trace);
    ~BattlePlayer();
    BattlePlayer(BattlePlayer&&) = default;

    // Continue answers, in order, when the party falls (true: continue); none left: give up.
    void setContinueAnswers(std::vector<bool> answers) { continueAnswers_ = std::move(answers); }
    // The answer to the question for more Voz that a continue paid with too little asks (true: to the
    // battle shop); without one the question is left to the caller.
    void setVozCheckAnswer(bool toShop) { vozAnswer_ = toShop; }
    // What the player does in the battle shop that answer opens (buys and hands back); without it
    // the shop is closed by its close button.
    void setShopHand(std::function<void(kvBattleShopPopupLayer*)> hand) { shopHand_ = std::move(hand); }
    // A script of drags instead of the first-run policy.
    void setScript(std::vector<Drag> drags) { script_ = std::move(drags); }
    // Stops as soon as the machine enters this state (for example 8, the first wave cleared).
    void setStopState(int state) { stopState_ = state; }
    // Stops at the first frame after which the test holds (for example: a wave's record written).
    void setStopWhen(std::function<bool()> done) { stopWhen_ = std::move(done); }
    // A resumed battle counts on from what was done before it was interrupted.
    void countFrom(int turns, int wavesCleared) {
        turn_ = turns;
        summary_.turns = turns;
        summary_.waves = wavesCleared;
    }
    // Plays until the battle scene is left or maxSeconds of virtual time have passed.
    Summary play(double maxSeconds);
    static const char* outcomeName(Outcome outcome);

    // The battle layer of the running battle scene; null outside a battle.
    static kvBattleLayer* runningBattle();
    // The battle as it stands: wave, the board's kinds, the monsters' HP and counters, party HP, gold.
    static std::string stateLine(const kvBattleLayer* battle);
    // Fixed seeds of the board's generators, so that a battle replays.
    static void seedBoard(long dealSeed, unsigned puzzleSeed, unsigned blockSeed);
    // A script of drags from a file, one a line: virtual seconds, then the cell and its neighbour
    // (column row toColumn toRow); '#' starts a comment line. False when the file is missing or a
    // line is not a drag.
    static bool readDrags(const std::string& path, std::vector<Drag>& out);

private:
    void frame();
    void observe();
    void onState(int state);
    bool trySwap();
    // True while a skill use of this turn is under way (the swap waits).
    bool trySkill();
    void showLeaderSkills();
    void reportSkillEffect();
    void answerPopups();
    // After a paid continue was accepted: the question for more Voz, then the battle shop.
    void answerVozCheck(kvCommonPopupLayer* popup);
    static bool tappable(const eng::MenuItem* button);
    std::string monsterName(const MonsterInfomation* m) const;
    void showWave();
    void dropWave();

    Hands hands_;
    std::function<void(const std::string&)> trace_;
    std::vector<bool> continueAnswers_;
    std::vector<Drag> script_;
    std::size_t nextDrag_ = 0;
    kvBattleLayer* battle_ = nullptr;
    std::size_t statesSeen_ = 0;
    long long frames_ = 0;
    int turn_ = 0;
    bool swapped_ = false;
    bool waveShown_ = false;
    unsigned long partyHp_ = 0;
    std::vector<const MonsterInfomation*> fallen_;
    std::vector<const MonsterInfomation*> wave_;
    Summary summary_;
    bool popupAnswered_ = false;
    bool continueAccepted_ = false; // yes on the paid continue of this question
    std::optional<bool> vozAnswer_;
    bool vozAsked_ = false;
    bool shopDone_ = false;
    bool backFromShop_ = false;
    std::function<void(kvBattleShopPopupLayer*)> shopHand_;
    int stopState_ = -1;
    std::function<bool()> stopWhen_;
    const MonsterInfomation* volleyTarget_ = nullptr;
    std::vector<std::string> volleyCards_, volleyDamages_;
    bool stopped_ = false;
    // The skill use of the current skill turn.
    bool skillDone_ = false;
    const void* skillCard_ = nullptr;
    long long skillTapFrame_ = 0;
    bool skillReportPending_ = false;
    std::string skillName_;
    std::vector<int> blockedSkills_; // found blocked in this wave
    std::vector<unsigned long> monsterHp_;
    std::vector<std::size_t> monsterDebuffs_;
    std::size_t buffCount_ = 0;
    std::vector<int> blockCounts_;
};
