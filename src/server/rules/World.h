#pragma once
/// What every rule may read besides the player: the catalogue, the time of the request and chance.
#include <cstdint>

#include "server/Catalog.h"
#include "server/Rng.h"

namespace zb::server {

struct World {
    const Catalog& catalog;
    int64_t now; ///< ms since 1970 UTC, the same for the whole request
    Rng& rng;
};

} // namespace zb::server
