#pragma once
/// SocialReply: where an answer of the social network's SDK lands for a routine that waits for it
/// frame by frame. The callback holds only this shared record, so an answer that comes after its
/// routine was stopped (or its scene unloaded) touches nothing else.
#include <memory>

#include "framework/json/JsonValue.h"
#include "framework/routines/Routine.h"
#include "platform/social/SocialNetwork.h"

namespace zb {

struct SocialReply {
    bool done = false;
    std::shared_ptr<const SocialResult> result; ///< null when the SDK gave none

    /// A callback that records the answer here.
    static SocialNetwork::ResultCallback Into(const std::shared_ptr<SocialReply>& reply)
    {
        return [reply](std::shared_ptr<const SocialResult> result) {
            reply->result = std::move(result);
            reply->done = true;
        };
    }
    /// A wait that ends once the answer is in.
    static WaitUntil Arrived(const std::shared_ptr<SocialReply>& reply)
    {
        return WaitUntil([reply] { return reply->done; });
    }
};

/// The result's dictionary: its raw text read as a JSON object, or null when it is not one.
std::shared_ptr<const JsonObject> ResultDictionary(const SocialResult* result);

/// The SDK's flags; false when no SDK was installed.
bool SocialInitialized();
bool SocialLoggedIn();

} // namespace zb
