#pragma once

#include <functional>
#include <string>

namespace tessel {

using SuccessCallback = std::function<void()>;
using FailureCallback = std::function<void(int code, const std::string& message)>;
template <class T> using ResultCallback = std::function<void(const T&)>;

// The failure a request reports when the Java side cannot be reached (class, method, singleton
// or listener missing, the call threw) or its answer cannot be read. The service's own codes are
// positive.
inline constexpr int kServiceUnavailableCode = -1;
inline constexpr const char* kServiceUnavailableMessage = "Service unavailable";

} // namespace tessel
