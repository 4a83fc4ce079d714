/*
 * Plays one music track and many overlapping sound effects, each under its own saved switch. Music
 * goes through the shared audio engine, with the current and last requested paths remembered. Each
 * effect gets an engine of its own in players_, a queue that drops its oldest entry when full and
 * also serves to detect repeats. The instance is created on first use, which preloads the effects
 * and reads the switches.
 */
#include "framework/kvSoundMgr.h"

#include "framework/TextUtil.h"

#include "eng/audio/AudioEngine.h"
#include "eng/base/Reset.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

namespace {

// Indexed by effect id, so the order must follow the enum. A missing row would leave a null
// pointer that preAllPlaySE turns into a string. SE_ATTACK_FIRING.wav is listed twice, so its two
// ids count as the same sound in the repeat check.
const char* const kEffectFiles[SE_COUNT] = {
    "SE_ATTACK_FIRING.wav",
    "SE_ATTACK_GUN.wav",
    "SE_AIM_TARGET.wav",
    "SE_ATTECK_CLOSE.wav",
    "SE_ATTECK_OPEN.wav",
    "SE_CARD_COME.wav",
    "SE_CARD_SLIDE.wav",
    "SE_CHAIN_BURST.wav",
    "SE_GAUGE_LOOP.wav",
    "SE_MATCH_BLOCK.wav",
    "SE_MONSTER_ATTACK.wav",
    "SE_MONSTER_COME.wav",
    "SE_BOSS_STAGE.wav",
    "SE_CHANGE_CARD.wav",
    "SE_MONSTER_IDLE.wav",
    "SE_MONSTER_APEAR.wav",
    "SE_MOVE.wav",
    "SE_SPIN_BRICK.wav",
    "SE_BUILD_UP_CARD.wav",
    "SE_CLEAR_BANNER.wav",
    "SE_ATTACK_BANNER.wav",
    "SE_TURN_START.wav",
    "SE_CHARACTER_SELECT.wav",
    "SE_CHARACTER_HIT.wav",
    "SE_DROP_BLOCK.wav",
    "SE_RETURN_BLOCK.wav",
    "SE_SELECT_BLOCK.wav",
    "SE_P_SOUND.wav",
    "SE_BLOCK_CHARGE.wav",
    "SE_CHAIN_INVOKE.wav",
    "SE_START.wav",
    "SE_TITLE1_LOGO.wav",
    "SE_TITLE2_LOGO.wav",
    "SE_ATTACK_DARK_CHAIN_BURST.wav",
    "SE_ATTACK_FIRING_CHAIN_BURST.wav",
    "SE_ATTACK_LIGHTNING_CHAIN_BURST.wav",
    "SE_ATTACK_WATER_CHAIN_BURST.wav",
    "SE_ATTACK_WOOD_CHAIN_BURST.wav",
    "SE_ATTACK_DARK.wav",
    "SE_ATTACK_FIRING.wav",
    "SE_ATTACK_LIGHTNING.wav",
    "SE_ATTACK_WATER.wav",
    "SE_ATTACK_WOOD.wav",
    "SE_ACTIVE_SKILL_IDLE.wav",
    "SE_AIM_MANUAL.wav",
    "SE_BLOCK_REFRESH.wav",
    "SE_SKILL_EXPLODES.wav",
    "SE_OK.wav",
    "SE_BACK.wav",
    "SE_BUZZ.wav",
    "SE_WALK.wav",
    "SE_CARD_SLIDE_20_02.wav",
    "SE_DRAGON_ROAR.wav",
    "SE_FIRING.wav",
    "SE_TURN_END.wav",
    "SE_DRAGON_DIR.wav",
    "SE_BOSS_DIR.wav",
    "SE_DAZO_SUMMON2.wav",
    "SE_CUT_BUTTON.wav",
    "SE_MATCH_MAKE.wav",
};

// Keys of the saved switches; renaming one would lose the player's stored choice and bring back
// the default of on.
const char* const kMusicKey = "BgSound";
const char* const kEffectsKey = "EfSound";

kvSoundMgr* g_instance = nullptr;

// Seconds as a double: 2,500,000,000 ns gives 2.5.
double now() {
    return static_cast<double>(eng::Clock::elapsedNanos()) / 1e9;
}

} // namespace

kvSoundMgr* kvSoundMgr::instance() {
    if (!g_instance) {
        g_instance = new kvSoundMgr();
        // An engine reset (a fresh process, as the tests make one) drops the players and rereads
        // the switches on next use.
        eng::addResetHook([] {
            delete g_instance;
            g_instance = nullptr;
        });
        g_instance->initSoundMgr();
    }
    return g_instance;
}

const char* kvSoundMgr::fileNameOf(int id) {
    if (id < 0 || id >= SE_COUNT)
        return nullptr;
    return kEffectFiles[id];
}

