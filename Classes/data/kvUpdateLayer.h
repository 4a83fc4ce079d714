#pragma once

#include "data/kvPakFileMgr.h"
#include "framework/kvCCBLayer.h"

#include "eng/base/Selectors.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class kvGaugeSprite;
class kvPakFile;

namespace eng {
class FlushQueue;
class HttpClient;
class HttpResponse;
class Sprite;
class TextLabel;
} // namespace eng

enum TYPE_UPDATE_TEXT {
    UPDATE_TEXT_CHAPTER_NUM = 0,
    UPDATE_TEXT_CHAPTER_NAME = 1,
    UPDATE_TEXT_PERCENT = 2,
    UPDATE_TEXT_FILE_TOTAL = 3,
    UPDATE_TEXT_STATUS = 4,
    UPDATE_TEXT_HEADING = 5,
};

// The resource updater's screen: the version file, the file list, the downloads into the cache
// folder (through a temporary file, only after the listed checksum matched), pak unpacking, the
// swap of the game database, the error popups and the ways out. It serves the data update (43) and
// the story update (44).
class kvUpdateLayer : public kvCCBLayer {
public:
    kvUpdateLayer();
    ~kvUpdateLayer() override;
    static kvUpdateLayer* create();
    bool init() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void setText(int type, const std::string& text);
    void setStoryDownload() { storyFlag_ = true; }
    void setDownloadNeeded(bool needed) { downloadNeeded_ = needed; }
    void setStoryNumber(int number) { storyNumber_ = number; }

    void checkVersion();
    // The delayed version check; asked for again while pending, it keeps its first time.
    void checkVersionAfterDelay(float dt);
    void getFileList();
    // The entries of a "file_list.json" text, each name with its listed checksum; false with the
    // error popup's text when the text is not JSON or names something other than a plain file name.
    static bool readFileList(const std::string& text,
                             std::vector<std::pair<std::string, std::string>>& entries, std::string& error);
    // The local path of a listed name under the cache folder, "" for a name that is not a plain
    // file name. In the data update a database name drops the open database first.
    std::string getWriteFileName(const std::string& name);
    // Installs every entry of a checked pak like a listed file of its name.
    bool uncompressPak(const kvPakFile& pak);
    static std::string str2md5(const char* bytes, size_t length);

    void error_occured(const std::string& title, const std::string& text, eng::SEL_CallFunc retry);
    void ShowErrorPopup(float dt);
    void retryFunction();
    void runRetryStep(float dt);

    void updateStart(float dt);
    void downloadNext();
    void downloadFile(eng::HttpClient* client, eng::HttpResponse* response);
    void updateComplete(float dt);

    void TryToGotoBattle();
    void gotoStory();
    void gotoBattle(float dt);
    void gotoLogin();
    void cbGoBackScreen();

    // The cache folder followed by folder (empty or ending in "/") and a plain name; "" otherwise.
    static std::string cacheJoin(const std::string& folder, const std::string& name);

    // State, for the screen's tests.
    int getFileIndex() const { return fileIndex_; }
    int getFileCount() const { return fileCount_; }
    int getCloseStep() const { return closeStep_; }
    int getBattleStep() const { return battleStep_; }
    const std::string& getTargetVersion() const { return targetVersion_; }
    const std::string& getDownloadBase() const { return downloadBase_; }
    const std::vector<std::pair<std::string, std::string>>& getDownloadList() const { return downloadList_; }
    float getGaugePercent() const { return gaugePercent_; }
    kvGaugeSprite* getGauge() const { return gauge_; }
    eng::TextLabel* getTextLabel(int type) const { return (type >= 0 && type < 6) ? texts_[type] : nullptr; }

    static constexpr int kTextCount = 6;

private:
    void runCloseStep(float dt);
    void startFileList(float dt);
    std::string localPath(const std::string& name) const;
    void showGauge(float percent);
    void stopWithLimitPopup();
    void sendRequest(int index);
    // Why a fetched answer is refused, or "" when it may be installed.
    // A pak's reader is left in pak.
    std::string refuseAnswer(const std::string& name, const std::string& checksum,
                             eng::HttpResponse* response, std::unique_ptr<kvPakFile>& pak);
    // Written now, flushed and renamed into place on the flush queue while the next transfer runs.
    bool install(const std::string& path, std::string_view bytes);
    eng::FlushQueue& flushes();
    static bool hasPakExtension(const std::string& name);

    int battleStep_ = 0;
    eng::Sprite* background_ = nullptr;
    eng::TextLabel* texts_[kTextCount] = {};
    kvGaugeSprite* gauge_ = nullptr;
    bool storyFlag_ = false;
    std::string targetVersion_;
    int storyNumber_ = 0;
    int fileIndex_ = 0;
    int fileCount_ = 0;
    eng::SEL_CallFunc retryStep_ = nullptr;
    std::string errorTitle_;
    std::string errorText_;
    int closeStep_ = 0;
    std::string downloadBase_;
    float progress_ = 0.0f;
    float progressStep_ = 0.0f;
    std::vector<std::pair<std::string, std::string>> downloadList_;
    bool downloadNeeded_ = true;
    kvPakFileMgr pakRecord_;
    float gaugePercent_ = 0.0f;
    std::unique_ptr<eng::FlushQueue> flushes_;
};
