#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The analytics SDK's native interface as the game calls it. The platform build installs the
// SDK; until one is installed every call is dropped, as the game expects no answer.
class kvAnalyticsSdk {
public:
    using ValuePair = std::pair<std::string, std::int64_t>;

    virtual ~kvAnalyticsSdk() = default;

    virtual void setJavaVM(JavaVM* vm) = 0;
    virtual void setUserCohortVariable(int index, const char* value) = 0;
    virtual void setUserLevel(int level) = 0;
    // campaign may be null.
    virtual void trackPurchase(const char* product, const char* currency, double price,
                               const char* campaign) = 0;
    // With none or one to three named values.
    virtual void trackEvent(const char* category, const char* name, const char* p1, const char* p2,
                            const std::vector<ValuePair>& values) = 0;

    static void install(kvAnalyticsSdk* sdk);
    static kvAnalyticsSdk* get();
    // The library-load hand-off; kept for an SDK installed later.
    static void handOffJavaVM(JavaVM* vm);
};
