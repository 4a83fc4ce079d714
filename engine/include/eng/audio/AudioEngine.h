#pragma once

#include "eng/audio/AudioBackend.h"

#include <string>

namespace eng {

class RecordingAudioBackend;

// An audio player: background music and effects. Any number of players may exist; they share one
// backend and one sequence of sound ids. Ids start at 2 and are never 0 or 1 (callers use those as
// "off" and "dropped"). A missing file is not an error: it is logged as missing and still gets an id.
// Call only from the game thread.
class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine(); // allowed while its effects play; they stop with it
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The process-wide player.
    static AudioEngine* getInstance();
    static void destroyInstance();

    // The backend every player reports to; null restores the built-in recorder. Not owned.
    static void setBackend(AudioBackend* backend);
    static RecordingAudioBackend& recorder();

    void preloadEffect(const std::string& path);
    unsigned int playEffect(const std::string& path, bool loop = false);
    // Any player may stop any effect by id; an unknown id does nothing.
    void stopEffect(unsigned int soundId);
    // These act on the effects this player started.
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume); // clamped to 0..1
    float getEffectsVolume() const { return effectsVolume_; }

    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Playing from play until stop; false while paused.
    bool isBackgroundMusicPlaying() const { return music_ == Music::Playing; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Stops everything this player started.
    void end();

    int playerNumber() const { return number_; }
    // Effects of this player not stopped yet (nothing ends on its own in this build).
    int activeEffectCount() const;
    static bool isEffectActive(unsigned int soundId);
    static bool isEffectPaused(unsigned int soundId);

private:
    enum class Music { Stopped, Playing, Paused };
    void emit(AudioOp op, const std::string& path = {}, bool loop = false, unsigned int id = 0,
              bool missing = false, float volume = 0.0f) const;
    void forgetMyEffects();

    int number_;
    Music music_ = Music::Stopped;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

} // namespace eng
