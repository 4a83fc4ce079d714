/*
 * Builds a configuration as JSON in memory, writes it to the given path, points the game's
 * configuration object at that path and has it load the file. The game thus goes through its
 * normal loading code, and the result of that load is what the caller gets.
 */
#include "support/DeploymentFile.h"

#include "framework/kvDeploymentConfig.h"
#include "support/Sandbox.h"

#include <json/json.h>

bool installDeploymentFile(const std::string& path, const std::string& serverBase,
                           const std::string& signingKey) {
    // Makes one credential set as an array whose order matters, since the entries have no names. A
    // given signing key replaces the second entry, so all three sets then share that key.
    auto set = [&](const char* a, const char* b, const char* c, const char* d) {
        Json::Value list(Json::arrayValue);
        list.append(a);
        list.append(signingKey.empty() ? std::string(b) : signingKey);
        list.append(c);
        list.append(d);
        return list;
    };
    Json::Value root;
    root["serverBase"] = serverBase;
    root["shopTermsPage"] = "https://www.example.invalid/shop_terms.html";
    root["termsPage"] = "https://terms.example.test/terms.html";
    root["helpDeskBase"] = "https://help.example.test/form.php";
    root["supportMail"] = "help@example.test";
    root["tipsPage"] = "https://tips.example.test/orvanthe";
    root["videoPage"] = "https://video.example.test/orvanthe";
    root["faqPage"] = "https://help.example.test/orvanthe/?site=orv01";
    root["licensePage"] = "https://docs.example.test/orvanthe/license.html";
    root["communityPage"] = "https://wiki.example.test/orvanthe/";
    root["credentialSets"]["ORIGIN"] = set("00112233445566778899aabbccddeeff", "0123456789abcdef01234567",
                                           "ffeeddccbbaa99887766554433221100aabbccdd",
                                           "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJz");
    root["credentialSets"]["QA"] = set("100000000000001", "11111111111111111111111111111111",
                                       "100000000000002", "22222222222222222222222222222222");
    root["credentialSets"]["DEV"] = set("200000000000001", "33333333333333333333333333333333",
                                        "200000000000002", "44444444444444444444444444444444");
    // The index becomes the last digit of both texts, which keeps the two pairs distinct.
    for (int i = 0; i < 2; ++i) {
        Json::Value pair;
        pair["id"] = "30000000000000" + std::to_string(i);
        pair["key"] = "5555555555555555555555555555555" + std::to_string(i);
        // Appending to a member that does not exist yet turns it into an array.
        root["servicePairs"].append(pair);
    }
    Sandbox::writeFile(path, Json::writeString(Json::StreamWriterBuilder(), root));
    // The path has to be set before load() is called.
    kvDeploymentConfig::setFilePath(path);
    return kvDeploymentConfig::instance()->load();
}
