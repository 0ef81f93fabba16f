/*
 * Plays the network in memory: login, app request and share first take a scripted outcome from
 * Next, and only when it is Answer do they open a SocialSheet, whose yes or no then goes to the
 * caller through Deliver. Graph calls follow the same script but need no sheet and are answered on
 * the spot. Gifts need no timer, because Arrive works out at login and at each listing of requests
 * how many are due since the last one. The constructor loads the kept state, and Save rewrites the
 * whole file after a login, a logout, a deletion, a received gift or a new deferred link.
 */
#include "sandbox/social/SandboxSocialNetwork.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "sandbox/social/SocialSheet.h"

namespace zb::sandbox {
namespace {

using nlohmann::json;

constexpr const char* kChannel = "social";
// When this many gifts wait, AddRequest drops the new one, while LoadState trims a longer list
// from its old end.
constexpr size_t kMaxPending = 30;
constexpr int kMaxArrivalsAtOnce = 5;
constexpr uintmax_t kMaxStateBytes = 1 << 20; ///< a few dozen requests take a few kilobytes
constexpr const char* kGiftMessage = "Here is a free runner for your table!";

/// A count or a time of the state, strictly: a fraction, a negative number or one beyond what the
/// network ever counts to (2^53) is damage, not a value to convert.
int64_t WholeNumber(const json& object, const char* key, int64_t fallback)
{
    constexpr int64_t kMax = int64_t(1) << 53;
    const auto it = object.find(key);
    if (it == object.end())
        return fallback;
    // The parser stores non-negative integers as unsigned, and reading a huge one as int64_t could
    // turn it negative, so each kind is compared in its own type. A value such as 3.0 is refused
    // too, since it is parsed as a floating-point number.
    if (!it->is_number_integer() || (it->is_number_unsigned() ? it->get<uint64_t>() > uint64_t(kMax)
                                                              : it->get<int64_t>() < 0 || it->get<int64_t>() > kMax))
        throw std::runtime_error(std::string("\"") + key + "\" is not a count");
    return it->get<int64_t>();
}

int64_t Now()
{
    return Clock::Current().UnixMillis();
}

// UTC in whole seconds, with the milliseconds cut off: 1500 gives "1970-01-01T00:00:01+0000".
std::string IsoTime(int64_t ms)
{
    const std::time_t seconds = std::time_t(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+0000", &utc);
    return text;
}

std::shared_ptr<const SocialResult> Ok(const json& reply)
{
    auto result = std::make_shared<SocialResult>();
    result->rawResult = reply.dump();
    return result;
}

// The message goes both into the error field and into a JSON body, so a caller that reads either
// one finds it.
std::shared_ptr<const SocialResult> Failure(const std::string& message)
{
    auto result = std::make_shared<SocialResult>();
    result->error = message;
    result->rawResult = json{{"error", {{"message", message}, {"type", "OAuthException"}}}}.dump();
    return result;
}

std::shared_ptr<const SocialResult> Cancelled()
{
    auto result = std::make_shared<SocialResult>();
    result->cancelled = true;
    result->rawResult = json{{"cancelled", true}}.dump();
    return result;
}

std::string Plural(size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

SandboxSocialNetwork::SandboxSocialNetwork(Options options) : _options(std::move(options))
{
    Load();
}

std::vector<SandboxSocialNetwork::Friend> SandboxSocialNetwork::FriendsFromRivals(const std::string& rivalsJson)
{
    std::vector<Friend> friends;
    // With exceptions off, text that is not JSON gives a discarded value, which is no array, so
    // the result is an empty list. Entries without a string "fb_id" are skipped; a missing name
    // only leaves the name empty.
    const json rivals = json::parse(rivalsJson, nullptr, false);
    if (!rivals.is_array())
        return friends;
    for (const json& rival : rivals) {
        if (!rival.is_object() || !rival.contains("fb_id") || !rival["fb_id"].is_string())
            continue;
        std::string name = rival.contains("name") && rival["name"].is_string() ? rival["name"].get<std::string>() : "";
        friends.push_back({rival["fb_id"].get<std::string>(), std::move(name)});
    }
    return friends;
}

void SandboxSocialNetwork::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame)
{
    (void)onHideGame; // the sheets never hide the game
    // Set before the callback, so that IsInitialized and IsLoggedIn already give their final
    // answer inside it.
    _initialized = true;
    if (onInitComplete)
        onInitComplete();
}

// Outcomes queue up per operation and each call uses up one. After Script(Share, Error) and
// Script(Share, Cancel), the first share fails, the second is cancelled and the third shows its
// sheet.
void SandboxSocialNetwork::Script(Operation operation, Outcome outcome)
{
    _script[operation].push_back(outcome);
}

SandboxSocialNetwork::Outcome SandboxSocialNetwork::Next(Operation operation)
{
    auto& queue = _script[operation];
    if (queue.empty())
        return Outcome::Answer;
    const Outcome outcome = queue.front();
    queue.pop_front();
    return outcome;
}

// Only Outcome::Answer uses `answer`, so callers pass null with the others. NoResult does call
// back, with a null pointer, whereas Stall leaves the callback uncalled.
void SandboxSocialNetwork::Deliver(Outcome outcome, const ResultCallback& callback,
                                   std::shared_ptr<const SocialResult> answer)
{
    if (!callback)
        return;
    switch (outcome) {
    case Outcome::Answer:
        callback(std::move(answer));
        break;
    case Outcome::Error:
        callback(Failure("the sandbox network was told to fail"));
        break;
    case Outcome::Cancel:
        callback(Cancelled());
        break;
    case Outcome::NoResult:
        callback(nullptr);
        break;
    case Outcome::Stall:
        break;
    }
}

void SandboxSocialNetwork::LogInWithReadPermissions(std::vector<std::string> permissions, ResultCallback callback)
{
    // Kept before the outcome is known, so LastPermissions also tells what a failed or cancelled
    // login asked for.
    _permissions = permissions;
    const Outcome outcome = Next(Operation::Login);
    if (outcome != Outcome::Answer) {
        Deliver(outcome, callback, nullptr);
        return;
    }
    SocialSheet::Content content;
    content.title = "Log in to Zorbenna";
    content.body = "Zorbenna would like your public profile, e-mail address and friend list.";
    content.details = {_options.userName + " · " + _options.email};
    content.confirm = "Continue as " + _options.userName;
    // This runs when the player answers, after the method has returned, so it owns copies of the
    // callback and the permissions. It holds `this` as a plain pointer, so the network has to
    // outlive the open sheet.
    SocialSheet::Open(content, [this, callback, permissions](bool confirmed) {
        if (!confirmed) {
            Deliver(Outcome::Cancel, callback, nullptr);
            return;
        }
        _loggedIn = true;
        // Arrive does nothing without a login, so the flag must be set first. Saving comes last,
        // to put the login and the gifts it brought into the file together.
        Arrive();
        Save();
        // The token is made for this login and never leaves the result.
        json reply{{"user_id", _options.userId},
                   {"access_token", "sandbox-" + std::to_string(Now()) + "-" + std::to_string(_nextRequest)},
                   {"granted_permissions", permissions}};
        Deliver(Outcome::Answer, callback, Ok(reply));
    });
}

void SandboxSocialNetwork::LogOut()
{
    // Waiting gifts and the arrival clock are kept. Graph calls are refused and no gifts arrive by
    // themselves until the next login, which catches up.
    _loggedIn = false;
    Save();
}

std::shared_ptr<const SocialResult> SandboxSocialNetwork::GraphAnswer(const std::string& path, HttpMethod method)
{
    if (!_loggedIn)
        return Failure("An active access token must be used to query information about the current user.");
    if (method == HttpMethod::Delete) {
        // The path is a slash and the request id, such as "/7_42", so the first character is cut
        // off.
        const std::string id = path.empty() ? "" : path.substr(1);
        for (auto it = _requests.begin(); it != _requests.end(); ++it)
            if (it->id == id) {
                // The erase invalidates the iterator, so the loop must be left here.
                _requests.erase(it);
                Save();
                return Ok({{"success", true}});
            }
        return Failure("Unsupported delete request: no request " + id);
    }
    // The query is not read: the reply has the same three fields whatever was asked for. Testing
    // for "/me?" rather than "/me" keeps "/me/friends" and "/me/apprequests" out of this branch.
    if (path.rfind("/me?", 0) == 0 || path == "/me")
        return Ok({{"id", _options.userId}, {"name", _options.userName}, {"email", _options.email}});
    if (path == "/me/friends") {
        json data = json::array();
        for (const Friend& f : _options.friends)
            data.push_back({{"name", f.name}, {"id", f.id}});
        return Ok({{"data", data}, {"summary", {{"total_count", _options.friends.size()}}}});
    }
    if (path == "/me/apprequests") {
        // Gifts that fell due since the last look are added first, so they show up in this very
        // list.
        Arrive();
        json data = json::array();
        for (const Request& r : _requests)
            data.push_back({{"id", r.id},
                            {"application", {{"name", "Zorbenna"}, {"id", "sandbox"}, {"category", "Games"}}},
                            {"created_time", IsoTime(r.createdMs)},
                            {"data", "{\"type\":\"nomlet\", \"qty\":1}"},
                            {"from", {{"name", r.fromName}, {"id", r.fromId}}},
                            {"to", {{"name", _options.userName}, {"id", _options.userId}}},
                            {"message", r.message}});
        return Ok({{"data", data}});
    }
    return Failure("Unknown path components: " + path);
}

void SandboxSocialNetwork::Graph(std::string path, HttpMethod method, ResultCallback callback)
{
    _graphCalls.push_back((method == HttpMethod::Get ? "GET " : "DELETE ") + path);
    const Outcome outcome = Next(Operation::Graph);
    // GraphAnswer runs only for Outcome::Answer. A DELETE scripted to fail therefore leaves its
    // request waiting, and the game can try again.
    Deliver(outcome, callback, outcome == Outcome::Answer ? GraphAnswer(path, method) : nullptr);
}

void SandboxSocialNetwork::AppRequest(std::string message, std::vector<std::string> to, std::string data,
                                      std::string title, ResultCallback callback)
{
    _sent.push_back({message, to, data, title, false});
    // The sheet's callback keeps an index, not a reference, because further requests may make the
    // vector reallocate while the sheet is open. The entry exists from the start with `sent` false
    // and stays so unless the player confirms.
    const size_t index = _sent.size() - 1;
    const Outcome outcome = Next(Operation::AppRequest);
    if (outcome != Outcome::Answer) {
        Deliver(outcome, callback, nullptr);
        return;
    }
    SocialSheet::Content content;
    content.title = title.empty() ? "Send a request" : title;
    content.body = message;
    for (const std::string& id : to) {
        // An id that belongs to no known friend is shown as it is.
        std::string shown = id;
        for (const Friend& f : _options.friends)
            if (f.id == id)
                shown = f.name;
        content.details.push_back(shown);
    }
    // Four names fit and are all shown. Five become three names and "and 2 others", so the details
    // never take more than four lines.
    if (content.details.size() > 4) {
        const size_t more = content.details.size() - 3;
        content.details.resize(3);
        content.details.push_back("and " + Plural(more, "other", "others"));
    }
    content.confirm = "Send to " + Plural(to.size(), "friend", "friends");
    SocialSheet::Open(content, [this, index, to, callback](bool confirmed) {
        if (!confirmed) {
            Deliver(Outcome::Cancel, callback, nullptr);
            return;
        }
        _sent[index].sent = true;
        Deliver(Outcome::Answer, callback, Ok({{"request", std::to_string(Now())}, {"to", to}}));
    });
}

void SandboxSocialNetwork::ShareLink(std::string contentUrl, std::string title, std::string description,
                                     ResultCallback callback)
{
    _shares.push_back({contentUrl, title, description, _feedMode, false});
    // Feed mode counts for one share only. It is cleared before the outcome is drawn, so a failed
    // or cancelled share uses it up as well.
    _feedMode = false;
    const size_t index = _shares.size() - 1;
    const Outcome outcome = Next(Operation::Share);
    if (outcome != Outcome::Answer) {
        Deliver(outcome, callback, nullptr);
        return;
    }
    SocialSheet::Content content;
    content.title = "Share to your feed";
    content.body = description;
    content.details = {title, contentUrl};
    content.confirm = "Post";
    SocialSheet::Open(content, [this, index, callback](bool confirmed) {
        if (!confirmed) {
            Deliver(Outcome::Cancel, callback, nullptr);
            return;
        }
        _shares[index].posted = true;
        Deliver(Outcome::Answer, callback, Ok({{"postId", _options.userId + "_" + std::to_string(Now())}}));
    });
}

void SandboxSocialNetwork::FetchDeferredAppLink(LinkCallback callback)
{
    if (!callback)
        return;
    // Without a link the caller gets an empty result, not a null pointer.
    callback(std::make_shared<const DeferredLinkResult>(_deferredLink.value_or(DeferredLinkResult{})));
}

void SandboxSocialNetwork::SetDeferredLink(std::optional<DeferredLinkResult> link)
{
    _deferredLink = std::move(link);
    Save();
}

void SandboxSocialNetwork::AddRequest(const Friend& from, int64_t at)
{
    if (_requests.size() >= kMaxPending)
        return;
    // The counter is saved with the state, so ids do not repeat after a restart. A gift dropped
    // because the list is full uses up no number.
    _requests.push_back({std::to_string(_nextRequest++) + "_" + _options.userId, from.id, from.name, kGiftMessage, at});
}

void SandboxSocialNetwork::ReceiveGift(const std::string& friendId)
{
    for (const Friend& f : _options.friends)
        if (f.id == friendId)
            AddRequest(f, Now());
    Save();
}

void SandboxSocialNetwork::Arrive()
{
    // Without friends the modulo below would divide by zero. Returning before _seeded is set also
    // leaves the first gifts for a later run that has friends.
    if (!_loggedIn || _options.friends.empty())
        return;
    const int64_t now = Now();
    if (!_seeded) {
        // A new player finds a few gifts waiting: two from the first friend, one from the second.
        _seeded = true;
        AddRequest(_options.friends[0], now);
        AddRequest(_options.friends[0], now);
        // With a single friend the index is min(1, 0) = 0, so the third gift comes from that
        // friend too.
        AddRequest(_options.friends[std::min<size_t>(1, _options.friends.size() - 1)], now);
        // The first two friends have had their turn: of three friends the third is next, while of
        // two friends 2 % 2 = 0 starts again with the first.
        _nextSender = 2;
        _lastArrivalMs = now;
        return;
    }
    // The clock moves by whole intervals, not to `now`, so the remainder counts towards the next
    // gift. After 20 hours two gifts arrive, dated 8 and 16 hours after the last, and 4 hours are
    // carried over.
    for (int i = 0; i < kMaxArrivalsAtOnce && now - _lastArrivalMs >= kGiftIntervalMs; ++i) {
        _lastArrivalMs += kGiftIntervalMs;
        AddRequest(_options.friends[size_t(_nextSender % int64_t(_options.friends.size()))], _lastArrivalMs);
        ++_nextSender;
    }
    // After 50 hours the loop stops at five gifts, 40 hours on, with 10 still left. Without this
    // restart the next listing would bring yet another gift at once.
    if (now - _lastArrivalMs >= kGiftIntervalMs)
        _lastArrivalMs = now; // a long absence brings a handful, not a flood
}

void SandboxSocialNetwork::Load()
{
    if (_options.stateFile.empty())
        return;
    const auto text = Files::ReadKept(_options.stateFile, kMaxStateBytes, kChannel);
    if (!text)
        return;
    try {
        LoadState(*text);
    } catch (const std::exception& e) { // not JSON, or a value of another type
        // LoadState fills the members as it reads and may throw halfway, so each one it can touch
        // is put back to its starting value.
        _loggedIn = _seeded = false;
        _nextRequest = 1;
        _nextSender = _lastArrivalMs = 0;
        _requests.clear();
        _deferredLink.reset();
        Files::SetAside(_options.stateFile, kChannel, fmt::format("is damaged ({})", e.what()));
    }
}

void SandboxSocialNetwork::LoadState(const std::string& text)
{
    const json state = json::parse(text);
    if (!state.is_object())
        throw std::runtime_error("not an object");
    // A missing key gives the default, while a value of another type throws, and Load then treats
    // the whole file as damaged.
    _loggedIn = state.value("loggedIn", false);
    _seeded = state.value("seeded", false);
    _nextRequest = WholeNumber(state, "nextRequest", 1);
    _nextSender = WholeNumber(state, "nextSender", 0);
    _lastArrivalMs = WholeNumber(state, "lastArrival", 0);
    if (state.contains("requests") && state["requests"].is_array())
        for (const json& r : state["requests"])
            if (r.is_object())
                _requests.push_back({r.value("id", ""), r.value("from", ""), r.value("fromName", ""),
                                     r.value("message", ""), WholeNumber(r, "created", 0)});
    // Gifts are appended as they arrive, so the oldest come first: of 35 entries the first 5 go.
    if (_requests.size() > kMaxPending) // the newest are the ones a player sees
        _requests.erase(_requests.begin(), _requests.end() - std::ptrdiff_t(kMaxPending));
    if (state.contains("deferredLink") && state["deferredLink"].is_object()) {
        const json& link = state["deferredLink"];
        DeferredLinkResult result{link.value("target", ""), link.value("link", ""), {}};
        if (link.contains("extras") && link["extras"].is_array())
            for (const json& pair : link["extras"])
                if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                    result.extras.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        _deferredLink = std::move(result);
    }
}

void SandboxSocialNetwork::Save() const
{
    if (_options.stateFile.empty())
        return;
    json requests = json::array();
    for (const Request& r : _requests)
        requests.push_back({{"id", r.id},
                            {"from", r.fromId},
                            {"fromName", r.fromName},
                            {"message", r.message},
                            {"created", r.createdMs}});
    json state{{"loggedIn", _loggedIn},         {"seeded", _seeded},
               {"nextRequest", _nextRequest},   {"nextSender", _nextSender},
               {"lastArrival", _lastArrivalMs}, {"requests", requests}};
    // Without a link the key is left out, and LoadState then leaves the member empty.
    if (_deferredLink) {
        json extras = json::array();
        for (const auto& [key, value] : _deferredLink->extras)
            extras.push_back({key, value});
        state["deferredLink"] = {
            {"target", _deferredLink->targetUrl}, {"link", _deferredLink->linkUrl}, {"extras", extras}};
    }
    // A failed write is only logged; the game plays on with the state in memory, and the next Save
    // writes all of it again.
    if (auto error = Files::WriteAtomically(_options.stateFile, state.dump(1)))
        Log::Error(kChannel, "cannot keep the sandbox network's state: {}", *error);
}

void RecordingShareSheet::Share(const std::string& text, const std::string& subject)
{
    _given.push_back({text, subject});
    Log::Info(kChannel, "share sheet: \"{}\" / \"{}\"", subject, text);
}

} // namespace zb::sandbox
