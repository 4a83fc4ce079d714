#include "data/kvPlayerStateLink.h"

#include "framework/kvDateTime.h"

#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

namespace {

// The saved login time; without one the time 0, which counts as a change.
bool savedLoginDayChanged() {
    std::string text = eng::Settings::getInstance()->getStringForKey("LAST_LOGIN_TIME", "");
    std::time_t login = 0;
    if (!text.empty()) {
        kvDateTime parsed(text);
        login = parsed.getTime();
    }
    return kvPlayerStateLink::dayChangedBetween(login, eng::Clock::wallSeconds());
}

} // namespace

std::function<std::string()> kvPlayerStateLink::contentBase;
std::function<int()> kvPlayerStateLink::currentStage;
std::function<int()> kvPlayerStateLink::replayStage;
std::function<bool()> kvPlayerStateLink::stageClearedBefore;
std::function<bool()> kvPlayerStateLink::stageIsNew;
std::function<bool()> kvPlayerStateLink::isTutorial;
std::function<bool(int)> kvPlayerStateLink::isTutorialNum;
std::function<int()> kvPlayerStateLink::tutoAnimNum;
std::function<bool()> kvPlayerStateLink::gameDayChanged;
std::function<bool(int)> kvPlayerStateLink::startBattle;

namespace {
struct Defaults {
    Defaults() { kvPlayerStateLink::reset(); }
} s_defaults;
} // namespace

void kvPlayerStateLink::reset() {
    contentBase = [] { return std::string(); };
    currentStage = [] { return 0; };
    replayStage = [] { return -1; };
    stageClearedBefore = [] { return false; };
    stageIsNew = [] { return false; };
    isTutorial = [] { return false; };
    isTutorialNum = [](int) { return false; };
    tutoAnimNum = [] { return 0; };
    gameDayChanged = savedLoginDayChanged;
    startBattle = [](int) { return true; };
}

bool kvPlayerStateLink::dayChangedBetween(std::time_t t, std::time_t now) {
    std::tm a{};
    std::tm b{};
    localtime_r(&t, &a);
    localtime_r(&now, &b);
    // A new calendar year always counts.
    if (a.tm_year != b.tm_year)
        return true;
    if (a.tm_yday == b.tm_yday)
        return a.tm_hour <= 3 && b.tm_hour >= 4;
    if (b.tm_yday == a.tm_yday + 1)
        return !(a.tm_hour >= 4 && b.tm_hour <= 3);
    return true;
}
