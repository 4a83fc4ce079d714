/*
 * Implements the KeywordFilter interface on Android; KeywordFilter::getInstance creates it and
 * callers work through the base class. The object has no data members, so replacing it loses
 * nothing held in the object itself.
 */
#pragma once

#include "platform/kvJniHelper.h"
#include "platform/tessel/KeywordFilter.h"

namespace tessel {

// The keyword filter over the library's Java side ("net/zelt/tessel/moderation/KeywordFilter").
class KeywordFilterAndroid : public KeywordFilter {
public:
    KeywordFilterAndroid() = default;

    void authorize(const std::string& text, SuccessCallback success, FailureCallback failure) override;
    void queryXuid(ResultCallback<Xuid> success, FailureCallback failure, int kind) override;
    void registerXuid(const Xuid& xuid, SuccessCallback success, FailureCallback failure) override;
    void sign(const std::string& in, std::string& out) override;
    bool isAuthorized() override;
    std::string uuid() override;
    void resetAuthorization() override;
    void enableCache(bool on) override;
    void updateKeywordList(SuccessCallback success, FailureCallback failure) override;
    // Failure also arrives through completion, as kServiceUnavailableCode. Wait for one completion
    // before the next call, since a single one is kept.
    void filter(const std::string& text, CompletionCallback completion) override;

    // Static, so it works without a filter object; the method is looked up from obj.
    static bool getInstanceMethodInfo(kvJniMethodInfo& info, jobject obj, const char* methodName,
                                      const char* signature);
};

} // namespace tessel
