/*
 * Reads the deployment file into one shared object and hands out its values. A load first empties
 * the object, checks the required parts into local variables and copies them over only when all of
 * them are valid, so a failed load never leaves a mixture of old and new values. The page
 * addresses are optional and fall back to empty strings. The loaded flag is set last, and the
 * credential and service lookups return null until then.
 */
#include "framework/kvDeploymentConfig.h"

#include "eng/base/JsonParse.h"
#include "eng/storage/FileUtils.h"

#include <json/json.h>

#include <memory>
#include <vector>

namespace {
// A function-local static is built on first use, so the path can be set even while other statics
// are being initialised.
std::string& filePath() {
    static std::string path;
    return path;
}

// Needs sets to be a JSON object. A missing name reads as null and fails the array test, as does a
// list of three or five strings. On failure out may already hold some of the values, so callers
// pass a local set.
bool readSet(const Json::Value& sets, const char* name, kvDeploymentConfig::CredentialSet& out) {
    const Json::Value& list = sets[name];
    if (!list.isArray() || list.size() != 4)
        return false;
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        if (!list[i].isString())
            return false;
        out.values[i] = list[i].asString();
    }
    return true;
}
} // namespace

kvDeploymentConfig* kvDeploymentConfig::instance() {
    static kvDeploymentConfig config;
    return &config;
}

void kvDeploymentConfig::setFilePath(const std::string& path) {
    filePath() = path;
}

// The default is filled in when the path is first needed and then kept; setting an empty path
// brings the default back at the next call.
const std::string& kvDeploymentConfig::getFilePath() {
    if (filePath().empty())
        filePath() = eng::FileUtils::getInstance()->getPackageRoot() + kDefaultFileName;
    return filePath();
}

void kvDeploymentConfig::clear() {
    loaded_ = false;
    serverBase_.clear();
    socialPage_.clear();
    storePage_.clear();
    shopTermsPage_.clear();
    termsPage_.clear();
    helpDeskBase_.clear();
    supportMail_.clear();
    tipsPage_.clear();
    videoPage_.clear();
    faqPage_.clear();
    licensePage_.clear();
    communityPage_.clear();
    origin_ = qa_ = dev_ = CredentialSet{};
    pairs_ = {};
}

// Can be called again: the earlier values are dropped before the file is read, so after a failure
// they are gone as well.
bool kvDeploymentConfig::load() {
    clear();
    std::vector<unsigned char> bytes;
    if (!eng::FileUtils::getInstance()->getFileData(getFilePath(), bytes))
        return false;
    Json::Value root;
    // The bytes carry no terminating zero, so the view passes their length along; bytes must stay
    // alive until parsing ends.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!eng::parseJson(text, root) || !root.isObject())
        return false;
    const Json::Value& base = root["serverBase"];
    const Json::Value& sets = root["credentialSets"];
    const Json::Value& pairs = root["servicePairs"];
    // These type checks must precede the keyed and indexed reads below, which need a real object
    // and a real array.
    if (!base.isString() || !sets.isObject() || !pairs.isArray() || pairs.size() != 2) {
        clear();
        return false;
    }
    CredentialSet origin, qa, dev;
    if (!readSet(sets, "ORIGIN", origin) || !readSet(sets, "QA", qa) || !readSet(sets, "DEV", dev))
        return false;
    // Both pairs are collected here first, so a bad second pair does not leave the first one in
    // the members.
    std::array<ServicePair, 2> read;
    for (Json::ArrayIndex i = 0; i < 2; ++i) {
        const Json::Value& p = pairs[i];
        if (!p.isObject() || !p["id"].isString() || !p["key"].isString())
            return false;
        read[i] = ServicePair{p["id"].asString(), p["key"].asString()};
    }
    serverBase_ = base.asString();
    // Site addresses of the build; a file without them opens nothing there.
    socialPage_ = root["socialPage"].isString() ? root["socialPage"].asString() : std::string();
    storePage_ = root["storePage"].isString() ? root["storePage"].asString() : std::string();
    const Json::Value& terms = root["shopTermsPage"];
    shopTermsPage_ = terms.isString() ? terms.asString() : "";
    termsPage_ = root["termsPage"].isString() ? root["termsPage"].asString() : std::string();
    helpDeskBase_ = root["helpDeskBase"].isString() ? root["helpDeskBase"].asString() : std::string();
    supportMail_ = root["supportMail"].isString() ? root["supportMail"].asString() : std::string();
    tipsPage_ = root["tipsPage"].isString() ? root["tipsPage"].asString() : std::string();
    videoPage_ = root["videoPage"].isString() ? root["videoPage"].asString() : std::string();
    faqPage_ = root["faqPage"].isString() ? root["faqPage"].asString() : std::string();
    licensePage_ = root["licensePage"].isString() ? root["licensePage"].asString() : std::string();
    communityPage_ = root["communityPage"].isString() ? root["communityPage"].asString() : std::string();
    origin_ = origin;
    qa_ = qa;
    dev_ = dev;
    pairs_ = read;
    loaded_ = true;
    return true;
}

// The pointer leads into the shared object: it stays valid, but a later load changes the strings
// behind it. Names are matched exactly, including case.
const kvDeploymentConfig::CredentialSet* kvDeploymentConfig::getCredentialSet(const std::string& name) const {
    if (!loaded_)
        return nullptr;
    if (name == "ORIGIN")
        return &origin_;
    if (name == "QA")
        return &qa_;
    if (name == "DEV")
        return &dev_;
    return nullptr;
}

const kvDeploymentConfig::ServicePair* kvDeploymentConfig::getServicePair(int index) const {
    if (!loaded_ || index < 0 || index > 1)
        return nullptr;
    return &pairs_[static_cast<size_t>(index)];
}
