/*
 * Prepares what a client and a game server on loopback need: the CA's files come first, since
 * their paths go into the server's settings, and the client's deployment is written out and then
 * loaded back from that file.
 */
#include "LoopbackServers.h"

#include "eng/base/JsonParse.h"
#include "framework/kvDeploymentConfig.h"

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>

bool readJsonFile(const std::string& path, Json::Value& out) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in && eng::parseJson(text.str(), out);
}

bool writePrivateFile(const std::string& path, const std::string& text) {
    std::error_code ignored;
    // Opening an existing file would keep its old mode, so it is removed first; the umask of 077
    // then turns the usual 0666 into 0600.
    std::filesystem::remove(path, ignored);
    const mode_t old = ::umask(077);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ::umask(old);
    out << text;
    // Closing flushes the text, so a failed write shows in the result.
    out.close();
    return static_cast<bool>(out);
}

TestCaFiles createPrivateTestCa(const std::string& dir) {
    const mode_t old = ::umask(077);
    TestCaFiles ca;
    try {
        ca = createTestCa(dir);
    } catch (...) {
        ::umask(old);
        // The process-wide umask is restored on this path too before the error goes on.
        throw;
    }
    ::umask(old);
    return ca;
}

GameServerConfig loopbackServerConfig(const TestCaFiles& ca, const std::string& signingKey,
                                      const std::string& fixturesDir, const std::string& logFile) {
    GameServerConfig config;
    config.certFile = ca.serverCert;
    config.keyFile = ca.serverKey;
    config.signingKey = signingKey;
    config.fixturesDir = fixturesDir;
    config.logFile = logFile;
    config.lifetimeSeconds = 60;
    // About 1.1 trillion seconds, wider than the gap between the two clocks.
    config.maxClockSkewSeconds = 1L << 40;
    config.serviceTime = kHostClockStart;
    return config;
}

void pointDeploymentAt(Json::Value deployment, const std::string& serverBase, const std::string& file) {
    deployment["serverBase"] = serverBase;
    if (!writePrivateFile(file, Json::writeString(Json::StreamWriterBuilder(), deployment)))
        throw std::runtime_error("cannot write the deployment file");
    kvDeploymentConfig::setFilePath(file);
    if (!kvDeploymentConfig::instance()->load())
        throw std::runtime_error("the deployment file does not load");
}
