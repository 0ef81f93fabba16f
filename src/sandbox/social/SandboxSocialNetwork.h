#pragma once
/// SandboxSocialNetwork: the social network of the desktop game. Its friends are the local
/// server's rivals that carry a social id; a login, an app request and a share each show a sheet
/// that the player confirms or cancels. Gifts from friends arrive on their own: three from two
/// friends on the first login, then one every eight hours, and they stay until deleted. The
/// login, the gifts and the deferred link live in a small JSON file, so they outlast the run.
///
/// Tests read what the game asked of it (graph calls, app requests, shares) and script the next
/// answers of an operation to fail, be cancelled, come back empty or never come. Main thread only.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/SocialNetwork.h"

namespace zb::sandbox {

class SandboxSocialNetwork final : public SocialNetwork {
public:
    struct Friend {
        std::string id, name;
    };
    struct Options {
        std::filesystem::path stateFile; ///< empty: nothing is kept
        std::vector<Friend> friends;
        std::string graphHost; ///< where profile pictures are served
        std::string userId;    ///< the player's social id
        std::string userName = "Sandbox Player";
        std::string email = "player@example.com";
    };
    enum class Operation { Login, Graph, AppRequest, Share };
    enum class Outcome { Answer, Error, Cancel, NoResult, Stall };
    struct SentRequest {
        std::string message;
        std::vector<std::string> to;
        std::string data, title;
        bool sent = false; ///< confirmed on the sheet
    };
    struct SharedLink {
        std::string contentUrl, title, description;
        bool feedMode = false;
        bool posted = false;
    };
    static constexpr int64_t kGiftIntervalMs = 8LL * 3600 * 1000;

    explicit SandboxSocialNetwork(Options options);

    /// The rivals of the local server's "rivals.json" that have a social id, in file order.
    static std::vector<Friend> FriendsFromRivals(const std::string& rivalsJson);

    void SelectApp(int index) override { _appIndex = index; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
    bool IsInitialized() const override { return _initialized; }
    bool IsLoggedIn() const override { return _initialized && _loggedIn; }
    void LogInWithReadPermissions(std::vector<std::string> permissions, ResultCallback callback) override;
    void Graph(std::string path, HttpMethod method, ResultCallback callback) override;
    void AppRequest(std::string message, std::vector<std::string> to, std::string data, std::string title,
                    ResultCallback callback) override;
    void SetShareFeedMode() override { _feedMode = true; }
    void ShareLink(std::string contentUrl, std::string title, std::string description,
                   ResultCallback callback) override;
    void FetchDeferredAppLink(LinkCallback callback) override;
    std::string GraphHost() const override { return _options.graphHost; }

    // ---- for tests ----
    void Script(Operation operation, Outcome outcome);
    /// Forgets the login, as a user who logged out in the network's own app.
    void LogOut();
    /// A gift from the friend with that id, now.
    void ReceiveGift(const std::string& friendId);
    void SetDeferredLink(std::optional<DeferredLinkResult> link);
    int AppIndex() const { return _appIndex; }
    const std::string& UserId() const { return _options.userId; }
    size_t PendingGifts() const { return _requests.size(); }
    const std::vector<std::string>& GraphCalls() const { return _graphCalls; }
    const std::vector<SentRequest>& SentRequests() const { return _sent; }
    const std::vector<SharedLink>& Shares() const { return _shares; }
    std::vector<std::string> LastPermissions() const { return _permissions; }

private:
    struct Request {
        std::string id, fromId, fromName, message;
        int64_t createdMs = 0;
    };
    Outcome Next(Operation operation);
    /// Answers by the scripted outcome, or with `answer` for Outcome::Answer; a stall never answers.
    static void Deliver(Outcome outcome, const ResultCallback& callback, std::shared_ptr<const SocialResult> answer);
    std::shared_ptr<const SocialResult> GraphAnswer(const std::string& path, HttpMethod method);
    void Arrive();
    void AddRequest(const Friend& from, int64_t at);
    /// Reads the state file; one that is not the state (not JSON, values of other types, too large)
    /// is set aside as "<file>.damaged" with a warning and the network starts afresh.
    void Load();
    /// Takes the state from a file's text; throws when it is not one.
    void LoadState(const std::string& text);
    void Save() const;

    Options _options;
    int _appIndex = 0;
    bool _initialized = false, _loggedIn = false, _seeded = false, _feedMode = false;
    int64_t _nextRequest = 1, _lastArrivalMs = 0, _nextSender = 0;
    std::vector<Request> _requests;
    std::optional<DeferredLinkResult> _deferredLink;
    std::map<Operation, std::deque<Outcome>> _script;
    std::vector<std::string> _graphCalls, _permissions;
    std::vector<SentRequest> _sent;
    std::vector<SharedLink> _shares;
};

/// The share sheet of the desktop: it keeps what it was given and logs it, since the desktop has no
/// apps to hand a text to.
class RecordingShareSheet final : public ShareSheet {
public:
    struct Shared {
        std::string text, subject;
    };
    void Share(const std::string& text, const std::string& subject) override;
    const std::vector<Shared>& Given() const { return _given; }

private:
    std::vector<Shared> _given;
};

} // namespace zb::sandbox
