/*
 * Converts between property-list XML and trees of engine objects. Reading is recursive descent
 * over one cursor, pos_: document() checks the prolog and the plist wrapper, value() picks a
 * parser by element name, and the dict and array bodies call value() again for their children. An
 * error anywhere surfaces as null or false and abandons the whole document, so callers get no
 * partial tree. Writing walks the tree in the same recursive way, and serialize() turns a failure
 * into an empty string, which writeDictionary() takes as the sign to leave the file alone.
 */
#include "eng/storage/Plist.h"

#include "eng/base/Array.h"
#include "eng/base/Bool.h"
#include "eng/base/CheckedNumber.h"
#include "eng/base/Dictionary.h"
#include "eng/base/Double.h"
#include "eng/base/Float.h"
#include "eng/base/Integer.h"
#include "eng/base/String.h"
#include "eng/base/Utf8.h"
#include "eng/storage/FileUtils.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace eng {

namespace {

// Nesting deeper than this is refused on reading and writing (it also stops reference cycles).
constexpr int kMaxDepth = 128;

// A small strict reader for the property-list subset of XML. Every step checks the end of input,
// so truncated files fail instead of reading past the buffer.
class Reader {
public:
    // Only a view is kept, so the text must outlive the reader.
    explicit Reader(std::string_view text) : s_(text) {}

    // Accepts exactly one dict inside a plist element; after it only whitespace and comments may
    // follow up to the end of input.
    Dictionary* document() {
        // Steps over a UTF-8 byte order mark, which would otherwise fail the test for '<'.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
        if (!skipMisc(true))
            return nullptr;
        std::string name;
        bool empty = false;
        if (!openTag(name, empty) || name != "plist" || empty)
            return nullptr;
        if (!skipMisc(false))
            return nullptr;
        Ref* root = value(0);
        // The cast of a null pointer is null, so the test below covers both a failed parse and a
        // root of another type.
        auto* dict = dynamic_cast<Dictionary*>(root);
        if (!dict || !skipMisc(false) || !closeTag("plist") || !skipMisc(false) || pos_ != s_.size())
            return nullptr;
        return dict;
    }

private:
    bool atEnd() const { return pos_ >= s_.size(); }
    // Works at the end of input too: pos_ never passes s_.size(), so substr gives an empty view
    // there rather than throwing.
    bool startsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }

    void skipSpace() {
        while (!atEnd() && std::strchr(" \t\r\n", s_[pos_]))
            ++pos_;
    }

    // Leaves pos_ just after the end marker, or unchanged if the marker is absent.
    bool skipPast(std::string_view end) {
        const size_t at = s_.find(end, pos_);
        if (at == std::string_view::npos)
            return false;
        pos_ = at + end.size();
        return true;
    }

