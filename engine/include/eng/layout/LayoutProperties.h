#pragma once

#include "eng/base/Color.h"
#include "eng/base/Geometry.h"

#include <cstdint>
#include <json/value.h>
#include <set>
#include <string>

namespace eng {

class LayoutReader;

// The keys of one layout node, read by its loader. Every getter marks its key as used, so that the
// reader can report the keys nobody read; a value of the wrong type is reported and reads as absent.
class LayoutProperties {
public:
    LayoutProperties(const Json::Value& node, LayoutReader* reader) : node_(node), reader_(reader) {}

    bool has(const char* key) const { return node_.isMember(key); }
    const Json::Value& raw(const char* key); // marks the key used; null value when absent

    // Each returns false when the key is absent or of the wrong type, leaving out unchanged.
    bool getString(const char* key, std::string& out);
    bool getInt(const char* key, int& out);
    bool getFloat(const char* key, float& out);
    bool getBool(const char* key, bool& out);
    bool getPoint(const char* key, Point& out);
    bool getSize(const char* key, Size& out);
    bool getRect(const char* key, Rect& out);
    bool getColor3(const char* key, Color3B& out);
    bool getColor4(const char* key, Color4B& out);
    // A number (both axes) or [sx, sy].
    bool getScale(const char* key, float& sx, float& sy);
    // One of the given words.
    bool getEnum(const char* key, std::initializer_list<const char*> words, std::string& out);

    void markUsed(const char* key) { used_.insert(key); }
    // Keys of the node that no getter read.
    std::set<std::string> unusedKeys() const;
    // Reports a problem with this node through the reader (an error in strict mode).
    void report(const std::string& message) const;
    LayoutReader* reader() const { return reader_; }

private:
    // A single value: absent reads false; one that fails `valid` is reported as not `what`.
    template <class T, class Valid, class Get>
    bool scalar(const char* key, T& out, const char* what, Valid valid, Get get);
    bool numbers(const char* key, int count, float* out, const char* shape);
    // count (at most 4) numbers of 0..255, as bytes.
    bool bytes(const char* key, int count, std::uint8_t* out, const char* shape);

    const Json::Value& node_;
    LayoutReader* reader_;
    std::set<std::string> used_;
};

} // namespace eng
