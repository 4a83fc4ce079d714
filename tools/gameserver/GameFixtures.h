#pragma once

#include <json/json.h>

#include <map>
#include <stdexcept>
#include <string>

namespace gamesrv {

// The fixture data the stand-in server answers from, read once from a folder of JSON files:
//   config.json       the configuration answer ("Domain", "TS_Type" and "CDN_ADDRESS" may be replaced)
//   accounts.json     the accounts that exist at start (Account and Character arrays, cards, decks,
//                     friends, mail, card book)
//   new_account.json  the starting state of an account made by registration
//   login.json        the keys of the full-login answer other than "Account"
//   stages.json       the stages by stage number, with their waves and the end-of-battle answer
//   helpers.json      the helper list entries
//   shop.json         prices, purchasable items, summon pools, evolutions, starter card sets
//   answers/*/*.json  whole answers ({"ServerResult", "ResponseData"}) of an endpoint by its path;
//                     where one exists it wins over the computed answer
class GameFixtures {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Throws Error naming the file when one is missing or not valid JSON of the expected type.
    static GameFixtures load(const std::string& dir);

    Json::Value config = Json::objectValue;
    Json::Value accounts = Json::arrayValue;
    Json::Value newAccount = Json::objectValue;
    Json::Value login = Json::objectValue;
    Json::Value stages = Json::objectValue;
    Json::Value helpers = Json::arrayValue;
    Json::Value shop = Json::objectValue;
    // Keyed by endpoint path, e.g. "/account/schedule_areaevent.php".
    std::map<std::string, Json::Value> answers;

    // Reads the answer file of one endpoint path if the folder has one (called for the known paths).
    void loadAnswer(const std::string& dir, const std::string& path);
};

} // namespace gamesrv
