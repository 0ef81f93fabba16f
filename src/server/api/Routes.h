#pragma once
/// The endpoint table: method and key (the path after the prefix) to handler.
#include <string>

#include "server/api/Handlers.h"

namespace zb::server::api {

/// The handler of an endpoint, or null when the server does not serve it.
Handler FindRoute(const std::string& method, const std::string& key);

} // namespace zb::server::api
