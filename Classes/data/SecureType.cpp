#include "data/SecureType.h"

#include "data/GameRandom.h"

#include <cstdint>

int SecureTypeKeyFromDraw(long draw) {
    // Radix-64 text as l64a writes it (least significant six bits first), hashed as it is made:
    // l64a's buffer is shared and its width of long differs between platforms. The alphabet is
    // ASCII, so upper-casing is the plain letter shift.
    static const char digits[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    auto bits = static_cast<std::uint32_t>(draw);
    std::uint32_t hash = 0;
    for (int n = 0; bits != 0 && n < 6; ++n, bits >>= 6) {
        const auto c = static_cast<unsigned char>(digits[bits & 0x3f]);
        hash = (hash * 16777619u) ^ static_cast<std::uint32_t>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
    }
    return static_cast<int>(hash);
}

int SecureTypeNewKey() {
    return SecureTypeKeyFromDraw(GameRandom::next());
}

int makeSecureKey(int& slot) {
    slot = SecureTypeNewKey();
    return slot;
}