    // Whitespace, comments and, in the prolog, the declaration and the document type.
    bool skipMisc(bool prolog) {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return false;
            } else if (prolog && startsWith("<?")) {
                if (!skipPast("?>"))
                    return false;
            } else if (prolog && startsWith("<!DOCTYPE")) {
                // Counts brackets so that a '>' inside an internal subset does not end the
                // declaration. In <!DOCTYPE plist [<!ELEMENT a ANY>]> the first '>' is met at
                // depth 1 and passed over, the last at depth 0 ends it.
                int depth = 0;
                for (; !atEnd(); ++pos_) {
                    const char c = s_[pos_];
                    if (c == '[')
                        ++depth;
                    else if (c == ']')
                        --depth;
                    else if (c == '>' && depth <= 0)
                        break;
                }
                if (atEnd())
                    return false;
                ++pos_;
            } else {
                return true;
            }
        }
    }

    static bool isNameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == ':' || c == '.';
    }

    // "<name attr='v'>" or "<name/>"; attributes are skipped.
    bool openTag(std::string& name, bool& empty) {
        // On success pos_ is just after the tag, and empty says whether it closed itself, in which
        // case the caller must not look for a closing tag.
        if (atEnd() || s_[pos_] != '<')
            return false;
        ++pos_;
        const size_t start = pos_;
        while (!atEnd() && isNameChar(s_[pos_]))
            ++pos_;
        if (pos_ == start)
            return false;
        name.assign(s_.substr(start, pos_ - start));
        for (;;) {
            skipSpace();
            if (atEnd())
                return false;
            const char c = s_[pos_];
            if (c == '>') {
                ++pos_;
                empty = false;
                return true;
            }
            if (c == '/') {
                if (!startsWith("/>"))
                    return false;
                pos_ += 2;
                empty = true;
                return true;
            }
            // An attribute needs at least one name character, so each turn of the loop either
            // advances or fails.
            const size_t attr = pos_;
            while (!atEnd() && isNameChar(s_[pos_]))
                ++pos_;
            if (pos_ == attr)
                return false;
            skipSpace();
            if (atEnd() || s_[pos_] != '=')
                return false;
            ++pos_;
            skipSpace();
            if (atEnd() || (s_[pos_] != '"' && s_[pos_] != '\''))
                return false;
            // Only the same kind of quote ends the value, so "it's" is read whole.
            const char quote = s_[pos_++];
            const size_t close = s_.find(quote, pos_);
            if (close == std::string_view::npos)
                return false;
            pos_ = close + 1;
        }
    }

    // After the name only whitespace and '>' are allowed, so </dicts> does not close a dict.
    bool closeTag(std::string_view name) {
        if (!startsWith("</"))
            return false;
        pos_ += 2;
        if (!startsWith(name))
            return false;
        pos_ += name.size();
        skipSpace();
        if (atEnd() || s_[pos_] != '>')
            return false;
        ++pos_;
        return true;
    }

    // Starts with pos_ on the '&' and appends the decoded character. The limit of 12 stops a stray
    // '&' from matching a distant semicolon; the longest code point without leading zeros,
    // &#x10FFFF;, has its semicolon at distance 9.
    bool entity(std::string& out) {
        const size_t semi = s_.find(';', pos_);
        if (semi == std::string_view::npos || semi - pos_ > 12)
            return false;
        const std::string_view ent = s_.substr(pos_ + 1, semi - pos_ - 1);
        pos_ = semi + 1;
        if (ent == "lt")
            out += '<';
        else if (ent == "gt")
            out += '>';
        else if (ent == "amp")
            out += '&';
        else if (ent == "quot")
            out += '"';
        else if (ent == "apos")
            out += '\'';
        else if (ent.size() > 1 && ent[0] == '#') {
            // For &#x41; ent is "#x41", so the digits "41" are read in base 16 and give 65, the
            // letter A.
            const bool hex = ent[1] == 'x' || ent[1] == 'X';
            const std::string_view digits = ent.substr(hex ? 2 : 1);
            unsigned long cp = 0;
            auto res = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
            // The end pointer must reach the last digit, which refuses text such as "12z". Zero,
            // surrogates and values above the Unicode range are refused too.
            if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size() ||
                cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            // Checked above: a scalar value, so the encoder never substitutes it.
            Utf8::append(static_cast<char32_t>(cp), out);
        } else {
            return false;
        }
        return true;
    }

    // Character data up to the closing tag of name, with entities and CDATA sections decoded.
    bool text(std::string_view name, std::string& out) {
        out.clear();
        for (;;) {
            if (atEnd())
                return false;
            const char c = s_[pos_];
            if (c == '&') {
                if (!entity(out))
                    return false;
            } else if (startsWith("<![CDATA[")) {
                // Skips the nine characters of the opening marker. The content is copied as it
                // stands, so "&lt;" inside a CDATA section stays four characters.
                pos_ += 9;
                const size_t end = s_.find("]]>", pos_);
                if (end == std::string_view::npos)
                    return false;
                out.append(s_.substr(pos_, end - pos_));
                pos_ = end + 3;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return false;
            } else if (c == '<') {
                // CDATA and comments were ruled out above, so this '<' must begin the closing tag;
                // a nested element makes the parse fail.
                return closeTag(name);
            } else {
                out += c;
                ++pos_;
            }
        }
    }

    // The result points into t and is valid only as long as that string is.
    static std::string_view trimmed(const std::string& t) {
        std::string_view v(t);
        while (!v.empty() && std::strchr(" \t\r\n", v.front()))
            v.remove_prefix(1);
        while (!v.empty() && std::strchr(" \t\r\n", v.back()))
            v.remove_suffix(1);
        return v;
    }

    // One value element; autoreleased, null on any error.
    Ref* value(int depth) {
        // The root is at depth 0, so values down to depth 128 are accepted. Checking before
        // recursing further bounds the stack used by hostile or broken nesting.
        if (depth > kMaxDepth)
            return nullptr;
        std::string name;
        bool empty = false;
        if (!openTag(name, empty))
            return nullptr;
        if (name == "true" || name == "false") {
            // Nothing may stand between the tags: <true></true> is accepted, <true> </true> is
            // not.
            if (!empty && !closeTag(name))
                return nullptr;
            return Bool::create(name == "true");
        }
        if (name == "dict")
            return empty ? Dictionary::create() : dictBody(depth);
        if (name == "array")
            return empty ? Array::create() : arrayBody(depth);
        std::string body;
        // A self-closed element leaves body empty. That gives an empty string for <string/> but an
        // error for <integer/>, which needs digits.
        if (!empty && !text(name, body))
            return nullptr;
        // Dates and data are kept as their text; no base64 decoding takes place, and writing them
        // back produces string elements.
        if (name == "string" || name == "date" || name == "data")
            return String::create(body);
        if (name == "integer")
            return integer(trimmed(body));
        if (name == "real") {
            std::string_view t = trimmed(body);
            // std::from_chars does not accept a leading plus, so it is removed first.
            if (!t.empty() && t.front() == '+')
                t.remove_prefix(1);
            double v = 0;
            auto res = std::from_chars(t.data(), t.data() + t.size(), v);
            if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
                return nullptr;
            return Double::create(v);
        }
        return nullptr;
    }

    static Ref* integer(std::string_view t) {
        if (!t.empty() && t.front() == '+')
            t.remove_prefix(1);
        long long v = 0;
        auto res = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
            return nullptr;
        // Whole numbers outside the range of int become a Double instead of failing: with a 32-bit
        // int, 3000000000 is returned as 3e9. Numbers that overflow long long are refused above.
        if (auto fits = checkedInteger<int>(v))
            return Integer::create(*fits);
        return Double::create(static_cast<double>(v));
    }

    // Reads key and value pairs until the closing tag. A key with no value fails, because value()
    // then meets </dict>, whose '/' is not a name character.
    Ref* dictBody(int depth) {
        Dictionary* dict = Dictionary::create();
        for (;;) {
            if (!skipMisc(false))
                return nullptr;
            if (startsWith("</"))
                return closeTag("dict") ? dict : nullptr;
            std::string name;
            bool empty = false;
            if (!openTag(name, empty) || name != "key")
                return nullptr;
            std::string key;
            // A self-closed key stands for the empty string.
            if (!empty && !text("key", key))
                return nullptr;
            if (!skipMisc(false))
                return nullptr;
            Ref* v = value(depth + 1);
            if (!v)
                return nullptr;
            dict->setObject(v, key);
        }
    }

    Ref* arrayBody(int depth) {
        Array* array = Array::create();
        for (;;) {
            if (!skipMisc(false))
                return nullptr;
            // Tested before each element, so an array with no children between its tags is valid.
            if (startsWith("</"))
                return closeTag("array") ? array : nullptr;
            Ref* v = value(depth + 1);
            if (!v)
                return nullptr;
            array->addObject(v);
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
};

// Escapes just what matters in element content. Quotes can stay because no caller puts this text
// in an attribute.
void escape(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += c;
        }
    }
}

