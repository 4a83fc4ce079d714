/*
 * Brings cached game files up to date, then moves to the next scene. storyFlag_ selects between
 * the general update, which compares versions first, and the files of one story number. The end of
 * the OPEN animation starts the work: getFileList collects entries whose local copy does not
 * match, and downloadFile checks and installs the answer for the entry at fileIndex_. Writes share
 * a flush queue that updateComplete finishes before the version is stored. Failures go through
 * error_occured, which remembers the step to run again. The closing animation's end acts on
 * closeStep_.
 */
#include "data/kvUpdateLayer.h"

#include "data/GameFiles.h"
#include "data/InstalledVersion.h"
#include "data/VersionCheck.h"
#include "data/kvPakFile.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvVersionFile.h"
#include "eng/base/JsonParse.h"
#include "framework/MD5.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "social/kvUserHelperMgr.h"

#include "eng/net/HttpClient.h"
#include "eng/net/HttpRequest.h"
#include "eng/net/HttpResponse.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/FlushQueue.h"
#include "eng/storage/Settings.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>
#include <strings.h>

namespace {

const float kSceneFade = 0.2f;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// The text after the last ".", or "" without one.
std::string extensionOf(const std::string& name) {
    // "a.b.mp3" gives "mp3", and a trailing dot gives an empty text. The case is kept, which
    // matters where the result is compared with == later.
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

void changeTo(int scene, void* param = nullptr) {
    kvSceneChangeMgr::instance()->changeScene(scene, param, true, kSceneFade, false);
}

} // namespace

kvUpdateLayer::kvUpdateLayer() = default;

// Waits for the files still on the flush queue.
kvUpdateLayer::~kvUpdateLayer() = default;

kvUpdateLayer* kvUpdateLayer::create() {
    auto* layer = new kvUpdateLayer();
    if (!layer->init()) {
        // Deleted directly because the layer has not been passed to autorelease yet.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvUpdateLayer::init() {
    return kvCCBLayer::init();
}

void kvUpdateLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    // gauge_ is filled by onAssignMember and stays null when the layout has no such node, so each
    // use tests it.
    if (eng::ProgressBar* bar = gauge_ ? gauge_->getBar() : nullptr) {
        // Grows along x only.
        bar->setBarChangeRate(eng::Point(1, 0));
        bar->setVisible(true);
    }
    showGauge(0.0f);
    if (gauge_)
        gauge_->setVisible(true);
    setText(UPDATE_TEXT_PERCENT, "0%");
    setTouchEnabled(true);
}

eng::SEL_MenuHandler kvUpdateLayer::onResolveMenuItemSelector(eng::Ref*, const char*) {
    return nullptr;
}

bool kvUpdateLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    // The order is tied to the UPDATE_TEXT_ constants: the index found here is the one setText
    // uses. Reordering the names would send texts to the wrong labels.
    static const char* const kTextMembers[kTextCount] = {
        "TXT_CHAPTER_NUM_SCHA", "TXT_CHAPTER_NAME_SCHA",   "TXT_RECENT_FILENUM_SDU",
        "TXT_MAX_FILENUM_SDU",  "TXT_UPDATE_FILENAME_SDU", "LAB_UPDATE_SDU",
    };
    const std::string member = name;
    if (member == "GRA_BG_SCHA") {
        // A node of another type leaves the member null and is reported as not assigned.
        background_ = dynamic_cast<eng::Sprite*>(node);
        return background_ != nullptr;
    }
    if (member == "SLD_UPDATE_FILE_SDU") {
        gauge_ = dynamic_cast<kvGaugeSprite*>(node);
        return gauge_ != nullptr;
    }
    for (int i = 0; i < kTextCount; ++i) {
        if (member == kTextMembers[i]) {
            texts_[i] = dynamic_cast<eng::TextLabel*>(node);
            return texts_[i] != nullptr;
        }
    }
    return false;
}

