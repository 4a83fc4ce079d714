/*
 * Turns audio operations into fixed names, with the music operations named after background music.
 * The names are string literals, so callers may keep the pointers and must not free them.
 */
#include "eng/audio/AudioBackend.h"

namespace eng {

AudioBackend::~AudioBackend() = default;

const char* audioOpName(AudioOp op) {
    switch (op) {
    case AudioOp::PreloadEffect:
        return "preloadEffect";
    case AudioOp::PlayEffect:
        return "playEffect";
    case AudioOp::StopEffect:
        return "stopEffect";
    case AudioOp::PauseAllEffects:
        return "pauseAllEffects";
    case AudioOp::ResumeAllEffects:
        return "resumeAllEffects";
    case AudioOp::StopAllEffects:
        return "stopAllEffects";
    case AudioOp::SetEffectsVolume:
        return "setEffectsVolume";
    case AudioOp::PlayMusic:
        return "playBackgroundMusic";
    case AudioOp::StopMusic:
        return "stopBackgroundMusic";
    case AudioOp::PauseMusic:
        return "pauseBackgroundMusic";
    case AudioOp::ResumeMusic:
        return "resumeBackgroundMusic";
    case AudioOp::SetMusicVolume:
        return "setBackgroundMusicVolume";
    case AudioOp::End:
        return "end";
    }
    // Reached by a value that matches no case. The switch has no default, so compilers that warn
    // about unhandled enumerators can point out a new operation without a name.
    return "?";
}

} // namespace eng
