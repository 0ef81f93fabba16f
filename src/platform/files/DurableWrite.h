#pragma once
/// Replaces a file so that a stop at any point leaves its old or its new content: creates the
/// folder if needed, writes a temp file, syncs it, renames it over the target and syncs the folder.
/// Each step is tried up to `tries` times without pause; every failure goes to `onFailure`.
#include <functional>
#include <span>
#include <string>

namespace zb {

struct DurableWriteResult {
    bool ok = true;
    std::string failedStep; ///< "failed to write! " and the like, with the path in `where`
    std::string where;
    std::string error; ///< the last error's message
};

DurableWriteResult WriteDurably(const std::string& temp, const std::string& target, std::span<const uint8_t> bytes,
                                int tries, const std::function<void(const std::exception&)>& onFailure = {});

} // namespace zb
