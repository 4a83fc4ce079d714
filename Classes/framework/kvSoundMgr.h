#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace eng {
class AudioEngine;
}

// Effect ids; the file of each is in the manager's table.
enum SE_TYPE {
    SE_ATTACK_FIRING = 0,
    SE_ATTACK_GUN = 1,
    SE_AIM_TARGET = 2,
    SE_ATTECK_CLOSE = 3,
    SE_ATTECK_OPEN = 4,
    SE_CARD_COME = 5,
    SE_CARD_SLIDE = 6,
    SE_CHAIN_BURST = 7,
    SE_GAUGE_LOOP = 8,
    SE_MATCH_BLOCK = 9,
    SE_MONSTER_ATTACK = 10,
    SE_MONSTER_COME = 11,
    SE_BOSS_STAGE = 12,
    SE_CHANGE_CARD = 13,
    SE_MONSTER_IDLE = 14,
    SE_MONSTER_APEAR = 15,
    SE_MOVE = 16,
    SE_SPIN_BRICK = 17,
    SE_BUILD_UP_CARD = 18,
    SE_CLEAR_BANNER = 19,
    SE_ATTACK_BANNER = 20,
    SE_TURN_START = 21,
    SE_CHARACTER_SELECT = 22,
    SE_CHARACTER_HIT = 23,
    SE_DROP_BLOCK = 24,
    SE_RETURN_BLOCK = 25,
    SE_SELECT_BLOCK = 26,
    SE_P_SOUND = 27,
    SE_BLOCK_CHARGE = 28,
    SE_CHAIN_INVOKE = 29,
    SE_START = 30,
    SE_TITLE1_LOGO = 31,
    SE_TITLE2_LOGO = 32,
    SE_ATTACK_DARK_CHAIN_BURST = 33,
    SE_ATTACK_FIRING_CHAIN_BURST = 34,
    SE_ATTACK_LIGHTNING_CHAIN_BURST = 35,
    SE_ATTACK_WATER_CHAIN_BURST = 36,
    SE_ATTACK_WOOD_CHAIN_BURST = 37,
    SE_ATTACK_DARK = 38,
    SE_ATTACK_FIRING_2 = 39,
    SE_ATTACK_LIGHTNING = 40,
    SE_ATTACK_WATER = 41,
    SE_ATTACK_WOOD = 42,
    SE_ACTIVE_SKILL_IDLE = 43,
    SE_AIM_MANUAL = 44,
    SE_BLOCK_REFRESH = 45,
    SE_SKILL_EXPLODES = 46,
    SE_OK = 47,
    SE_BACK = 48,
    SE_BUZZ = 49,
    SE_WALK = 50,
    SE_CARD_SLIDE_20_02 = 51,
    SE_DRAGON_ROAR = 52,
    SE_FIRING = 53,
    SE_TURN_END = 54,
    SE_DRAGON_DIR = 55,
    SE_BOSS_DIR = 56,
    SE_DAZO_SUMMON2 = 57,
    SE_CUT_BUTTON = 58,
    SE_MATCH_MAKE = 59,
    SE_COUNT = 60,
};

// Background music and sound effects under the player's two switches. Every effect plays on a
// fresh player of the audio engine; at most 14 players are held, the oldest destroyed first.
class kvSoundMgr {
public:
    static kvSoundMgr* instance();

    void initSoundMgr();
    void preAllPlaySE();

    void playBGM(const std::string& path, bool loop);
    void pauseBGM();
    void resumeBGM();
    void stopBGM();

    // 1 when effects are off, 0 when dropped as a repeat, otherwise the sound id of the play.
    unsigned int playSE(int id, bool loop);
    unsigned int playSE(const std::string& path, bool loop);
    void pauseAllSE();
    void resumeAllSE();
    void stopAllSE();

    void SetBgSoundOpt(bool on);
    void SetEfSoundOpt(bool on);
    bool GetBgSoundOpt() const { return musicOn_; }
    bool GetEfSoundOpt() const { return effectsOn_; }

    const std::string& getCurrentBGM() const { return currentMusic_; }
    const std::string& getLastBGMRequest() const { return lastMusicRequest_; }
    size_t getPlayerCount() const { return players_.size(); }

    static constexpr size_t kMaxPlayers = 14;
    static constexpr double kRepeatWindow = 0.013;
    static const char* fileNameOf(int id); // null outside the table
    static std::string normalisePath(const std::string& path);

private:
    kvSoundMgr() = default;

    struct Player {
        std::unique_ptr<eng::AudioEngine> engine;
        double startedAt;
        std::string path;
    };

    bool musicOn_ = true;
    bool effectsOn_ = true;
    std::string currentMusic_;
    std::string lastMusicRequest_;
    std::deque<Player> players_;
};
