#pragma once

#include "eng/base/Selectors.h"

#include <jni.h>

#include <cstdint>
#include <map>
#include <string>

class kvDateTime;

// Wrappers over the static methods of the game's Java activity. Each looks its method up at every
// call and returns at once; a missing method is silent and gives the default result.

void initJNI(JNIEnv* env);

void showProgress(const char* text);
void hideProgress();
bool isProgressShown();

void startVideo(eng::Ref* target, eng::SEL_CallFunc callback, bool first, bool second);
void showShare(const char* a, const char* b, const char* c);
std::string getCurrentClientVersion();
void showAchievements();
void unlockAchievement(const char* id);
// The first three entries of params (in map order) are passed as key/value pairs; missing pairs
// and an absent map pass nulls.
void showWebViewWithFrame(const char* url, float x, float y, float w, float h, int tag,
                          const std::map<std::string, std::string>* params);
void removeViewWithTag(int tag);
void showOpenUrl(const char* url);
// One local notification at the local time of when.
void registerLocalNotification(const std::string& message, const kvDateTime* when);
std::string GetDeviceModel();
std::int64_t getFreeDiskspace();
void deleteFolder(const std::string& path);
void partytrackEvent(int id);
void partytrackPayment(const std::string& item, float price, const std::string& currency, int count);
void zeltInit(const std::string& a, const std::string& b, const std::string& c, const std::string& d);

// The activity class every wrapper calls.
inline constexpr const char* kActivityClass = "jp/zelt/orvanthe/orvanthe";

// Number of rows of the start-up method table that resolved at initJNI (for start-up checks).
int resolvedStartupMethodCount();
// Back to the state at load (flag clear, table empty); for tests.
void resetJavaBridge();
