/*
 * Takes one HTTP request through a fixed series of checks and then produces a JSON answer. A
 * static table drives it: each row ties a path to the fields it requires and to the service method
 * that computes its answer. Routing, time stamp, signature and field checks all come before the
 * service is asked for anything, so service methods receive a form whose required fields are
 * present and whose numeric fields are numeric. Refusals share one path that logs the reason and
 * sends back a uniform body.
 */
#include "GameServerRouter.h"

#include "RequestSignature.h"

#include <cctype>
#include <cstdlib>
#include <exception>

namespace gamesrv {

namespace {

using F = GameService;

// Accepts an optional minus sign and 1 to 18 digits. Any 18-digit value fits in 64 bits, so a
// later conversion to a 64-bit integer cannot overflow. Empty text and a lone "-" are refused,
// since no digits remain after the sign.
bool isNumber(const std::string& v) {
    std::size_t i = (!v.empty() && v[0] == '-') ? 1 : 0;
    if (i == v.size() || v.size() - i > 18)
        return false;
    for (; i < v.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(v[i])))
            return false;
    return true;
}

std::string jsonText(const Json::Value& v) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, v);
}

// The result code goes out as a JSON string, not a number: result 5 with empty data gives
// {"ResponseData":"","ServerResult":"5"}.
std::string envelope(int result, const Json::Value& data) {
    Json::Value root(Json::objectValue);
    root["ServerResult"] = std::to_string(result);
    root["ResponseData"] = data;
    return jsonText(root);
}

// Keeps log lines on one line and readable whatever the client sent.
std::string printable(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The limit counts input bytes, so the output can be longer: a newline becomes the four
    // characters \x0a. The backslash is escaped too, so a client that sends those four characters
    // literally cannot be mistaken for one that sent a newline.
    for (unsigned char c : text.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f || c == '\\') {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    if (text.size() > 200)
        out += "...";
    return out;
}

// Matches the exact spelling only. A new field whose value must stay out of the log has to be
// added here, because describe prints the values of all other fields.
bool isSecretField(const std::string& name) {
    return name == "PlayerKey" || name == "BillInfo" || name == "Billdata";
}

const std::string* header(const HttpRequest& r, const char* name) {
    auto it = r.headers.find(name);
    return it == r.headers.end() ? nullptr : &it->second;
}

} // namespace

