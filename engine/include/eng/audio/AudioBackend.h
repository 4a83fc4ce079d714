#pragma once

#include <cstdint>
#include <string>

namespace eng {

enum class AudioOp {
    PreloadEffect,
    PlayEffect,
    StopEffect,
    PauseAllEffects,
    ResumeAllEffects,
    StopAllEffects,
    SetEffectsVolume,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    SetMusicVolume,
    End,
};

const char* audioOpName(AudioOp op);

// One call on an audio player, as it reached the device.
struct AudioEvent {
    std::int64_t timeNanos = 0; // the clock's elapsed time at the call
    int player = 0;             // which player instance (numbered from 1 in creation order)
    AudioOp op = AudioOp::End;
    std::string path; // as the caller gave it
    bool loop = false;
    unsigned int id = 0;  // the effect's sound id, where there is one
    bool missing = false; // the file was not found (it still "plays")
    float volume = 0.0f;  // for the volume calls
};

// Where audio players send their calls. This build decodes nothing: a backend only records.
class AudioBackend {
public:
    virtual ~AudioBackend();
    virtual void record(const AudioEvent& event) = 0;
};

} // namespace eng