void kvUpdateLayer::completedAnimationSequenceNamed(const char* name) {
    kvCCBLayer::completedAnimationSequenceNamed(name);
    // The three story branches differ in what follows: a stage cleared before goes straight
    // towards the battle, a new visit with nothing to download may still show its story, and
    // otherwise the file list is fetched first.
    if (strcasecmp(name, "OPEN") == 0) {
        if (!storyFlag_) {
            runAnimation("ANI_LOADING");
            scheduleOnce(eng_schedule_selector(kvUpdateLayer::checkVersionAfterDelay), 1.0f);
        } else if (kvPlayerStateLink::stageClearedBefore()) {
            // No story before a stage that was cleared before.
            closeStep_ = 3;
            runAnimation("CLOSE_SN");
        } else if (!downloadNeeded_) {
            closeStep_ = 2;
            runAnimation("CLOSE_SN");
        } else {
            runAnimation("ANI_LOADING_SN");
            scheduleOnce(eng_schedule_selector(kvUpdateLayer::startFileList), 0.1f);
        }
    } else if (strcasecmp(name, "CLOSE") == 0 || strcasecmp(name, "CLOSE_SN") == 0) {
        // Both closing animations end here; closeStep_ must have been set before the animation was
        // started.
        scheduleOnce(eng_schedule_selector(kvUpdateLayer::runCloseStep), 0.1f);
    }
}

void kvUpdateLayer::setText(int type, const std::string& text) {
    // Labels absent from the layout are skipped quietly, so callers need not know which ones
    // exist.
    if (type < 0 || type >= kTextCount || !texts_[type])
        return;
    // A status of 16 bytes stays whole; 17 or more become the first 15 bytes and "..", 17 in all.
    if (type == UPDATE_TEXT_STATUS && text.size() > 16)
        texts_[type]->setString(text.substr(0, 15) + "..");
    else
        texts_[type]->setString(text);
}

void kvUpdateLayer::checkVersionAfterDelay(float) {
    // The scheduler passes a float, while checkVersion takes no argument so that it can also serve
    // as a retry step.
    checkVersion();
}

void kvUpdateLayer::startFileList(float) {
    getFileList();
}

void kvUpdateLayer::checkVersion() {
    const eng::SEL_CallFunc retry = eng_callfunc_selector(kvUpdateLayer::checkVersion);
    try {
        const std::string text =
            kvVersionFile::fetch(kvPlayerStateLink::contentBase() + kvVersionFile::kFileName);
        // An empty text is treated as a failed transfer, not as a version file without content.
        if (text.empty()) {
            error_occured(label("LAB_NETWORK_FAIL_TITLE"), label("LAB_ERROR_TO_REQUEST"), retry);
            return;
        }
        std::string server;
        std::string errors;
        if (!kvVersionFile::readServerVersion(text, server, errors)) {
            error_occured("ERROR", "version.json can not parse : " + errors, retry);
            return;
        }
        const std::string local = InstalledVersion::read();
        if (VersionCheck(local, server)) {
            // Set before the popup appears, because its button runs getFileList, which builds the
            // folder name from this value and refuses an empty one.
            targetVersion_ = server;
            setText(UPDATE_TEXT_STATUS, "Try to get file list from version : " + server);
            kvCommonPopupLayer* popup =
                s_ShowPopup(label("LAB_DATA_UPDATE_DESC").c_str(), label("LAB_DATA_UPDATE_TITLE").c_str(),
                            this, eng_callfunc_selector(kvUpdateLayer::getFileList), nullptr);
            if (popup)
                popup->setText(POPUP_LABEL_YES, label("LAB_OK_BTN"));
        } else {
            // updateComplete stores targetVersion_ in either case; with the local version here it
            // writes back the value already installed.
            targetVersion_ = local;
            setText(UPDATE_TEXT_STATUS, "no update.");
            scheduleOnce(eng_schedule_selector(kvUpdateLayer::updateComplete), 0.01f);
        }
    } catch (const std::exception&) {
        error_occured("ERROR", "checkVersion: unknown error", retry);
    }
}

