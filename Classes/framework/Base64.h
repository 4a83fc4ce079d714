#pragma once

#include <string>

// Standard Base64 (RFC 4648 alphabet, the last group padded with "=").
class Base64 {
public:
    static std::string encode(const std::string& bytes);
};
