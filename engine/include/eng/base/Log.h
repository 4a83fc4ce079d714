#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The trace of what a player sees and hears. Engine and game code emit one structured line per event
// (a channel such as "scene" or "sound" and a text); the host prints them, tests capture them.
class Log {
public:
    struct Record {
        std::int64_t nanos = 0; // virtual (or monotonic) time of the event
        std::string channel;
        std::string text;
    };
    using Sink = std::function<void(const Record&)>;

    static void emit(const std::string& channel, const std::string& text);
    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // "[   1.234] channel: text"
    static std::string format(const Record& record);

    // Collects every record emitted while it lives.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<Record>& records() const { return records_; }
        // Texts of one channel, in order.
        std::vector<std::string> texts(const std::string& channel) const;
        void clear() { records_.clear(); }

    private:
        int id_;
        std::vector<Record> records_;
    };
};

} // namespace eng
