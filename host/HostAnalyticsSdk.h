#pragma once

#include "platform/kvAnalyticsSdk.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

// The analytics SDK on the desktop: every call is appended to an event log that tests read.
class HostAnalyticsSdk : public kvAnalyticsSdk {
public:
    struct Event {
        std::string op; // "cohort", "level", "purchase" or "event"
        int index = 0;
        std::string text;
        int level = 0;
        std::string product, currency;
        double price = 0;
        std::optional<std::string> campaign;
        std::string category, name, p1, p2;
        std::vector<ValuePair> values;
    };

    static HostAnalyticsSdk& instance();
    // Installs it as the game's SDK and clears the log.
    void install();

    void setJavaVM(JavaVM* vm) override { vm_ = vm; }
    void setUserCohortVariable(int index, const char* value) override;
    void setUserLevel(int level) override;
    void trackPurchase(const char* product, const char* currency, double price,
                       const char* campaign) override;
    void trackEvent(const char* category, const char* name, const char* p1, const char* p2,
                    const std::vector<ValuePair>& values) override;

    const std::vector<Event>& events() const { return events_; }
    JavaVM* javaVM() const { return vm_; }

private:
    HostAnalyticsSdk() = default;
    std::vector<Event> events_;
    JavaVM* vm_ = nullptr;
};

} // namespace host
