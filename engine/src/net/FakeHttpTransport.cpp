/*
 * Answers HTTP transfers from scripts set per URL, without a network. start logs the request and
 * pairs it with a script, and collect counts frames by the engine clock and delivers the results
 * that are due.
 */
#include "eng/net/FakeHttpTransport.h"

#include "eng/time/Clock.h"

namespace eng {

void FakeHttpTransport::route(const std::string& url, const std::string& bytes, int status, int delayFrames) {
    // A later script for the same URL replaces this one, and a negative delay counts as 0.
    scripts_[url] = Script{Kind::Answer, bytes, status, delayFrames < 0 ? 0 : delayFrames};
}

void FakeHttpTransport::fail(const std::string& url, int delayFrames) {
    scripts_[url] = Script{Kind::Fail, {}, 0, delayFrames < 0 ? 0 : delayFrames};
}

void FakeHttpTransport::neverAnswer(const std::string& url) {
    scripts_[url] = Script{Kind::Never, {}, 0, 0};
}

void FakeHttpTransport::start(HttpTransfer t) {
    received_.push_back(Received{t.url, t.post, std::string(t.body.begin(), t.body.end()), t.headers});
    auto it = scripts_.find(t.url);
    // The script is copied, so changing the route later does not affect transfers under way. An
    // unknown URL fails.
    Script s = it != scripts_.end() ? it->second : Script{Kind::Fail, {}, 0, 0};
    active_.push_back(Active{t.ticket, s, Clock::elapsedNanos(), 0});
}

void FakeHttpTransport::collect(std::vector<HttpResult>& done) {
    const std::int64_t now = Clock::elapsedNanos();
    std::vector<Active> still;
    for (Active& a : active_) {
        // Several calls at the same clock time count as one frame.
        if (now > a.lastSeen) {
            a.lastSeen = now;
            ++a.framesWaited;
        }
        // A delay of 0 is answered at the first collect after the clock moves on, and a delay of 2
        // at the third such frame.
        if (a.script.kind == Kind::Never || a.framesWaited <= a.script.delayFrames) {
            still.push_back(std::move(a));
            continue;
        }
        HttpResult r;
        r.ticket = a.ticket;
        if (a.script.kind == Kind::Answer) {
            r.completed = true;
            r.status = a.script.status;
            r.body.assign(a.script.bytes.begin(), a.script.bytes.end());
        } else {
            r.error = "connection failed";
        }
        done.push_back(std::move(r));
    }
    active_ = std::move(still);
}

void FakeHttpTransport::shutdown() {
    // Pending transfers vanish without a result; the scripts and the log of requests stay.
    active_.clear();
}

} // namespace eng
