#pragma once

#include <memory>
#include <string>
#include <vector>

// The few calls of the data layer into the platform side: request signing and the device
// identifier of the service library, the device model, the credential hand-over and two reports.
// A missing backend answers empty texts and does nothing.
class kvPlatformCalls {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual std::string sign(const std::string& text) = 0;
        virtual std::string uuid() = 0;
        virtual std::string deviceModel() = 0;
        virtual void zeltInit(const std::vector<std::string>& credentials) = 0;
        virtual void unlockAchievement(const std::string& name) = 0;
        virtual void partytrackEvent(int event) = 0;
    };

    static void setBackend(std::unique_ptr<Backend> backend);
    static Backend* backend();

    static std::string sign(const std::string& text);
    static std::string uuid();
    static std::string deviceModel();
    static void zeltInit(const std::vector<std::string>& credentials);
    static void unlockAchievement(const std::string& name);
    static void partytrackEvent(int event);
};
