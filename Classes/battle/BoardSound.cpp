/*
 * Maps each board effect to its wave file and plays it through the engine's shared audio object.
 * The id that play returns is the one stop takes, so a caller that may cut a sound short has to
 * keep it.
 */
#include "battle/BoardSound.h"

#include "eng/audio/AudioEngine.h"

const char* BoardSound::file(Effect effect) {
    switch (effect) {
    case MatchBlock:
        return "SE_MATCH_BLOCK.wav";
    case SpinBrick:
        return "SE_SPIN_BRICK.wav";
    case SelectBlock:
        return "SE_SELECT_BLOCK.wav";
    case BlockCharge:
        return "SE_BLOCK_CHARGE.wav";
    case ChainInvoke:
        return "SE_CHAIN_INVOKE.wav";
    case BlockRefresh:
        return "SE_BLOCK_REFRESH.wav";
    case Ok:
        return "SE_OK.wav";
    case MatchMake:
        return "SE_MATCH_MAKE.wav";
    }
    return "";
}

unsigned int BoardSound::play(Effect effect) {
    return eng::AudioEngine::getInstance()->playEffect(file(effect));
}

void BoardSound::stop(unsigned int soundId) {
    eng::AudioEngine::getInstance()->stopEffect(soundId);
}