// The table is built on the first call and lives until the program ends, so the pointers that
// route hands out stay valid. In each row the first flag selects the purchase base path and the
// second allows the alternative signature check in handle. The number after the field list is the
// highest suffix accepted for numbered CardID fields, with 0 for none. A null method marks an
// endpoint that has no computed answer.
const std::vector<GameServerRouter::Endpoint>& GameServerRouter::endpoints() {
    constexpr FieldType T = FieldType::Text;
    constexpr FieldType N = FieldType::Number;
    // A field list is a strict contract: handle refuses a request that lacks a listed field and
    // one that carries a field not listed. N fields must also pass isNumber, while T fields may
    // hold any text, even none.
    static const std::vector<Endpoint> table = {
        {"/account/version_check_new.php",
         false,
         true,
         {{"ClientOS", N}, {"AppVersion", T}, {"WorkType", T}},
         0,
         &F::versionCheck},
        {"/account/register.php",
         false,
         false,
         {{"KakaoID", T}, {"NickName", T}, {"PlayerKey", T}, {"DeviceModel", T}},
         0,
         &F::registerAccount},
        {"/account/login.php",
         false,
         false,
         {{"AccountID", T}, {"CharacterID", T}, {"ClientOS", N}, {"DeviceModel", T}},
         0,
         &F::fullLogin},
        {"/account/account.php", false, false, {{"AccountID", T}, {"CharacterID", T}}, 0, &F::shortLogin},
        {"/account/nickname_change.php",
         false,
         false,
         {{"KakaoID", T}, {"NickName", T}},
         0,
         &F::nicknameChange},
        {"/account/character.php", false, false, {{"AccountID", T}, {"CharType", N}}, 0, &F::character},
        {"/account/tutorial_skip.php", false, false, {{"AccountID", T}}, 0, &F::tutorialSkip},
        {"/account/accountid_by_kakaoid.php", false, false, {{"KakaoID", T}}, 0, &F::accountIdByKakaoId},
        {"/account/quit.php", false, false, {{"AccountID", T}}, 0, &F::quit},
        {"/account/unquit.php", false, false, {{"AccountID", T}}, 0, &F::unquit},
        {"/account/unregister.php", false, false, {{"AccountID", T}}, 0, &F::unregister},
        {"/card/cardlist.php", false, false, {{"AccountID", T}}, 0, &F::cardList},
        {"/card/carddeck_multi.php", false, false, {{"AccountID", T}}, 0, &F::deckList},
        {"/card/ondeck_multi.php",
         false,
         false,
         {{"AccountID", T}, {"CharacterID", T}, {"UseDeckNo", N}},
         30,
         &F::setDecks},
        {"/card/premiumsummon.php",
         false,
         false,
         {{"AccountID", T}, {"CharacterID", T}},
         0,
         &F::premiumSummon},
        {"/card/collabopoint_summon.php",
         false,
         false,
         {{"AccountID", T}, {"CharacterID", T}},
         0,
         &F::collaboSummon},
        {"/card/evolution.php", false, false, {{"AccountID", T}, {"CardID", N}}, 0, &F::evolution},
        {"/card/reinforce.php",
         false,
         false,
         {{"AccountID", T},
          {"CardID", N},
          {"Material1", N},
          {"Material2", N},
          {"Material3", N},
          {"Material4", N},
          {"Material5", N}},
         0,
         &F::reinforce},
        {"/card/provide_goddess.php",
         false,
         false,
         {{"AccountID", T}, {"CharacterID", T}, {"CardSetIndex", N}},
         0,
         &F::provideGoddess},
        {"/card/sell.php",
         false,
         false,
         {{"AccountID", T},
          {"SellCard1", N},
          {"SellCard2", N},
          {"SellCard3", N},
          {"SellCard4", N},
          {"SellCard5", N},
          {"SellCard6", N},
          {"SellCard7", N},
          {"SellCard8", N},
          {"SellCard9", N},
          {"SellCard10", N}},
         0,
         &F::sell},
        {"/card/cardindexlist.php", false, false, {{"AccountID", T}}, 0, &F::cardBook},
        {"/stage/stage_new.php",
         false,
         false,
         {{"AccountID", T}, {"CharacterID", T}, {"SArea", N}, {"SelectHelperID", T}, {"UseDeckNo", N}},
         0,
         &F::stageStart},
        {"/battle/end.php",
         false,
         false,
         {{"AccountID", T},
          {"CharacterID", T},
          {"SArea", N},
          {"HP", T},
          {"TURN", T},
          {"CONTINUE", T},
          {"COMBO", T},
          {"CHAIN", T},
          {"CHAIN_ATTR", T},
          {"DAMAGE", T},
          {"DAMAGE_ATTR", T}},
         0,
         &F::battleEnd},
        {"/battle/continue.php",
         false,
         false,
         {{"AccountID", T}, {"CharacterID", T}, {"StageNum", N}},
         0,
         &F::battleContinue},
        {"/battle/continue_count.php",
         false,
         false,
         {{"AccountID", T}, {"CharacterID", T}},
         0,
         &F::continueCount},
        {"/friend/list.php", false, false, {{"AccountID", T}}, 0, &F::friendList},
        {"/friend/remove.php", false, false, {{"AccountID", T}, {"FriendID", T}}, 0, &F::friendRemove},
        {"/friend/acceptfriendrequest.php",
         false,
         false,
         {{"SenderID", T}, {"ReceiverID", T}, {"MessageID", N}},
         0,
         &F::friendAccept},
        {"/friend/helperlist.php",
         false,
         false,
         {{"AccountID", T}, {"CharacterID", T}, {"CharacterLevel", N}},
         0,
         &F::helperList},
        {"/message/list.php", false, false, {{"AccountID", T}}, 0, &F::messageList},
        {"/message/remove.php", false, false, {{"AccountID", T}, {"MessageID", N}}, 0, &F::messageRemove},
        {"/message/read.php", false, false, {{"AccountID", T}, {"MessageID", N}}, 0, &F::messageRead},
        {"/message/read_and_receive.php",
         false,
         false,
         {{"AccountID", T}, {"MessageID", N}},
         0,
         &F::messageReceive},
        {"/message/sendfriendrequest.php",
         false,
         false,
         {{"SenderID", T},
          {"ReceiverID", T},
          {"SenderNickName", T},
          {"CharLevel", N},
          {"CardIndex", N},
          {"CardLevel", N},
          {"SkillLevel", N},
          {"HP", N},
          {"Attack", N},
          {"Heal", N}},
         0,
         &F::friendRequest},
        {"/account/post_reward.php", false, false, {{"AccountID", T}, {"SArea", N}}, 0, nullptr},
        {"/account/restore_stamina.php",
         false,
         false,
         {{"AccountID", T}, {"CharacterID", T}},
         0,
         &F::restoreStamina},
        {"/money/increase_card_slot.php", false, false, {{"AccountID", T}}, 0, &F::increaseCardSlot},
        {"/Purchase_aos.php",
         true,
         false,
         {{"AccountID", T}, {"BillInfo", T}, {"Billdata", T}, {"ItemCode", T}, {"PurchaseResultCode", N}},
         0,
         &F::purchase},
        {"/account/schedule_areaevent.php", false, false, {{"AccountID", T}}, 0, nullptr},
        {"/account/schedule_specialarea.php", false, false, {{"AccountID", T}}, 0, nullptr},
        {"/account/schedule_summonevent.php", false, false, {{"AccountID", T}}, 0, nullptr},
    };
    return table;
}

