#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {
class HttpTransport;
}

// What the host's content servers offer of the shipped stories, and how the host waits for them.
struct StoryFiles {
    // Story n's files as the story update scene fetches them: "story/<n>/file_list.json" naming each
    // file with its checksum, and the files beside it, copied from the resource folder `data`.
    static bool publish(const std::string& docRoot, int story, const std::vector<std::string>& files,
                        const std::string& data);
    // The same for any folder of the content server (ending with "/"): its "file_list.json" and files.
    static bool publishFiles(const std::string& folder, const std::vector<std::string>& files,
                             const std::string& data);
    // The loopback transport, made to answer on the first frame after a request: every transfer
    // started is waited for (a few seconds at most) before the frame collects, so that the play
    // runs the same frames on every run, however fast the server is.
    static std::unique_ptr<eng::HttpTransport> settledTransport();
};
