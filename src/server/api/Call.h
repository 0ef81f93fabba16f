#pragma once
/// One request as the handlers see it: the caller, the query, the body, and the players it touches.
/// Players are loaded on first use and written back by Finish, inside the request's transaction.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Catalog.h"
#include "server/Json.h"
#include "server/Rng.h"
#include "server/rules/World.h"
#include "server/storage/Store.h"

namespace zb::server {

/// What every request shares: the data, the database and chance (used under the server's lock).
struct Services {
    const Catalog& catalog;
    Store& store;
    Rng& rng;
    std::string baseUrl;     ///< ends with the path prefix and a slash
    std::vector<int> lineUp; ///< levels every opponent defends with, when set (tests)
};

class Call {
public:
    Call(Services& services, std::string userId, std::multimap<std::string, std::string> query, std::string body,
         int64_t now);

    const World& world() const { return _world; }
    Store& store() { return _services.store; }
    const Catalog& catalog() const { return _services.catalog; }
    const std::string& baseUrl() const { return _services.baseUrl; }
    const std::vector<int>& scriptedLineUp() const { return _services.lineUp; }
    int64_t now() const { return _world.now; }
    const std::string& userId() const { return _userId; }

    /// The caller, created on first sight.
    PlayerState& Me();
    /// True when the caller is stored already (or was created by this request).
    bool Known();
    /// Another stored player, by player id; null when there is none.
    PlayerState* Other(const std::string& playerId);
    /// Makes now the caller's time of last contact and writes back every player the request changed
    /// (the caller always, for that time). Other players only read are not written.
    void Finish();

    /// A required query value; refuses when it is missing or empty.
    std::string Text(const char* name) const;
    std::optional<std::string> OptionalText(const char* name) const;
    /// A required whole number within [lo, hi].
    int64_t Number(const char* name, int64_t lo, int64_t hi) const;
    /// True when the value is "true".
    bool Flag(const char* name) const;
    /// The body as JSON; refuses an empty or malformed one.
    const Json& Body();

private:
    struct Loaded {
        std::optional<PlayerState> before;
        PlayerState now;
    };
    Loaded& Load(std::optional<PlayerState> found);
    std::string NewPlayerId();

    Services& _services;
    Rng& _rng;
    World _world;
    std::string _userId;
    std::multimap<std::string, std::string> _query;
    std::string _bodyText;
    std::optional<Json> _body;
    std::map<std::string, std::unique_ptr<Loaded>> _players; ///< by player id
    std::string _myId;
};

} // namespace zb::server
