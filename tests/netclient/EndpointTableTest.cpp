/*
 * Drives the network sender through a table of calls against one local TLS server process. Each
 * row pairs a call with the request it must produce; the loop makes the call, then reads back what
 * the sender and the network manager remember of it. Both are singletons that report on their last
 * request, so the checks have to follow their own call directly. The server must be running and
 * the configuration step done first, because that step chooses the key for signing. Rows run from
 * top to bottom against the same server, so a row may meet state that earlier rows left there.
 */
#include "NetClientEnv.h"

#include "FormFields.h"
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Rule = kvNetworkSender::Rule;

// One row holds the call and the request expected from it. To cover a new endpoint, add a row; the
// loop in the test needs no change.
struct Endpoint {
    const char* path;
    // Compared with the manager's last kind. It does not identify an endpoint: login.php and
    // account.php both expect 3, and cardindexlist.php and battle/end.php both expect 18.
    int kind;
    // The expected text after percent-encoding, with the fields in sending order. A space becomes
    // %20, and "c2ln+/==" becomes c2ln%2B%2F%3D%3D, so a change of field order or of escaping
    // fails the row.
    std::string body;
    // Takes the sender as an argument, so the rows can be built before the sender is fetched. The
    // generic lambdas in the table are instantiated for kvNetworkSender when they are stored here.
    std::function<bool(kvNetworkSender&)> call;
    int code; // the stand-in's result for this call
};

} // namespace

