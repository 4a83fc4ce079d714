/*
 * Sends each log message to the registered sinks, stamped with the engine clock. Without sinks a
 * message is dropped before the clock is read. Capture registers itself as a sink for its own
 * lifetime and collects the records.
 */
#include "eng/base/Log.h"

#include "eng/time/Clock.h"

#include <cstdio>
#include <utility>

namespace eng {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& sinks() {
    static std::vector<SinkEntry> s;
    return s;
}
// Ids go up and are not reused on removal, so a stale id does not remove a later sink.
int g_nextId = 1;
} // namespace

void Log::emit(const std::string& channel, const std::string& text) {
    if (sinks().empty())
        return;
    Record record{Clock::elapsedNanos(), channel, text};
    // Working from a copy also means a sink removed by an earlier one still gets this record, and
    // one added meanwhile waits for the next.
    const std::vector<SinkEntry> snapshot = sinks(); // a sink may remove itself
    for (const SinkEntry& entry : snapshot)
        entry.sink(record);
}

int Log::addSink(Sink sink) {
    const int id = g_nextId++;
    sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::removeSink(int id) {
    auto& s = sinks();
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it->id == id) {
            s.erase(it);
            return;
        }
    }
}

// A record at 1500000000 ns on channel scene with text hello becomes "[   1.500] scene: hello".
std::string Log::format(const Record& record) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8.3f] ", static_cast<double>(record.nanos) / 1e9);
    return stamp + record.channel + ": " + record.text;
}

// The sink captures this, so a Capture must stay at its address until its destructor unregisters
// it.
Log::Capture::Capture() : id_(Log::addSink([this](const Record& r) { records_.push_back(r); })) {}

Log::Capture::~Capture() {
    Log::removeSink(id_);
}

std::vector<std::string> Log::Capture::texts(const std::string& channel) const {
    std::vector<std::string> out;
    for (const Record& r : records_)
        if (r.channel == channel)
            out.push_back(r.text);
    return out;
}

} // namespace eng