// The paths come without a base path, in the same form that handle uses to look up a fixed answer.
std::vector<std::string> GameServerRouter::endpointPaths() {
    std::vector<std::string> paths;
    for (const Endpoint& e : endpoints())
        paths.emplace_back(e.path);
    return paths;
}

GameServerRouter::GameServerRouter(Options options, GameService& service, std::function<std::time_t()> now)
    : options_(std::move(options)), service_(service), now_(std::move(now)) {}

// The target must equal base path plus endpoint path exactly, so a query string or a trailing
// slash finds nothing. With a base of "/game", "/card/sell.php" matches only a target of 5 + 14 =
// 19 characters. Comparing the lengths first also keeps both substr calls within the target.
const GameServerRouter::Endpoint* GameServerRouter::route(std::string_view target) const {
    for (const Endpoint& e : endpoints()) {
        const std::string& base = e.purchase ? options_.purchaseBasePath : options_.gameBasePath;
        if (target.size() == base.size() + std::char_traits<char>::length(e.path) &&
            target.substr(0, base.size()) == base && target.substr(base.size()) == e.path)
            return &e;
    }
    return nullptr;
}

// The client sees just the status and the common rejection code; the reason goes to the log alone.
// The reason is logged as given, so any request text in it must go through printable first, as the
// unexpected field case does.
HttpResponse GameServerRouter::refuse(int status, const std::string& why, const HttpRequest& request) {
    if (log_)
        log_(request.method + " " + printable(request.target) + " refused (" + std::to_string(status) +
             "): " + why);
    return HttpResponse{status, envelope(kResultRejected, "")};
}

// Each field starts with a space, so the result can be appended straight to the path: "
// AccountID=7 PlayerKey=<redacted>". Names are escaped as well as values, since both come from the
// client.
std::string GameServerRouter::describe(const FormFields& form) const {
    std::string out;
    for (const auto& [name, value] : form.entries()) {
        out += ' ';
        out += printable(name);
        out += '=';
        out += isSecretField(name) ? std::string("<redacted>") : printable(value);
    }
    return out;
}

