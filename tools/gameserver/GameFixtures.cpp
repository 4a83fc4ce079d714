/*
 * Fills the fixture object from a folder of JSON files, checking each file's top-level type as it
 * is read. The fixed set of files is mandatory and the first bad one ends the load with an Error.
 * Whole answers per endpoint are optional and are added afterwards, one path at a time, to the map
 * of the same object.
 */
#include "GameFixtures.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace gamesrv {

namespace {

Json::Value readJson(const std::filesystem::path& file, Json::ValueType type) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw GameFixtures::Error("cannot read fixture " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // The parser takes raw pointers, so the text needs a named string that outlives the call.
    std::string s = text.str();
    if (!reader->parse(s.data(), s.data() + s.size(), &root, &errors))
        throw GameFixtures::Error("fixture " + file.string() + " is not valid JSON: " + errors);
    // The comparison is exact, so a file holding just null is refused where an object or array is
    // expected.
    if (root.type() != type)
        throw GameFixtures::Error("fixture " + file.string() + " has the wrong JSON type");
    return root;
}

} // namespace

GameFixtures GameFixtures::load(const std::string& dir) {
    std::filesystem::path root(dir);
    GameFixtures f;
    f.config = readJson(root / "config.json", Json::objectValue);
    f.accounts = readJson(root / "accounts.json", Json::arrayValue);
    f.newAccount = readJson(root / "new_account.json", Json::objectValue);
    f.login = readJson(root / "login.json", Json::objectValue);
    f.stages = readJson(root / "stages.json", Json::objectValue);
    f.helpers = readJson(root / "helpers.json", Json::arrayValue);
    f.shop = readJson(root / "shop.json", Json::objectValue);
    return f;
}

// Expects a path with a leading slash. The slash is dropped because joining an absolute path would
// discard dir: "/card/sell.php" is looked up as answers/card/sell.json under dir, but stored under
// its original path.
void GameFixtures::loadAnswer(const std::string& dir, const std::string& path) {
    // The path is one of the server's own endpoint paths, never text from a request.
    std::string name = path.substr(1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".php") == 0)
        name.replace(name.size() - 4, 4, ".json");
    std::filesystem::path file = std::filesystem::path(dir) / "answers" / name;
    // With an error code passed in, a file that does not exist is an ordinary "no" instead of an
    // exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return;
    Json::Value answer = readJson(file, Json::objectValue);
    const Json::Value& result = answer["ServerResult"];
    // The code may be written as a string or as an integer; a missing key reads as null and fails
    // both tests.
    if (!result.isString() && !result.isIntegral())
        throw Error("answer fixture " + file.string() + " has no \"ServerResult\" code");
    answers[path] = answer;
}

} // namespace gamesrv
