#pragma once
/// SocialNetwork: the social network's SDK as the game uses it. Login with read permissions, graph
/// requests (GET and DELETE), app requests to friends, the share-link dialog and the deferred app
/// link. Every answer arrives through a callback on the main thread; a callback may come at once,
/// later, or (when the SDK loses it) never, and a null result means the SDK gave none. The access
/// token travels inside `rawResult` of a login and must never be logged.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zb {

/// What a login, graph request, app request or share gives back.
struct SocialResult {
    std::string error; ///< empty when there is none
    bool cancelled = false;
    std::string rawResult; ///< the reply's text; a JSON object when it carries a dictionary
};

/// The link through which the game was installed, when there was one.
struct DeferredLinkResult {
    std::string targetUrl;
    std::string linkUrl;
    std::vector<std::pair<std::string, std::string>> extras; ///< in the order the link gave them
};

class SocialNetwork {
public:
    enum class HttpMethod { Get, Delete };
    using ResultCallback = std::function<void(std::shared_ptr<const SocialResult>)>;
    using LinkCallback = std::function<void(std::shared_ptr<const DeferredLinkResult>)>;

    virtual ~SocialNetwork() = default;

    /// Chooses one of the configured apps (0 for release builds, 1 for development ones).
    virtual void SelectApp(int index) = 0;
    /// `onHideGame` is told whether the SDK's own screens hide the game (true) or show it again.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(std::vector<std::string> permissions, ResultCallback callback) = 0;
    /// `path` is relative to the graph host ("/me/friends"); an empty callback ignores the answer.
    virtual void Graph(std::string path, HttpMethod method, ResultCallback callback) = 0;
    virtual void AppRequest(std::string message, std::vector<std::string> to, std::string data, std::string title,
                            ResultCallback callback) = 0;
    /// The next share-link dialog posts to the player's feed.
    virtual void SetShareFeedMode() = 0;
    virtual void ShareLink(std::string contentUrl, std::string title, std::string description,
                           ResultCallback callback) = 0;
    virtual void FetchDeferredAppLink(LinkCallback callback) = 0;
    /// The graph host's address, without a trailing '/', for pictures: host + "/" + id + "/picture".
    virtual std::string GraphHost() const = 0;

    /// The SDK of this run, or null when none was installed. Not owned.
    static SocialNetwork* Current();
    static void Install(SocialNetwork* network);
};

/// The system's share sheet: offers a text to the other apps of the device.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const std::string& text, const std::string& subject) = 0;

    /// The sheet of this run, or null. Not owned.
    static ShareSheet* Current();
    static void Install(ShareSheet* sheet);
};

} // namespace zb
