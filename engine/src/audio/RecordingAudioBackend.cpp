/*
 * Stores audio events in the order received and folds the music ones into a stopped, playing or
 * paused state. The query methods scan the list from a start index, so a caller can remember a
 * position and later ask only about what followed it. Describing an event turns it into one line
 * of text and reads no recorded state.
 */
#include "eng/audio/RecordingAudioBackend.h"

#include <cstdio>

namespace eng {

void RecordingAudioBackend::record(const AudioEvent& event) {
    events_.push_back(event);
    switch (event.op) {
    case AudioOp::PlayMusic:
        music_ = MusicState::Playing;
        musicPath_ = event.path;
        break;
    case AudioOp::StopMusic:
    case AudioOp::End:
        music_ = MusicState::Stopped;
        break;
    // Pause counts only while playing and resume only while paused, so a resume after a stop
    // leaves the music stopped. The event itself is recorded either way.
    case AudioOp::PauseMusic:
        if (music_ == MusicState::Playing)
            music_ = MusicState::Paused;
        break;
    case AudioOp::ResumeMusic:
        if (music_ == MusicState::Paused)
            music_ = MusicState::Playing;
        break;
    default:
        break;
    }
}

void RecordingAudioBackend::clear() {
    events_.clear();
    music_ = MusicState::Stopped;
    musicPath_.clear();
}

// Paths come back in play order, duplicates included; a start index at or past the end gives an
// empty list.
std::vector<std::string> RecordingAudioBackend::effectsPlayed(size_t since) const {
    std::vector<std::string> out;
    for (size_t i = since; i < events_.size(); ++i)
        if (events_[i].op == AudioOp::PlayEffect)
            out.push_back(events_[i].path);
    return out;
}

int RecordingAudioBackend::countPlayed(const std::string& path, size_t since) const {
    int n = 0;
    for (size_t i = since; i < events_.size(); ++i)
        if (events_[i].op == AudioOp::PlayEffect && events_[i].path == path)
            ++n;
    return n;
}

// An effect at 1500000000 ns on player 2 with path a.wav and id 7 gives "1.500 p2", the op name,
// then "a.wav once id=7". Only the head has a size limit; the path is appended outside that buffer
// and is not cut.
std::string RecordingAudioBackend::describe(const AudioEvent& e) {
    char head[96];
    std::snprintf(head, sizeof head, "%.3f p%d %s", static_cast<double>(e.timeNanos) / 1e9, e.player,
                  audioOpName(e.op));
    std::string line = head;
    if (!e.path.empty())
        line += " " + e.path;
    if (e.op == AudioOp::PlayEffect || e.op == AudioOp::PlayMusic)
        line += e.loop ? " loop" : " once";
    if (e.id != 0)
        line += " id=" + std::to_string(e.id);
    if (e.missing)
        line += " missing";
    if (e.op == AudioOp::SetEffectsVolume || e.op == AudioOp::SetMusicVolume) {
        char vol[32];
        std::snprintf(vol, sizeof vol, " %.2f", static_cast<double>(e.volume));
        line += vol;
    }
    return line;
}

} // namespace eng
