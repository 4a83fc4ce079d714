// Server answers and stage answers must be read or refused cleanly whatever the bytes, and a
// stage record that was accepted must survive its file round trip.
#include "data/SAreaInfo.h"
#include "data/kvNetworkMgr.h"

#include <json/value.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    int result = 0;
    Json::Value answer;
    if (kvNetworkMgr::ParseResponse(text, result, answer)) {
        SAreaInfo info;
        info.clear();
        if (info.readAnswer(answer)) {
            if (!info.isValid())
                std::abort();
            unsigned char bytes[SAreaInfo::kSize];
            info.toBytes(bytes);
            SAreaInfo back;
            back.clear();
            unsigned char again[SAreaInfo::kSize];
            if (!back.fromBytes(bytes, sizeof bytes))
                std::abort();
            back.toBytes(again);
            if (std::memcmp(bytes, again, sizeof bytes) != 0)
                std::abort();
        }
    }
    // The raw bytes as a resume file.
    SAreaInfo file;
    file.clear();
    file.fromBytes(data, size);
    return 0;
}
