#pragma once

#include <functional>
#include <string>
#include <utility>

// A session against the stand-in game server on loopback: a throwaway CA and the server's base
// written to the device folder (the signing key goes to the server through a pipe), then the
// fixture account's configuration check, login, hero record, cards, decks and one stage start and
// end through the game's request layer. Every file holding a credential is gone when it ends.
// What the player would see is logged; ports and the server's own clock stay out of the trace.
class ServerRoad {
public:
    // deploymentFile is the shipped deployment configuration; fixturesFolder the server's data;
    // more runs after the session while the server still answers.
    ServerRoad(std::string deviceFolder, std::string deploymentFile, std::string fixturesFolder,
               std::function<bool()> more = {});
    // False (after logging why) when the server did not start or a step failed.
    bool play();
    // Played between the stage start and its end; false fails the road.
    void setBattle(std::function<bool()> battle) { battle_ = std::move(battle); }
    // Runs just before the stage start (a helper chosen, say).
    void setBeforeStage(std::function<void()> road) { beforeStage_ = std::move(road); }
    // The stage started (a fixture stage of three waves by default).
    void setStage(short stage) { stage_ = stage; }
    // The session ends after the decks: no stage is started (a road that plays no battle).
    void setNoStage() { noStage_ = true; }

    // Played after the login while the server still runs; false fails the road.
    void setPurchases(std::function<bool()> purchases) { purchases_ = std::move(purchases); }
    // Runs after the session while the server still answers (screens that ask it more).
    void setOnlineRoad(std::function<void()> road) { online_ = std::move(road); }

    // The quest map's battle start, played after the purchases while the server still runs.
    void setQuestMap(std::function<bool()> questMap) { questMap_ = std::move(questMap); }
    // A content server beside the game server (its address in the login answer), whose folder
    // the function fills before it starts; false fails the road.
    void setContent(std::function<bool(const std::string& docRoot)> content) {
        content_ = std::move(content);
    }

private:
    bool session();
    std::string device_;
    std::string deployment_;
    std::string fixtures_;
    std::function<bool()> battle_;
    std::function<void()> beforeStage_;
    std::function<bool()> purchases_;
    std::function<bool()> questMap_;
    std::function<bool()> more_;
    std::function<void()> online_;
    std::function<bool(const std::string&)> content_;
    short stage_ = 1104;
    bool noStage_ = false;
};
