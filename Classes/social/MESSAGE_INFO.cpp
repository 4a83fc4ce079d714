/*
 * Copies a delivered mail into a mailbox record and reads its gift text by gift kind. Kind 5 holds
 * a value and a level, kind 6 a value, a level and a row, and other kinds a value alone. Parts
 * that are absent leave level 1 and row 0.
 */
#include "social/MESSAGE_INFO.h"

#include "data/kvMessageInfoDelegate.h"

#include <cctype>
#include <climits>

namespace {

// A part read as a decimal integer: an optional sign, then the leading digits (0 when there are
// none), held within the int range; a gift text never fails.
int leadingNumber(const std::string& text, std::size_t from, std::size_t to) {
    bool negative = false;
    if (from < to && (text[from] == '-' || text[from] == '+')) {
        negative = text[from] == '-';
        ++from;
    }
    long long value = 0;
    for (std::size_t i = from; i < to && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap inside the loop keeps the next multiplication by ten within long long, however
        // many digits follow. It is one past INT_MAX so that a negative text can reach INT_MIN:
        // "-9999999999" gives INT_MIN, and without the sign INT_MAX.
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

// The fallback is for an empty part only: as a kind 5 level, "5." gives 1, but "5.x" gives 0
// because the part is there and has no digits.
int partOr(const std::string& text, std::size_t from, std::size_t to, int fallback) {
    return from >= to ? fallback : leadingNumber(text, from, to);
}

} // namespace

MESSAGE_INFO makeMessageRecord(const MessageInfo& info) {
    MESSAGE_INFO m;
    m.messageId = info.messageId;
    m.kind = info.kind;
    m.senderName = info.texts[0];
    m.senderId = info.texts[1];
    m.message = info.texts[2];
    m.date = info.texts[3];
    m.readFlag = info.value1;
    m.extra = info.value2;
    m.giftKind = info.giftKind;
    m.senderLevel = info.values[0];
    m.leaderCardIndex = info.values[1];
    m.leaderCardLevel = info.values[2];
    m.leaderSkillLevel = info.values[3];
    m.leaderHp = info.values[4];
    m.leaderAttack = info.values[5];
    m.leaderHeal = info.values[6];
    const std::string& t = info.giftText;
    m.giftLevel = 1;
    m.giftRow = 0;
    if (m.giftKind == 5) {
        // The last dot splits the text, and the value's digits end at the first: "10.20.3" gives
        // value 10 and level 3.
        const std::size_t dot = t.rfind('.');
        if (dot == std::string::npos) {
            m.giftValue = leadingNumber(t, 0, t.size());
        } else {
            m.giftValue = leadingNumber(t, 0, dot);
            m.giftLevel = partOr(t, dot + 1, t.size(), 1);
        }
    } else if (m.giftKind == 6) {
        const std::size_t first = t.find('.');
        // Without the npos test, first + 1 would wrap to 0 and the search would start again from
        // the beginning.
        const std::size_t second = first == std::string::npos ? std::string::npos : t.find('.', first + 1);
        if (second == std::string::npos) {
            // Level and row come only with both dots.
            m.giftValue = leadingNumber(t, 0, first == std::string::npos ? t.size() : first);
        } else {
            // "7.3.2" gives value 7, level 3 and row 2; "7..2" keeps level 1 and still reads row
            // 2.
            m.giftValue = leadingNumber(t, 0, first);
            m.giftLevel = partOr(t, first + 1, second, 1);
            m.giftRow = partOr(t, second + 1, t.size(), 0);
        }
    } else {
        m.giftValue = leadingNumber(t, 0, t.size());
    }
    return m;
}
