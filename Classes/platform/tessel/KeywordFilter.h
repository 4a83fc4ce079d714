#pragma once

#include "platform/tessel/TSCallbacks.h"
#include "platform/tessel/Xuid.h"

#include <functional>
#include <string>

namespace tessel {

// The filter's verdict as the service gives it; only kAccepted lets a nickname through.
using ResultType = int;
inline constexpr ResultType kAccepted = 2;

// The moderation half of the service library: checks a nickname against the forbidden keywords.
class KeywordFilter {
public:
    using CompletionCallback = std::function<void(ResultType)>;

    static KeywordFilter* getInstance();
    static void dispose();
    static std::string version();

    virtual ~KeywordFilter() = default;

    virtual void authorize(const std::string& text, SuccessCallback success, FailureCallback failure) = 0;
    virtual void queryXuid(ResultCallback<Xuid> success, FailureCallback failure, int kind) = 0;
    virtual void registerXuid(const Xuid& xuid, SuccessCallback success, FailureCallback failure) = 0;
    virtual void sign(const std::string& in, std::string& out) = 0;
    virtual bool isAuthorized() = 0;
    virtual std::string uuid() = 0;
    virtual void resetAuthorization() = 0;
    virtual void enableCache(bool on) = 0;
    virtual void updateKeywordList(SuccessCallback success, FailureCallback failure) = 0;
    virtual void filter(const std::string& text, CompletionCallback completion) = 0;

protected:
    KeywordFilter() = default;

private:
    static KeywordFilter* _instance;
};

} // namespace tessel
