// The integer readings of server answers: any JSON must read or fail with the documented error.
#include "data/kvJsonText.h"
#include "framework/JsonInteger.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Tries every integer reading on one value, then on its children. Values at depth 0 to 8 are read;
// the limit stops the descent below that.
void readAll(const Json::Value& v, int depth) {
    try {
        JsonAsInt(v);
    } catch (const std::runtime_error&) {
    }
    // A separate try block, so a value refused as signed is still read as unsigned. Other
    // exception types escape and end the run as a finding.
    try {
        JsonAsUInt(v);
    } catch (const std::runtime_error&) {
    }
    int i = 0;
    short s = 0;
    std::int32_t l = 0;
    std::uint32_t u = 0;
    kvJsonText::JSONStringToInt(&v, &i);
    kvJsonText::JSONStringToShort(&v, &s);
    kvJsonText::JSONStringToLong(&v, &l);
    kvJsonText::JSONStringToUInt32(&v, &u);
    kvJsonText::JSONStringToULong(&v, &u);
    if (depth < 8 && (v.isArray() || v.isObject())) {
        for (const auto& child : v) {
            readAll(child, depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Called outside a try block, so these text readings must not throw on any input.
    TextToLong32(text);
    TextToULong32(text);

    Json::CharReaderBuilder builder;
    builder["stackLimit"] = 64;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool parsed = false;
    try {
        // The reader throws (rather than failing) when the nesting passes the stack limit.
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const Json::Exception&) {
        parsed = false;
    }
    if (parsed) {
        readAll(root, 0);
    }
    // Runs even when parsing failed: the raw input becomes a JSON string value, which reaches the
    // string-to-number readings without needing valid quotes.
    readAll(Json::Value(text), 0);
    return 0;
}