// The folder name is put back to lower case after the conversion, in line with the prefix used for
// preloading. Spellings that end up equal count as one sound in the repeat check.
std::string kvSoundMgr::normalisePath(const std::string& path) {
    std::string out = path;
    convertToFileCase(out);
    replaceAll(out, "SOUNDS/", "sounds/");
    return out;
}

void kvSoundMgr::initSoundMgr() {
    preAllPlaySE();
    players_.clear();
    eng::Settings* settings = eng::Settings::getInstance();
    musicOn_ = settings->getBoolForKey(kMusicKey, true);
    effectsOn_ = settings->getBoolForKey(kEffectsKey, true);
}

void kvSoundMgr::preAllPlaySE() {
    for (int id = 0; id < SE_COUNT; ++id)
        eng::AudioEngine::getInstance()->preloadEffect(std::string("sounds/") + kEffectFiles[id]);
}

void kvSoundMgr::playBGM(const std::string& path, bool loop) {
    // Recorded before the switch is tested, so a track requested while music is off can start when
    // it is turned on.
    lastMusicRequest_ = path;
    if (!musicOn_ || path == currentMusic_)
        return;
    currentMusic_ = path;
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->stopBackgroundMusic(false);
    audio->playBackgroundMusic(path, loop);
}

void kvSoundMgr::pauseBGM() {
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    if (musicOn_ && audio->isBackgroundMusicPlaying())
        audio->pauseBackgroundMusic();
}

void kvSoundMgr::resumeBGM() {
    if (musicOn_)
        eng::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void kvSoundMgr::stopBGM() {
    eng::AudioEngine::getInstance()->stopBackgroundMusic(false);
    // Without this, playBGM would take the same path for the track still playing and refuse to
    // start it. The last request is kept, so switching music on can bring the track back.
    currentMusic_.clear();
}

// Returns 1 when effects are off and 0 for an id outside the table, so a nonzero result does not
// prove that a sound was started.
unsigned int kvSoundMgr::playSE(int id, bool /*loop*/) {
    if (!effectsOn_)
        return 1;
    const char* file = fileNameOf(id);
    if (!file)
        return 0;
    return playSE(std::string("sounds/") + file, false);
}

unsigned int kvSoundMgr::playSE(const std::string& rawPath, bool /*loop*/) {
    if (!effectsOn_)
        return 1;
    // Repeats are told apart by path, so two different files outside the table both play.
    std::string path = normalisePath(rawPath);
    double t = now();
    // A start later than now is from before a clock reset (a new virtual clock), not a repeat.
    for (const Player& p : players_)
        if (p.path == path && t >= p.startedAt && t - p.startedAt < kRepeatWindow)
            return 0;
    // Reached only for a sound that will play, so refused repeats neither use up a place nor
    // extend the repeat window. For starts at 10.00 and 10.02, the difference compared is 0.02 s.
    Player player{std::make_unique<eng::AudioEngine>(), t, path};
    player.engine->setBackgroundMusicVolume(1.0f);
    player.engine->setEffectsVolume(1.0f);
    // Removing the oldest entry destroys its engine. Entries are not removed when their sound
    // ends, so the oldest may have finished long ago.
    if (players_.size() >= kMaxPlayers)
        players_.pop_front();
    players_.push_back(std::move(player));
    return players_.back().engine->playEffect(path, false);
}

void kvSoundMgr::pauseAllSE() {
    if (!effectsOn_)
        return;
    for (Player& p : players_)
        p.engine->pauseAllEffects();
}

void kvSoundMgr::resumeAllSE() {
    if (!effectsOn_)
        return;
    for (Player& p : players_)
        p.engine->resumeAllEffects();
}

// Does nothing once effects are off, so a caller that wants silence must call it before
// SetEfSoundOpt(false).
void kvSoundMgr::stopAllSE() {
    if (!effectsOn_)
        return;
    // Emptying the queue also forgets the start times, so the same effect can play again at once.
    while (!players_.empty()) {
        players_.front().engine->stopAllEffects();
        players_.pop_front();
    }
}

// Saves only a real change, but a call with true replays the last request even if music was
// already on. Switching off does not itself stop the track.
void kvSoundMgr::SetBgSoundOpt(bool on) {
    if (on != musicOn_) {
        musicOn_ = on;
        eng::Settings* settings = eng::Settings::getInstance();
        settings->setBoolForKey(kMusicKey, on);
        settings->flush();
    }
    if (on) {
        std::string last;
        // The swap empties the member, and playBGM records the path again. The track restarts
        // looped, whatever loop value it was first requested with, unless it is still the current
        // one.
        last.swap(lastMusicRequest_);
        if (!last.empty())
            playBGM(last, true);
    }
}

// An unchanged value returns early and avoids a write to the settings.
void kvSoundMgr::SetEfSoundOpt(bool on) {
    if (on == effectsOn_)
        return;
    effectsOn_ = on;
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setBoolForKey(kEffectsKey, on);
    settings->flush();
}