// Without a precision, to_chars gives the shortest text that reads back as the same T. Keeping
// float as float matters: 0.1f gives 0.1, while widening it to double first would give
// 0.10000000149011612. The buffer is large enough for this form, so the error code is not
// examined.
template <class T> std::string shortest(T value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Appends v and its children to out. On failure out keeps what was already appended, so the caller
// must discard it.
bool write(std::string& out, Ref* v, int depth) {
    // A null child fails the whole write rather than being left out.
    if (depth > kMaxDepth || !v)
        return false;
    const std::string indent(static_cast<size_t>(depth), '\t');
    if (auto* s = dynamic_cast<String*>(v)) {
        out += indent + "<string>";
        escape(out, s->getString());
        out += "</string>\n";
    } else if (auto* i = dynamic_cast<Integer*>(v)) {
        out += indent + "<integer>" + std::to_string(i->getValue()) + "</integer>\n";
    } else if (auto* d = dynamic_cast<Double*>(v)) {
        // NaN differs from itself. Infinity minus infinity is NaN, which is unequal to 0, whereas
        // a finite value gives exactly 0.
        if (d->getValue() != d->getValue() || d->getValue() - d->getValue() != 0) // NaN or infinite
            return false;
        out += indent + "<real>" + shortest(d->getValue()) + "</real>\n";
    } else if (auto* f = dynamic_cast<Float*>(v)) {
        if (f->getValue() != f->getValue() || f->getValue() - f->getValue() != 0)
            return false;
        out += indent + "<real>" + shortest(f->getValue()) + "</real>\n";
    } else if (auto* b = dynamic_cast<Bool*>(v)) {
        out += indent + (b->getValue() ? "<true/>\n" : "<false/>\n");
    } else if (auto* a = dynamic_cast<Array*>(v)) {
        out += indent + "<array>\n";
        for (Ref* e : *a)
            if (!write(out, e, depth + 1))
                return false;
        out += indent + "</array>\n";
    } else if (auto* dict = dynamic_cast<Dictionary*>(v)) {
        out += indent + "<dict>\n";
        // Keys get one extra tab, matching the indent their values receive at depth + 1.
        for (const auto& [key, e] : *dict) {
            out += indent + "\t<key>";
            escape(out, key);
            out += "</key>\n";
            if (!write(out, e, depth + 1))
                return false;
        }
        out += indent + "</dict>\n";
    } else {
        return false;
    }
    return true;
}

} // namespace

// The result is autoreleased, so a caller that keeps it must retain it.
Dictionary* Plist::parseDictionary(const std::string& bytes) {
    return Reader(bytes).document();
}

// An unreadable file and malformed content both give null; the caller cannot tell them apart.
Dictionary* Plist::readDictionary(const std::string& path) {
    std::vector<unsigned char> data;
    if (!FileUtils::getInstance()->getFileData(path, data))
        return nullptr;
    return parseDictionary(std::string(data.begin(), data.end()));
}

// Returns an empty string for a null dictionary, an unsupported value type, a non-finite number or
// too deep a nesting.
std::string Plist::serialize(Dictionary* dict) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<plist version=\"1.0\">\n";
    if (!write(out, dict, 0))
        return {};
    out += "</plist>\n";
    return out;
}

bool Plist::writeDictionary(Dictionary* dict, const std::string& path) {
    const std::string text = serialize(dict);
    // Successful output contains at least the header, so empty text can only mean failure, and the
    // existing file is then left untouched.
    return !text.empty() && FileUtils::getInstance()->writeFileAtomically(path, text);
}

} // namespace eng
