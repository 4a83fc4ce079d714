/*
 * Keeps the books on sound effects and music and reports each request as an event to a backend,
 * without playing anything itself. All engines share one backend, one id counter and one table of
 * effects, where each effect remembers the engine that started it. Bulk operations touch only the
 * effects of their own engine, while volumes and the music state belong to each engine.
 */
#include "eng/audio/AudioEngine.h"

#include "eng/audio/RecordingAudioBackend.h"
#include "eng/storage/FileUtils.h"
#include "eng/time/Clock.h"

#include <algorithm>
#include <map>
#include <memory>

namespace eng {

namespace {

struct Effect {
    const AudioEngine* owner;
    bool paused;
};

struct Shared {
    RecordingAudioBackend recorder;
    AudioBackend* backend = nullptr;
    std::map<unsigned int, Effect> effects;
    unsigned int nextId = 2;
    int players = 0;
    // Declared last and therefore destroyed first, while the effects table that its destructor
    // walks still exists.
    std::unique_ptr<AudioEngine> instance;
};

Shared& shared() {
    static Shared s;
    return s;
}

AudioBackend& backend() {
    // The built-in recorder takes the events until setBackend names another backend, and again
    // after setBackend(nullptr). The backend is not owned, so it must outlive its use here.
    Shared& s = shared();
    return s.backend ? *s.backend : s.recorder;
}

unsigned int nextSoundId() {
    Shared& s = shared();
    const unsigned int id = s.nextId++;
    if (s.nextId < 2) // wrapped: 0 and 1 are never handed out
        s.nextId = 2;
    return id;
}

bool fileMissing(const std::string& path) {
    return !FileUtils::getInstance()->isFileExist(path);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

// The count only rises, so an engine made after destroyInstance gets a new number and its events
// can be told apart.
AudioEngine::AudioEngine() : number_(++shared().players) {}

AudioEngine::~AudioEngine() {
    forgetMyEffects();
}

AudioEngine* AudioEngine::getInstance() {
    auto& p = shared().instance;
    // Created on first use. After destroyInstance the next call builds a fresh engine, and
    // pointers from before are dead.
    if (!p)
        p = std::make_unique<AudioEngine>();
    return p.get();
}

void AudioEngine::destroyInstance() {
    shared().instance.reset();
}

void AudioEngine::setBackend(AudioBackend* b) {
    shared().backend = b;
}

RecordingAudioBackend& AudioEngine::recorder() {
    return shared().recorder;
}

void AudioEngine::emit(AudioOp op, const std::string& path, bool loop, unsigned int id, bool missing,
                       float volume) const {
    AudioEvent e;
    // Each event carries the time and the engine's number, so a shared backend can order events
    // and tell the engines apart.
    e.timeNanos = Clock::elapsedNanos();
    e.player = number_;
    e.op = op;
    e.path = path;
    e.loop = loop;
    e.id = id;
    e.missing = missing;
    e.volume = volume;
    backend().record(e);
}

void AudioEngine::forgetMyEffects() {
    auto& effects = shared().effects;
    for (auto it = effects.begin(); it != effects.end();)
        it = it->second.owner == this ? effects.erase(it) : std::next(it);
}

int AudioEngine::activeEffectCount() const {
    const auto& effects = shared().effects;
    return static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                          [this](const auto& e) { return e.second.owner == this; }));
}

bool AudioEngine::isEffectActive(unsigned int soundId) {
    // Answers for the effects of every engine, since ids are unique across them.
    return shared().effects.count(soundId) != 0;
}

bool AudioEngine::isEffectPaused(unsigned int soundId) {
    auto it = shared().effects.find(soundId);
    return it != shared().effects.end() && it->second.paused;
}

void AudioEngine::preloadEffect(const std::string& path) {
    emit(AudioOp::PreloadEffect, path, false, 0, fileMissing(path));
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop) {
    const unsigned int id = nextSoundId();
    // The effect is listed even when the file is missing; only the event tells. It stays listed
    // until it is stopped or its engine ends or is destroyed.
    shared().effects[id] = Effect{this, false};
    emit(AudioOp::PlayEffect, path, loop, id, fileMissing(path));
    return id;
}

void AudioEngine::stopEffect(unsigned int soundId) {
    // The event goes out even for an unknown id, and an id from another engine is stopped too.
    emit(AudioOp::StopEffect, {}, false, soundId);
    shared().effects.erase(soundId);
}

void AudioEngine::pauseAllEffects() {
    emit(AudioOp::PauseAllEffects);
    // Marks the effects listed now; one played later starts unpaused.
    for (auto& [id, e] : shared().effects)
        if (e.owner == this)
            e.paused = true;
}

void AudioEngine::resumeAllEffects() {
    emit(AudioOp::ResumeAllEffects);
    for (auto& [id, e] : shared().effects)
        if (e.owner == this)
            e.paused = false;
}

void AudioEngine::stopAllEffects() {
    emit(AudioOp::StopAllEffects);
    forgetMyEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    // The clamped value is both stored and reported, so a request for 1.5 appears as 1.
    effectsVolume_ = clamp01(volume);
    emit(AudioOp::SetEffectsVolume, {}, false, 0, false, effectsVolume_);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    music_ = Music::Playing;
    emit(AudioOp::PlayMusic, path, loop, 0, fileMissing(path));
}

void AudioEngine::stopBackgroundMusic(bool /*releaseData*/) {
    music_ = Music::Stopped;
    emit(AudioOp::StopMusic);
}

void AudioEngine::pauseBackgroundMusic() {
    // Only playing music becomes paused, so a later resume cannot revive stopped music; the event
    // is sent in either case.
    if (music_ == Music::Playing)
        music_ = Music::Paused;
    emit(AudioOp::PauseMusic);
}

void AudioEngine::resumeBackgroundMusic() {
    if (music_ == Music::Paused)
        music_ = Music::Playing;
    emit(AudioOp::ResumeMusic);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    emit(AudioOp::SetMusicVolume, {}, false, 0, false, musicVolume_);
}

void AudioEngine::end() {
    // Music and effects are cleared but the volumes stay, and the engine can be used again
    // afterwards.
    music_ = Music::Stopped;
    forgetMyEffects();
    emit(AudioOp::End);
}

} // namespace eng