// Fills entries with name and checksum pairs, or returns false with a text for the popup. One
// refused name empties the whole list, so a partial list is not acted on.
bool kvUpdateLayer::readFileList(const std::string& text,
                                 std::vector<std::pair<std::string, std::string>>& entries,
                                 std::string& error) {
    entries.clear();
    Json::Value root;
    std::string errors;
    if (!eng::parseJson(text, root, &errors)) {
        error = "file_list.json can not parse : " + errors;
        return false;
    }
    // A missing FILE_LIST, or one that is not an array, counts as an empty list. getFileList then
    // has nothing to download and completes.
    Json::Value list = root.isObject() ? root.get("FILE_LIST", Json::Value(Json::arrayValue))
                                       : Json::Value(Json::arrayValue);
    if (!list.isArray())
        list = Json::Value(Json::arrayValue);
    for (const Json::Value& item : list) {
        // Both stay empty when the item lacks the text. An empty checksum cannot equal a 32-digit
        // digest.
        std::string name, checksum;
        if (item.isObject()) {
            if (item["FILENAME"].isString())
                name = item["FILENAME"].asString();
            if (item["MD5CHECKSUM"].isString())
                checksum = item["MD5CHECKSUM"].asString();
        }
        if (!GameFiles::isPlainFileName(name)) {
            entries.clear();
            error = "file_list.json names a file outside the cache folder";
            return false;
        }
        entries.emplace_back(std::move(name), std::move(checksum));
    }
    return true;
}

