/*
 * Checks that the deployment file is loaded as a whole or not at all. One test reads the shipped
 * file and checks the form of its entries, another feeds in broken files, and the last checks the
 * default location. The config is a process-wide singleton, so loaded values outlive a single
 * load() call, and the failure test depends on that to show that old values are cleared.
 */
#include "framework/kvDeploymentConfig.h"

#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"

#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Requires the exact length and that every character passes the given test. The cast to unsigned
// char is needed because the <cctype> functions are undefined for negative values, which a plain
// char can hold.
bool allOf(const std::string& s, size_t length, int (*is)(int)) {
    if (s.size() != length)
        return false;
    for (char c : s)
        if (!is(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Upper-case digits are refused. It takes and returns int so that it fits the same function
// pointer as std::isdigit.
int isLowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}

// The file's location is process-wide: each test starts from the default and leaves it there.
class DeploymentConfig : public ::testing::Test {
protected:
    void SetUp() override { kvDeploymentConfig::setFilePath(""); }
    void TearDown() override { kvDeploymentConfig::setFilePath(""); }
};

// The shipped file holds dummy values of the deployment's forms.
TEST_F(DeploymentConfig, ShippedFileHasTheStatedForms) {
    kvDeploymentConfig::setFilePath(std::string(ORV_SOURCE_DIR) + "/Resources/deployment.json");
    kvDeploymentConfig* config = kvDeploymentConfig::instance();
    ASSERT_TRUE(config->load());
    // rfind with position 0 can match only at the very start, so this is a prefix check. The line
    // after it compares the last 8 characters, the length of "/Vostrel".
    EXPECT_EQ(config->getServerBase().rfind("https://", 0), 0u);
    EXPECT_EQ(config->getServerBase().substr(config->getServerBase().size() - 8), "/Vostrel");
    const auto* origin = config->getCredentialSet("ORIGIN");
    ASSERT_NE(origin, nullptr);
    EXPECT_TRUE(allOf(origin->values[0], 32, isLowerHex));
    EXPECT_TRUE(allOf(origin->values[1], 24, isLowerHex));
    EXPECT_TRUE(allOf(origin->values[2], 40, isLowerHex));
    EXPECT_TRUE(allOf(origin->values[3], 60, std::isalnum));
    // These two sets share one form, a 15-digit number followed by 32 hex digits, twice over;
    // ORIGIN has four values of different lengths and is checked on its own above.
    for (const char* name : {"QA", "DEV"}) {
        const auto* set = config->getCredentialSet(name);
        ASSERT_NE(set, nullptr);
        EXPECT_TRUE(allOf(set->values[0], 15, std::isdigit)) << name;
        EXPECT_TRUE(allOf(set->values[1], 32, isLowerHex)) << name;
        EXPECT_TRUE(allOf(set->values[2], 15, std::isdigit)) << name;
        EXPECT_TRUE(allOf(set->values[3], 32, isLowerHex)) << name;
    }
    // An unknown name gives null and does not fall back to another set.
    EXPECT_EQ(config->getCredentialSet("PROD"), nullptr);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(config->getServicePair(i), nullptr);
        EXPECT_TRUE(allOf(config->getServicePair(i)->id, 15, std::isdigit));
        EXPECT_TRUE(allOf(config->getServicePair(i)->key, 32, isLowerHex));
    }
    // Two pairs exist, so index 2 is the first one past the end.
    EXPECT_EQ(config->getServicePair(2), nullptr);
    // Nothing of it reaches the settings store.
    EXPECT_FALSE(eng::Settings::getInstance()->hasKey("serverBase"));
}

// Each case loads the good file first and the broken one second. Without the good load, the empty
// results at the end would hold trivially and would not show that a failed load discards earlier
// values.
TEST_F(DeploymentConfig, BadFilesLeaveNothingLoaded) {
    Sandbox sandbox;
    const std::string good = std::string(ORV_SOURCE_DIR) + "/Resources/deployment.json";
    std::string text = Sandbox::readFile(good);
    // The last two cases are valid JSON with the wrong shape: one has a credential set of one
    // value where four are needed, the other a single service pair where two are needed.
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"missing", ""},
        {"not json", "{ \"serverBase\": "},
        {"truncated", text.substr(0, text.size() / 2)},
        {"set too short", R"({"serverBase": "https://x/Vostrel", "credentialSets": {"ORIGIN": ["a"],
            "QA": ["1","2","3","4"], "DEV": ["1","2","3","4"]},
            "servicePairs": [{"id": "1", "key": "2"}, {"id": "3", "key": "4"}]})"},
        {"pair missing", R"({"serverBase": "https://x/Vostrel", "credentialSets": {
            "ORIGIN": ["1","2","3","4"], "QA": ["1","2","3","4"], "DEV": ["1","2","3","4"]},
            "servicePairs": [{"id": "1", "key": "2"}]})"},
    };
    kvDeploymentConfig* config = kvDeploymentConfig::instance();
    for (const Case& c : cases) {
        kvDeploymentConfig::setFilePath(good);
        ASSERT_TRUE(config->load());
        std::string path = sandbox.writable() + "deployment.json";
        // Removes the file left by the previous case, so that a case without content really finds
        // no file.
        std::remove(path.c_str());
        // Empty content means that no file is written at all, which is how the "missing" case is
        // made.
        if (!c.content.empty())
            Sandbox::writeFile(path, c.content);
        kvDeploymentConfig::setFilePath(path);
        EXPECT_FALSE(config->load()) << c.name;
        EXPECT_FALSE(config->isLoaded()) << c.name;
        EXPECT_EQ(config->getServerBase(), "") << c.name;
        EXPECT_EQ(config->getCredentialSet("ORIGIN"), nullptr) << c.name;
        EXPECT_EQ(config->getServicePair(0), nullptr) << c.name;
    }
}

// No explicit path is given after SetUp, so the location must follow the package root set here.
TEST_F(DeploymentConfig, DefaultLocationIsThePackageRoot) {
    eng::FileUtils::getInstance()->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
    EXPECT_EQ(kvDeploymentConfig::getFilePath(), std::string(ORV_SOURCE_DIR) + "/Resources/deployment.json");
}

} // namespace
