#pragma once
/// The JSON form of the server's records, as the game reads them. Only the server's request handlers,
/// its catalogue reader and its record store include this header.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/Catalog.h"
#include "server/Models.h"

namespace zb::server {

using Json = nlohmann::ordered_json;

/// Parses outside text with at most `maxDepth` levels of nesting; throws Refusal when it is not JSON.
Json ParseJson(std::string_view text, int maxDepth = 8);

Json ToJson(const Stats& row);
Json ToJson(const Player& player);
/// A runner with its level's full row.
Json ToJson(const Runner& runner, const Catalog& catalog);
Json ToJson(const Quest& quest);
Json ToJson(const Message& message);
Json ToJson(const Enrollment& enrollment);
Json ToJson(const Band& band);
Json ToJson(const Offer& offer);
Json ToJson(const Promo& promo);
Json ToJson(const NewsItem& item);
Json ToJson(const Experiment& experiment);
Json ItemJson(const std::string& playerId, const ItemKey& key, int64_t quantity);

/// A runner posted by the game. Only its id, level, slot and running flag are taken; refuses a body
/// without an id or a level.
Runner RunnerFromJson(const Json& body);

/// Typed reads of an object's member; a missing member gives the fallback, a wrong type refuses.
int64_t IntAt(const Json& object, const char* key, int64_t fallback);
std::string TextAt(const Json& object, const char* key, const std::string& fallback);

} // namespace zb::server