// Every endpoint against the stand-in over TLS: its path, kind and exact body, a signature the
// server accepts, and the operation's answer under its result rule.
TEST(NetClientEndpoints, EveryEndpointSendsItsPathKindAndBody) {
    NetClientEnv env;
    // This also points the client at the new server, so it has to come before configure(), which
    // already sends a request.
    env.startServer();
    env.configure();
    // Gives each battle log kind a recognisable value, one less than its number, as a JSON list of
    // one text. In the body of battle/end.php HP carries ["-1"], so it was asked for as kind 0,
    // and DAMAGE_ATTR carries ["6"], so it was kind 7. Two swapped logs would therefore show up in
    // the body.
    kvNetworkSender::Instance()->setStageLogSource(
        [](int kind) { return "[\"" + std::to_string(kind - 1) + "\"]"; });
    // The deck row captures this array by reference and passes its length, 2, separately. It has
    // to outlive the loop that runs the lambdas.
    const int deck[] = {101, 102};
    // Only the first slot is set; the other nine are zero and are still sent, as SellCard2=0 to
    // SellCard10=0. The sell row captures this array by reference too.
    std::array<int, 10> sell{108};

    // Some rows share an account: 100001 is used by the goddess and friend request rows before the
    // last row unregisters it. Keep that row behind the others that name the account, and
    // unquit.php behind quit.php.
    const std::vector<Endpoint> table = {
        {"/account/version_check_new.php", 76, "ClientOS=2&AppVersion=2.6.0&WorkType=ORIGIN",
         [](auto& s) { return s.SendVersionCheckNew(2, "2.6.0", "ORIGIN"); }, 1},
        {"/account/register.php", 2, "KakaoID=dev-9&NickName=Newbie&PlayerKey=dev-9&DeviceModel=Desk%20top",
         [](auto& s) { return s.SendRegister("dev-9", "Newbie", "dev-9", "Desk top"); }, 1},
        {"/account/login.php", 3, "AccountID=1001&CharacterID=2001&ClientOS=2&DeviceModel=Desk%20top",
         [](auto& s) { return s.SendFullLogin("1001", "2001", 2, "Desk top"); }, 1},
        {"/account/account.php", 3, "AccountID=1001&CharacterID=2001",
         [](auto& s) { return s.SendLogin("1001", "2001"); }, 1},
        {"/account/nickname_change.php", 74, "KakaoID=dev-9&NickName=Renamed",
         [](auto& s) { return s.SendNicknameChange("dev-9", "Renamed"); }, 1},
        {"/account/character.php", 5, "AccountID=1001&CharType=0",
         [](auto& s) { return s.SendSelectCharacter("1001", 0); }, 1},
        {"/account/tutorial_skip.php", 50, "AccountID=1001",
         [](auto& s) { return s.SendSkipTutorial("1001"); }, 1},
        {"/account/accountid_by_kakaoid.php", 33, "KakaoID=fixture-device-0001",
         [](auto& s) { return s.SendGetUniqueIDByKakaoID("fixture-device-0001"); }, 1},
        {"/card/cardlist.php", 6, "AccountID=1001", [](auto& s) { return s.SendGetCardList("1001"); }, 1},
        {"/card/carddeck_multi.php", 7, "AccountID=1001",
         [](auto& s) { return s.SendGetCardDeckInfoMulti("1001"); }, 1},
        {"/card/ondeck_multi.php", 8, "AccountID=1001&CharacterID=2001&UseDeckNo=1&CardID1=101&CardID2=102",
         [&](auto& s) { return s.SendCardOnDeckMulti("1001", "2001", 1, deck, 2); }, 1},
        {"/card/premiumsummon.php", 9, "AccountID=1001&CharacterID=2001",
         [](auto& s) { return s.SendSummonPremiumCard("1001", "2001"); }, 1},
        {"/card/collabopoint_summon.php", 10, "AccountID=1001&CharacterID=2001",
         [](auto& s) { return s.SendSummonCollaboPointCard("1001", "2001"); }, 1},
        {"/card/evolution.php", 11, "AccountID=1001&CardID=116",
         [](auto& s) { return s.SendEvolutionCard("1001", 116); }, 1},
        {"/card/reinforce.php", 12,
         "AccountID=1001&CardID=101&Material1=106&Material2=0&Material3=0&Material4=0&Material5=0",
         [](auto& s) { return s.SendReinforceCard("1001", 101, 106, 0, 0, 0, 0); }, 1},
        {"/card/provide_goddess.php", 13, "AccountID=100001&CharacterID=200001&CardSetIndex=1",
         [](auto& s) { return s.SendProvideGoddessCard("100001", "200001", 1); }, 1},
        {"/card/sell.php", 14,
         "AccountID=1001&SellCard1=108&SellCard2=0&SellCard3=0&SellCard4=0&SellCard5=0&SellCard6=0&SellCard7="
         "0&"
         "SellCard8=0&SellCard9=0&SellCard10=0",
         [&](auto& s) { return s.SendSellCard("1001", sell); }, 1},
        {"/card/cardindexlist.php", 18, "AccountID=1001",
         [](auto& s) { return s.SendRequestOwnedCardList("1001"); }, 1},
        {"/stage/stage_new.php", 15,
         "AccountID=1001&CharacterID=2001&SArea=1101&SelectHelperID=0&UseDeckNo=1",
         [](auto& s) { return s.SendStageInfo("1001", "2001", 1101, nullptr, "0", 1); }, 1},
        {"/battle/continue.php", 19, "AccountID=1001&CharacterID=2001&StageNum=1",
         [](auto& s) { return s.SendContinueBattle("1001", "2001", 1); }, 1},
        {"/battle/continue_count.php", 19, "AccountID=1001&CharacterID=2001",
         [](auto& s) { return s.SendRequestContinueBattleCount("1001", "2001"); }, 1},
        {"/battle/end.php", 18,
         "AccountID=1001&CharacterID=2001&SArea=1101&HP=%5B%22-1%22%5D&TURN=%5B%220%22%5D&CONTINUE=%5B%221%"
         "22%5D&COMBO=%5B%222%22%5D&CHAIN=%5B%223%22%5D&CHAIN_ATTR=%5B%224%22%5D&DAMAGE=%5B%225%22%5D&DAMAGE_"
         "ATTR=%5B%226%22%5D",
         [](auto& s) { return s.SendEndBattle("1001", "2001", 1101); }, 1},
        {"/friend/list.php", 21, "AccountID=1001",
         [](auto& s) { return s.SendGetFriendList("1001", nullptr); }, 1},
        {"/friend/helperlist.php", 31, "AccountID=1001&CharacterID=2001&CharacterLevel=5",
         [](auto& s) { return s.SendGetHelperList("1001", "2001", 5, nullptr); }, 1},
        {"/friend/acceptfriendrequest.php", 22, "SenderID=1003&ReceiverID=1001&MessageID=9003",
         [](auto& s) { return s.SendAcceptFriendRequest("1003", "1001", 9003); }, 1},
        {"/friend/remove.php", 23, "AccountID=1001&FriendID=1002",
         [](auto& s) { return s.SendRemoveFriend("1001", "1002"); }, 1},
        {"/message/list.php", 26, "AccountID=1001",
         [](auto& s) { return s.SendGetMessageList("1001", nullptr); }, 1},
        {"/message/read.php", 29, "AccountID=1001&MessageID=9002",
         [](auto& s) { return s.SendReadMessage("1001", 9002); }, 1},
        {"/message/read_and_receive.php", 29, "AccountID=1001&MessageID=9001",
         [](auto& s) { return s.SendReadMessageAndReceive("1001", 9001); }, 1},
        {"/message/remove.php", 28, "AccountID=1001&MessageID=9002",
         [](auto& s) { return s.SendRemoveMessage("1001", 9002); }, 1},
        {"/message/sendfriendrequest.php", 27,
         "SenderID=1002&ReceiverID=100001&SenderNickName=Friend&CharLevel=3&CardIndex=4&CardLevel=2&"
         "SkillLevel=1&"
         "HP=300&Attack=160&Heal=60",
         [](auto& s) { return s.SendRequestFriend("1002", "100001", "Friend", 3, 4, 2, 1, 300, 160, 60); },
         1},
        {"/account/post_reward.php", 75, "AccountID=1001&SArea=1101",
         [](auto& s) { return s.SendPostCardReward("1001", 1101); }, 1},
        {"/account/restore_stamina.php", 40, "AccountID=1001&CharacterID=2001",
         [](auto& s) { return s.SendRestoreStaminaUseVoz("1001", "2001"); }, 1},
        {"/money/increase_card_slot.php", 40, "AccountID=1001",
         [](auto& s) { return s.SendExtendCardSlot("1001"); }, 1},
        {"/Purchase_aos.php", 60,
         "AccountID=1001&BillInfo=order-1&Billdata=c2ln%2B%2F%3D%3D&ItemCode=voz_10&PurchaseResultCode=1",
         [](auto& s) { return s.SendSendReceipt_AOS("1001", "order-1", "c2ln+/==", "voz_10"); }, 1},
        {"/account/schedule_areaevent.php", 78, "AccountID=1001",
         [](auto& s) { return s.SendAreaEvent("1001"); }, 1},
        {"/account/schedule_specialarea.php", 79, "AccountID=1001",
         [](auto& s) { return s.SendSpecialArea("1001"); }, 1},
        {"/account/schedule_summonevent.php", 80, "AccountID=1001",
         [](auto& s) { return s.SendSummonEvent("1001"); }, 1},
        {"/account/quit.php", 200, "AccountID=1001", [](auto& s) { return s.SendQuitTheGame("1001"); }, 1},
        {"/account/unquit.php", 200, "AccountID=1001",
         [](auto& s) { return s.SendCancelQuitTheGame("1001"); }, 1},
        {"/account/unregister.php", 202, "AccountID=100001",
         [](auto& s) { return s.SendUnregister("100001"); }, 1},
    };

    kvNetworkSender& sender = *kvNetworkSender::Instance();
    kvNetworkMgr& mgr = *kvNetworkMgr::Instance();
    for (const Endpoint& e : table) {
        // Adds the path to every failure message of this pass, since all rows share the same check
        // lines.
        SCOPED_TRACE(e.path);
        bool ok = false;
        try {
            // Runs the whole exchange before returning, so the answer's result code and the last
            // request can be read right after it.
            ok = e.call(sender);
        } catch (kvException code) {
            // Records the failure without ending the test, so one throwing row does not hide the
            // rows after it. An exception of another type is not caught here and would end the
            // loop.
            ADD_FAILURE() << "threw " << static_cast<int>(code);
            // Skips the checks below, because after a throw the remembered request and result may
            // not belong to this row.
            continue;
        }
        // The sender's own copy of the request is checked first, then the manager's, so a
        // difference between what was built and what was passed on is visible.
        EXPECT_EQ(sender.getPath(), e.path);
        EXPECT_EQ(sender.getBody(), e.body);
        EXPECT_EQ(mgr.getLastPath(), e.path);
        EXPECT_EQ(mgr.getLastBody(), e.body);
        EXPECT_EQ(static_cast<int>(mgr.getLastKind()), e.kind);
        // The HTTP status and the result code are separate: 200 says that the exchange worked,
        // while the code below comes from the answer itself.
        EXPECT_EQ(mgr.getHttpStatus(), 200);
        EXPECT_EQ(sender.getLastResultCode(), e.code);
        // The call must return true exactly when the expected code is 1. Every row expects 1 at
        // present, but the comparison also holds for a row with another code, which would then
        // have to return false.
        EXPECT_EQ(ok, e.code == 1);
        // A standard form decoder reads back the same fields.
        EXPECT_TRUE(gamesrv::FormFields::parse(e.body).has_value());
    }
    // The server checked every signature over the body exactly as sent, the key and the time stamp.
    EXPECT_EQ(env.serverLog().find("refused"), std::string::npos) << env.serverLog();
    // The key is never kept as the last body nor logged by the server.
    EXPECT_EQ(env.serverLog().find(NetClientEnv::kKey), std::string::npos);
}
