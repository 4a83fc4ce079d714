#pragma once

#include "eng/audio/AudioBackend.h"

#include <vector>

namespace eng {

// Keeps every audio call in order, so that tests and the host trace can tell what was heard.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class MusicState { Stopped, Playing, Paused };

    void record(const AudioEvent& event) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void clear();
    // A position in the log; the queries below can start there.
    size_t mark() const { return events_.size(); }

    // Paths of the effects played since the mark, in order.
    std::vector<std::string> effectsPlayed(size_t since = 0) const;
    int countPlayed(const std::string& path, size_t since = 0) const;
    // The music as the last music call left it (over all players).
    MusicState musicState() const { return music_; }
    const std::string& musicPath() const { return musicPath_; }

    // One readable line per event: "<seconds> p<player> <op> <path> ...".
    static std::string describe(const AudioEvent& event);

private:
    std::vector<AudioEvent> events_;
    MusicState music_ = MusicState::Stopped;
    std::string musicPath_;
};

} // namespace eng