// The order of checks matters: method, path and size are settled before the body is hashed, and
// the body is parsed only once its signature holds. Each failed check returns at once, so the
// service is not reached and the log gets the first reason only.
HttpResponse GameServerRouter::handle(const HttpRequest& request) {
    if (request.method != "POST")
        return refuse(405, "only POST is served", request);
    const Endpoint* endpoint = route(request.target);
    if (!endpoint)
        return refuse(404, "no such endpoint", request);
    if (request.body.size() > options_.maxBodyBytes)
        return refuse(413, "body too large", request);

    const std::string* timeStamp = header(request, "timestamp");
    const std::string* hash = header(request, "hash");
    const std::string* uuid = header(request, "uuid");
    if (!timeStamp || !hash || !uuid || timeStamp->empty() || hash->empty() || uuid->empty())
        return refuse(403, "missing TimeStamp, Hash or Uuid", request);
    // isNumber lets a minus sign through, so it is excluded separately. Since isNumber refuses
    // empty text, reading the first character is valid, and its digit limit keeps the conversion
    // below in range.
    if (!isNumber(*timeStamp) || (*timeStamp)[0] == '-')
        return refuse(403, "malformed TimeStamp", request);
    std::int64_t skew = std::strtoll(timeStamp->c_str(), nullptr, 10) - static_cast<std::int64_t>(now_());
    // The window covers clocks that run ahead as well as behind, and a skew equal to the limit
    // still passes. With a limit of 300, a stamp of 1000 at time 1400 gives -400 and is refused by
    // the second test.
    if (skew > options_.maxClockSkewSeconds || -skew > options_.maxClockSkewSeconds)
        return refuse(403, "stale TimeStamp", request);
    // The signature is checked over the raw body and the time stamp text as received. Parsing and
    // encoding again could change the bytes and make a valid hash fail.
    bool signedOk = RequestSignature::verify(*hash, request.body, options_.signingKey, *timeStamp);
    // The configuration check of a fresh start is signed before any key was chosen.
    if (!signedOk && endpoint->unsignedFirstStart)
        signedOk = RequestSignature::verify(*hash, request.body, "", *timeStamp);
    if (!signedOk)
        return refuse(403, "bad Hash", request);

    std::optional<FormFields> form = FormFields::parse(request.body);
    if (!form)
        return refuse(400, "malformed form body", request);
    // An empty value satisfies a Text field but not a Number field, because isNumber refuses empty
    // text.
    for (const Field& field : endpoint->fields) {
        const std::string* value = form->find(field.name);
        if (!value)
            return refuse(400, std::string("missing field ") + field.name, request);
        if (field.type == FieldType::Number && !isNumber(*value))
            return refuse(400, std::string("field ") + field.name + " is not a number", request);
    }
    // Second pass, from the form's side: a name must be in the endpoint's list or be an allowed
    // numbered card field. Duplicates need no check here because parse has already refused them.
    for (const auto& [name, value] : form->entries()) {
        bool known = false;
        for (const Field& field : endpoint->fields)
            known = known || name == field.name;
        // The name must be "CardID" followed by a plain positive number. A bare "CardID" fails
        // isNumber on the empty rest, which stops the test before name[6] is read. Leading zeros
        // are refused so that each slot has one spelling: "CardID7" passes and "CardID07" does
        // not.
        if (!known && endpoint->cardIdFields > 0 && name.rfind("CardID", 0) == 0 &&
            isNumber(name.substr(6)) && name[6] != '0' && name[6] != '-') {
            // With a limit of 30, CardID30 is accepted and CardID31 is not. Where long has 32
            // bits, a longer number is clamped to the largest long and still fails the limit.
            // These fields are optional, so gaps in the numbering pass here and are left to the
            // service method.
            long n = std::strtol(name.c_str() + 6, nullptr, 10);
            known = n >= 1 && n <= endpoint->cardIdFields && isNumber(value);
        }
        if (!known)
            return refuse(400, "unexpected field " + printable(name), request);
    }

    Answer answer;
    std::string body;
    // A fixed answer is sent whole, without envelope, since it already carries its own result
    // code. The endpoint's method is not run in that case, so none of its effects take place.
    if (const Json::Value* fixed = service_.fixedAnswer(endpoint->path)) {
        body = jsonText(*fixed);
        // The code is extracted only for the log line below. asString covers both string and
        // integer codes, and atoi turns text that is not a number into 0.
        answer.result = std::atoi((*fixed)["ServerResult"].asString().c_str());
    } else if (endpoint->run) {
        try {
            answer = (service_.*(endpoint->run))(*form);
        } catch (const std::exception& e) {
            // Fixture data of an unexpected shape: a failed request, never a dead server.
            if (log_)
                log_(request.method + " " + endpoint->path + " failed: " + e.what());
            // Returning here skips the normal log line, so a failed call is logged once, without
            // its fields.
            return HttpResponse{500, envelope(kResultRejected, "")};
        }
        body = envelope(answer.result, answer.data);
    } else {
        // With neither a fixed answer nor a method, the endpoint still reports success, with an
        // empty string as its data.
        body = envelope(kResultOk, "");
    }
    if (log_)
        log_(request.method + " " + endpoint->path + describe(*form) + " -> " +
             std::to_string(answer.result));
    // The HTTP status is 200 even when the service reports a game-level failure; the client learns
    // of that from ServerResult in the body.
    return HttpResponse{200, body};
}

} // namespace gamesrv
