#pragma once

#include <cstdint>
#include <ostream>
#include <type_traits>

// Key of a masked value: FNV-0 over the upper-cased radix-64 text of one generator draw.
int SecureTypeKeyFromDraw(long draw);
// Draws a fresh key from the generator.
int SecureTypeNewKey();
// Draws a fresh key into the slot and returns it.
int makeSecureKey(int& slot);

template <typename T> struct SecureOp {
    static T mask(T value, T key) { return value ^ key; }
    static T unmask(T masked, T key) { return masked ^ key; }
};

// An integer never held in memory as its plain value: {value XOR key, key}, a fresh key per store.
template <typename T, typename Op = SecureOp<T>> class SecureType {
public:
    SecureType() { store(T{}); }
    SecureType(T value) { store(value); } // NOLINT(google-explicit-constructor): used like the plain type
    SecureType(const SecureType&) = default;
    SecureType& operator=(const SecureType&) = default;

    SecureType& operator=(T value) {
        store(value);
        return *this;
    }
    operator T() const { return get(); } // NOLINT(google-explicit-constructor)
    T get() const { return Op::unmask(m_masked, m_key); }

    // Arithmetic wraps as 32-bit two's complement does, in every build.
    SecureType& operator+=(T v) { return *this = wrap(static_cast<U>(get()) + static_cast<U>(v)); }
    SecureType& operator-=(T v) { return *this = wrap(static_cast<U>(get()) - static_cast<U>(v)); }
    SecureType& operator*=(T v) { return *this = wrap(static_cast<U>(get()) * static_cast<U>(v)); }
    // The one quotient that overflows, the lowest value divided by -1, wraps to itself.
    SecureType& operator/=(T v) {
        if constexpr (std::is_signed_v<T>)
            if (v == T(-1))
                return *this = wrap(U{0} - static_cast<U>(get()));
        return *this = static_cast<T>(get() / v);
    }
    SecureType& operator++() { return *this += T{1}; }
    SecureType& operator--() { return *this -= T{1}; }
    T operator++(int) {
        const T old = get();
        *this += T{1};
        return old;
    }
    T operator--(int) {
        const T old = get();
        *this -= T{1};
        return old;
    }

    // The stored pair, masked value first.
    T maskedWord() const { return m_masked; }
    T keyWord() const { return m_key; }
    // A value rebuilt from a stored pair, its key kept (files hold pairs as they lie in memory).
    static SecureType fromWords(T masked, T key) { return SecureType(masked, key, Raw{}); }

private:
    struct Raw {};
    SecureType(T masked, T key, Raw) : m_masked(masked), m_key(key) {}
    using U = std::make_unsigned_t<T>;
    static T wrap(U bits) { return static_cast<T>(bits); }

    void store(T value) {
        m_key = static_cast<T>(SecureTypeNewKey());
        m_masked = Op::mask(value, m_key);
    }

    T m_masked;
    T m_key;
};

template <typename T, typename Op> std::ostream& operator<<(std::ostream& os, const SecureType<T, Op>& v) {
    return os << v.get();
}

using SecureInt = SecureType<int, SecureOp<int>>;