void kvUpdateLayer::getFileList() {
    const eng::SEL_CallFunc retry = eng_callfunc_selector(kvUpdateLayer::getFileList);
    // Every pass starts afresh, so that a retry never lists a file twice.
    downloadList_.clear();
    pakRecord_ = kvPakFileMgr();
    fileIndex_ = 0;
    fileCount_ = 0;
    progress_ = 0.0f;
    progressStep_ = 0.0f;
    try {
        if (storyFlag_ && storyNumber_ == 0) {
            error_occured("ERROR", "get file list json but update_story_version is not correct", retry);
            return;
        }
        // The retry goes to checkVersion instead of this method, since that is the step that fills
        // targetVersion_.
        if (!storyFlag_ && targetVersion_.empty()) {
            error_occured("ERROR", "get file list json but update_version is not correct",
                          eng_callfunc_selector(kvUpdateLayer::checkVersion));
            return;
        }
        const std::string base = kvPlayerStateLink::contentBase();
        // Story number 5 gives base + "story/5"; the general update uses the version text as the
        // folder name.
        const std::string folder =
            storyFlag_ ? base + "story/" + std::to_string(storyNumber_) : base + "update/" + targetVersion_;
        const std::string text = kvVersionFile::fetch(folder + "/file_list.json");
        if (text.empty()) {
            error_occured(label("LAB_NETWORK_FAIL_TITLE"), label("LAB_ERROR_TO_REQUEST"), retry);
            return;
        }
        downloadBase_ = folder + "/";
        std::vector<std::pair<std::string, std::string>> listed;
        std::string refused;
        if (!readFileList(text, listed, refused)) {
            error_occured("ERROR", refused, retry);
            return;
        }
        const std::string cache = eng::FileUtils::getInstance()->getCachePath();
        // The target folders are made before any download, so a failure shows up here and not
        // halfway through the files.
        if (storyFlag_) {
            if (!GameFiles::makePrivateDirectory(cache + "story/")) {
                error_occured("ERROR", "can not make dir : " + cache + "story/", retry);
                return;
            }
        } else {
            if (!GameFiles::makePrivateDirectory(cache + "sounds/")) {
                error_occured("ERROR", "can not make dir : " + cache + "sounds/", retry);
                return;
            }
            if (!GameFiles::makePrivateDirectory(cache + "DATA/")) {
                error_occured("SQLITE ERROR", "can not make dir : " + cache + "DATA/", retry);
                return;
            }
        }
        pakRecord_.Load();
        for (const auto& [name, checksum] : listed) {
            // A pak is unpacked from memory and leaves no file of its own to hash, so the record
            // of finished paks decides whether it is needed.
            if (hasPakExtension(name)) {
                if (!pakRecord_.CheckFile(name, checksum))
                    downloadList_.emplace_back(name, checksum);
                continue;
            }
            const std::string path = localPath(name);
            std::vector<unsigned char> bytes;
            // A file that is missing or unreadable, or whose digest differs, is put on the list; a
            // matching one is skipped. A pass after an interrupted update therefore fetches just
            // the rest.
            if (!eng::FileUtils::getInstance()->getFileData(path, bytes) ||
                str2md5(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != checksum)
                downloadList_.emplace_back(name, checksum);
        }
        fileCount_ = static_cast<int>(downloadList_.size());
        // With nothing to fetch the update completes at once, which also keeps the division below
        // from meeting a count of 0.
        if (fileCount_ == 0) {
            showGauge(100.0f);
            progress_ = 1.0f;
            scheduleOnce(eng_schedule_selector(kvUpdateLayer::updateComplete), 0.01f);
            return;
        }
        setText(UPDATE_TEXT_PERCENT, "0%");
        setText(UPDATE_TEXT_FILE_TOTAL, std::to_string(fileCount_));
        // Each file counts the same whatever its size: with 4 files every one moves the gauge by
        // 0.25.
        progressStep_ = 1.0f / static_cast<float>(fileCount_);
        scheduleOnce(eng_schedule_selector(kvUpdateLayer::updateStart), 0.01f);
    } catch (const std::exception&) {
        error_occured("ERROR", "getFileList: unknown error", retry);
    }
}

std::string kvUpdateLayer::cacheJoin(const std::string& folder, const std::string& name) {
    // An empty path means the name was refused; install and uncompressPak both treat it as a
    // failure.
    if (!GameFiles::isPlainFileName(name))
        return std::string();
    return eng::FileUtils::getInstance()->getCachePath() + folder + name;
}

bool kvUpdateLayer::hasPakExtension(const std::string& name) {
    // The case is ignored here, so "a.pak" and "a.PAK" both count, unlike the tests for mp3 and
    // sqlite.
    return name.find('.') != std::string::npos && strcasecmp(extensionOf(name).c_str(), "PAK") == 0;
}

std::string kvUpdateLayer::localPath(const std::string& name) const {
    // getFileList checks old copies and install writes new ones through this same mapping. If the
    // two disagreed, files would be fetched again on every pass.
    if (storyFlag_)
        return cacheJoin("story/", name);
    const std::string ext = extensionOf(name);
    if (ext == "mp3")
        return cacheJoin("sounds/", name);
    if (ext == "sqlite")
        return cacheJoin("DATA/", name);
    return cacheJoin("", name);
}

// Has a side effect: for a general update's database it closes the open one. Call it when about to
// write; localPath gives the same path without that.
std::string kvUpdateLayer::getWriteFileName(const std::string& name) {
    std::string path = localPath(name);
    if (!path.empty() && !storyFlag_ && extensionOf(name) == "sqlite") {
        // Dropped before its file is replaced; loaded from the new file on its next use.
        kvSqlite3Mgr::DeleteInstance();
        kvSqlite3Mgr::EnableCreateInstance();
    }
    return path;
}

// Works in two passes: the first checks every name and path, the second writes. A write that fails
// in the second pass leaves the entries before it in place, but the pak is not recorded as
// complete.
bool kvUpdateLayer::uncompressPak(const kvPakFile& pak) {
    // Every entry is checked before anything is written.
    std::vector<std::string> targets;
    for (int i = 0; i < pak.Size(); ++i) {
        kvPakFile::CONTENT_INFO info;
        if (!pak.GetContentInfo(i, info) || !kvPakFile::isPlainEntryName(info.name))
            return false;
        // Built here just to be tested; the second pass builds the path again through
        // getWriteFileName, which also closes the database where needed.
        targets.push_back(localPath(info.name));
        if (targets.back().empty())
            return false;
    }
    for (int i = 0; i < pak.Size(); ++i) {
        std::uint32_t length = 0;
        std::unique_ptr<unsigned char[]> bytes(pak.GetContentDataByIndex(i, length));
        // A null pointer with length 0 is an empty entry and is written as an empty file; null
        // with any other length is a failure.
        if (!bytes && length != 0)
            return false;
        kvPakFile::CONTENT_INFO info;
        // The result needs no test, as the first pass has already read this entry's information.
        pak.GetContentInfo(i, info);
        if (!install(getWriteFileName(info.name),
                     std::string_view(reinterpret_cast<const char*>(bytes.get()), length)))
            return false;
    }
    // The record claims the pak only once its entries are on the disk.
    return flushes().finish();
}

bool kvUpdateLayer::install(const std::string& path, std::string_view bytes) {
    eng::FlushQueue& queue = flushes();
    // A failure the queue noted for an earlier file stops this one as well. The caller then ends
    // the download with the limit popup.
    if (path.empty() || queue.failed() ||
        !eng::FileUtils::getInstance()->writeFileAtomically(path, bytes, &queue))
        return false;
    // The database is read again at its next use, which must find the new file.
    if (!storyFlag_ && extensionOf(path) == "sqlite")
        return queue.wait();
    return true;
}

eng::FlushQueue& kvUpdateLayer::flushes() {
    // Created at the first write. Elsewhere a null flushes_ means that nothing has been written
    // and there is nothing to wait for.
    if (!flushes_)
        flushes_ = std::make_unique<eng::FlushQueue>();
    return *flushes_;
}

std::string kvUpdateLayer::str2md5(const char* bytes, size_t length) {
    kv::MD5_CTX ctx;
    kv::MD5_Init(&ctx);
    // The digest does not depend on the piece size: 1300 bytes go in as 512, 512 and 276. With
    // length 0 the loop is skipped and the digest is that of empty input.
    for (size_t done = 0; done < length;) {
        size_t piece = length - done < 512 ? length - done : 512;
        kv::MD5_Update(&ctx, bytes + done, piece);
        done += piece;
    }
    unsigned char digest[16];
    kv::MD5_Final(digest, &ctx);
    char hex[33];
    // Each call writes two digits and a terminator that the next call overwrites; the last one
    // lands in hex[32], hence 33 bytes. The digits are lower case, and the comparisons with the
    // listed checksum are exact.
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return std::string(hex, 32);
}

void kvUpdateLayer::error_occured(const std::string& title, const std::string& text,
                                  eng::SEL_CallFunc retry) {
    // What was fetched before the failure is installed by the time the popup shows.
    if (flushes_)
        flushes_->wait();
    // Kept in members because the popup is shown by a later scheduled call. Its button leads
    // through retryFunction and, a second later, runRetryStep to the remembered step.
    errorTitle_ = title;
    errorText_ = text;
    retryStep_ = retry;
    scheduleOnce(eng_schedule_selector(kvUpdateLayer::ShowErrorPopup), 0.1f);
}

void kvUpdateLayer::ShowErrorPopup(float) {
    s_ShowPopup(errorText_.c_str(), errorTitle_.c_str(), this,
                eng_callfunc_selector(kvUpdateLayer::retryFunction), nullptr);
}

void kvUpdateLayer::retryFunction() {
    scheduleOnce(eng_schedule_selector(kvUpdateLayer::runRetryStep), 1.0f);
}

void kvUpdateLayer::runRetryStep(float) {
    // The step is a member function called on this layer, so a retry must be a method without
    // arguments.
    if (retryStep_)
        (this->*retryStep_)();
}

void kvUpdateLayer::updateStart(float) {
    if (!downloadBase_.empty() && fileIndex_ >= 0 && fileIndex_ < fileCount_)
        downloadNext();
}

void kvUpdateLayer::downloadNext() {
    // Also reached as a retry step. After a stop or the last file the cursor is -1 and no request
    // goes out.
    if (fileIndex_ < 0 || fileIndex_ >= fileCount_)
        return;
    sendRequest(fileIndex_);
}

void kvUpdateLayer::sendRequest(int index) {
    // The index is not checked here; callers must keep it below fileCount_.
    const auto& entry = downloadList_[static_cast<size_t>(index)];
    auto* request = new eng::HttpRequest();
    request->setUrl(downloadBase_ + entry.first);
    request->setRequestType(eng::HttpRequest::Type::Get);
    // downloadFile recognises the answer by this text, so both places must build it in the same
    // way.
    request->setTag(entry.first + "/" + entry.second);
    request->setResponseCallback(this, eng_httpresponse_selector(kvUpdateLayer::downloadFile));
    eng::HttpClient* client = eng::HttpClient::getInstance();
    client->setTimeoutForConnect(10);
    client->send(request);
    request->release();
}

// Returns an empty text to accept the answer. "checksum" makes the caller request the same file
// again, and "pak" makes it fetch the list anew. For an accepted pak the opened archive is handed
// back in pak, so it is not parsed twice.
std::string kvUpdateLayer::refuseAnswer(const std::string& name, const std::string& checksum,
                                        eng::HttpResponse* response, std::unique_ptr<kvPakFile>& pak) {
    const std::vector<char>& body = response->responseData();
    if (str2md5(body.data(), body.size()) != checksum)
        return "checksum";
    // A database that does not open would stay for good (its checksum matches the list): refused
    // like a damaged transfer, the old copy kept.
    if (!storyFlag_ && extensionOf(name) == "sqlite" && !kvSqlite3Mgr::isDatabase(body.data(), body.size()))
        return "checksum";
    if (hasPakExtension(name)) {
        pak.reset(kvPakFile::CreateFromBytes(std::vector<unsigned char>(body.begin(), body.end())));
        if (!pak)
            return "pak";
        for (int i = 0; i < pak->Size(); ++i) {
            kvPakFile::CONTENT_INFO info;
            if (!pak->GetContentInfo(i, info) || !kvPakFile::isPlainEntryName(info.name))
                return "pak";
            // Databases inside a pak are tested before the first entry is written. Story mode
            // skips this, as its files go to "story/" and do not replace the game's database.
            if (!storyFlag_ && extensionOf(info.name) == "sqlite") {
                std::uint32_t length = 0;
                std::unique_ptr<unsigned char[]> bytes(pak->GetContentDataByIndex(i, length));
                if (!kvSqlite3Mgr::isDatabase(reinterpret_cast<const char*>(bytes.get()), length))
                    return "pak";
            }
        }
    }
    return std::string();
}

void kvUpdateLayer::downloadFile(eng::HttpClient*, eng::HttpResponse* response) {
    // Answers that come in after the cursor was set to -1 end here.
    if (fileIndex_ < 0 || fileIndex_ >= fileCount_ || !response || !response->getHttpRequest())
        return;
    const std::string& tag = response->getHttpRequest()->getTag();
    const auto& entry = downloadList_[static_cast<size_t>(fileIndex_)];
    // Only the answer for the entry at the cursor counts; one sent ahead of a refused file is stale.
    if (tag != entry.first + "/" + entry.second)
        return;
    const std::string name = entry.first;
    const std::string checksum = entry.second;
    if (!response->isSucceed() || response->getResponseCode() != 200) {
        // The cursor has not moved, so downloadNext requests this same file again.
        error_occured(label("LAB_NETWORK_FAIL_TITLE"), label("LAB_ERROR_TO_REQUEST"),
                      eng_callfunc_selector(kvUpdateLayer::downloadNext));
        return;
    }
    // The next transfer runs while this file is checked and written.
    if (fileIndex_ + 1 < fileCount_)
        sendRequest(fileIndex_ + 1);

    std::unique_ptr<kvPakFile> pak;
    const std::string refused = refuseAnswer(name, checksum, response, pak);
    if (refused == "pak") {
        // The listed pak itself is unusable: a fresh pass over the list fetches its replacement.
        error_occured("ERROR", "can not unpack : " + name, eng_callfunc_selector(kvUpdateLayer::getFileList));
        return;
    }
    if (!refused.empty()) {
        error_occured(label("LAB_NETWORK_FAIL_TITLE"), label("LAB_ERROR_TO_REQUEST"),
                      eng_callfunc_selector(kvUpdateLayer::downloadNext));
        return;
    }
    // Moved once the answer is accepted, before the write. If the write fails, stopWithLimitPopup
    // sets the cursor to -1, and the answer to the request already sent for the next file is
    // ignored.
    fileIndex_ += 1;
    progress_ += progressStep_;

    if (pak) {
        // Unpacked from memory: the pak itself would only be written to be deleted again.
        if (localPath(name).empty() || !uncompressPak(*pak)) {
            stopWithLimitPopup();
            return;
        }
        // Recorded after uncompressPak has finished the flush queue. A pak that failed stays
        // unrecorded and is listed again by the next pass.
        pakRecord_.ProcessComplete(name);
    } else {
        const std::vector<char>& body = response->responseData();
        if (!install(getWriteFileName(name), std::string_view(body.data(), body.size()))) {
            stopWithLimitPopup();
            return;
        }
    }
    // The fraction is a running single-precision sum, so twelve steps of 1/12 end just below 1.
    const float percent = progress_ * 100.0f;
    // The cast drops the fraction, so a sum just below 1 shows as "99%". With 4 files the steps of
    // 0.25 add up exactly and the last shows "100%".
    setText(UPDATE_TEXT_PERCENT, std::to_string(static_cast<int>(percent)) + "%");
    setText(UPDATE_TEXT_STATUS, name);
    showGauge(percent);
    if (fileIndex_ >= fileCount_) {
        // Closes the download, so a repeated or late answer cannot advance it during the short
        // delay before updateComplete.
        fileIndex_ = -1;
        scheduleOnce(eng_schedule_selector(kvUpdateLayer::updateComplete), 0.01f);
    }
}

// Ends the download after a failed write or flush. Story mode still goes on to the battle, while
// the general update returns to the logo scene. The new version is not stored on this path, so the
// next check compares against the old one.
void kvUpdateLayer::stopWithLimitPopup() {
    fileIndex_ = -1;
    if (flushes_)
        flushes_->wait();
    if (storyFlag_)
        s_ShowPopup(label("LAB_SCUPDATE_LIMIT_DESC").c_str(), label("LAB_SCUPDATE_LIMIT_TITLE").c_str(), this,
                    eng_callfunc_selector(kvUpdateLayer::TryToGotoBattle), nullptr);
    else
        s_ShowPopup(label("LAB_UPDATE_LIMIT_DESC").c_str(), label("LAB_UPDATE_LIMIT_TITLE").c_str(), this,
                    eng_callfunc_selector(kvUpdateLayer::cbGoBackScreen), nullptr);
}

void kvUpdateLayer::showGauge(float percent) {
    // The value is kept even when there is no bar to show it.
    gaugePercent_ = percent;
    if (eng::ProgressBar* bar = gauge_ ? gauge_->getBar() : nullptr)
        bar->setPercentage(percent);
}

void kvUpdateLayer::updateComplete(float) {
    // The files and their folder entries reach the disk before anything relies on them; the version
    // is stored only after the files it names are durable.
    if (flushes_ && !flushes_->finish()) {
        // Reached when every file was written but the flush failed; the version stays as it was.
        stopWithLimitPopup();
        return;
    }
    setText(UPDATE_TEXT_STATUS, "Update Complete");
    if (storyFlag_) {
        // Set before the animation starts, because the animation's end schedules runCloseStep,
        // which reads it.
        closeStep_ = 2;
        runAnimation("CLOSE_SN");
        return;
    }
    closeStep_ = 7;
    eng::Settings* settings = eng::Settings::getInstance();
    // If the program ends before this point, the old version remains and the next start checks
    // again; files already in place match their checksums and are not fetched twice.
    settings->setStringForKey(InstalledVersion::kSetting, targetVersion_);
    settings->flush();
    runAnimation("CLOSE");
}

void kvUpdateLayer::runCloseStep(float) {
    // 2 follows a story download or one that was not needed, 3 a stage cleared before, and 7 the
    // general update. With other values the layer stays where it is.
    switch (closeStep_) {
    case 2:
        if (kvPlayerStateLink::stageIsNew())
            gotoStory();
        else
            TryToGotoBattle();
        break;
    case 3:
        TryToGotoBattle();
        break;
    case 7:
        gotoLogin();
        break;
    default:
        break;
    }
}

void kvUpdateLayer::gotoStory() {
    const int replay = kvPlayerStateLink::replayStage();
    // -1 means no replay is under way; otherwise the replayed stage takes precedence over the
    // current one.
    const int stage = replay != -1 ? replay : kvPlayerStateLink::currentStage();
    const std::string before = kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(
        "QuestData_SAreaData", stage, "BeforeSceneNumber");
    // Compared as text: exactly "0" means the stage has no scene before it, and the battle follows
    // directly.
    if (before != "0")
        changeTo(SCENE_DRAMA);
    else
        TryToGotoBattle();
}

void kvUpdateLayer::TryToGotoBattle() {
    // A replay goes to the drama scene instead of a battle, so no helper is recorded and no battle
    // is started for it.
    if (kvPlayerStateLink::replayStage() != -1) {
        changeTo(SCENE_DRAMA);
        return;
    }
    // Arms gotoBattle, which moves the step from 1 to 2 and then to 3.
    battleStep_ = 1;
    scheduleOnce(eng_schedule_selector(kvUpdateLayer::gotoBattle), 0.1f);
}

void kvUpdateLayer::gotoBattle(float) {
    if (battleStep_ == 1) {
        // The borrowed helper's use is recorded before the stage starts, as on every road to a battle.
        kvUserHelperMgr* helpers = kvUserHelperMgr::Instance();
        // Without a borrowed helper there is nothing to record, and the battle starts all the
        // same.
        if (GAME_USER_INFO* helper = helpers ? helpers->getHelper() : nullptr)
            helpers->notifyUseHelper(helper->uniqueId);
        battleStep_ = 2;
    }
    // A second call finds step 3 and returns, so the battle is not started twice.
    if (battleStep_ != 2)
        return;
    kvPlayerStateLink::startBattle(kvPlayerStateLink::currentStage());
    battleStep_ = 3;
    const bool skipped = eng::Settings::getInstance()->getBoolForKey("SkipTutorial", false);
    if (kvPlayerStateLink::isTutorial() && !skipped) {
        // The number itself travels in the pointer argument: a tutoAnimNum of 2 is passed as the
        // value 3. The receiver must cast it back and not dereference it.
        const std::intptr_t step = kvPlayerStateLink::tutoAnimNum() + 1;
        changeTo(SCENE_TUTORIAL_BATTLE, reinterpret_cast<void*>(step));
    } else {
        changeTo(SCENE_BATTLE);
    }
}

void kvUpdateLayer::gotoLogin() {
    kvSceneChangeMgr::instance()->startTitleScene();
}

void kvUpdateLayer::cbGoBackScreen() {
    // The music is stopped before the change, so it does not play on into the logo scene.
    kvSoundMgr::instance()->stopBGM();
    changeTo(SCENE_LOGO);
}
