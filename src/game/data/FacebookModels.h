#pragma once
/// The social network's records: the linked account (posted to "fbid"), an app request received
/// through the SDK, and one friend of the "fbplayers" reply with the once-a-day gift gate.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/JsonValue.h"
#include "framework/reflection/Record.h"
#include "game/data/LeaderboardEnrollment.h"
#include "game/data/PlayerModel.h"

namespace zb {

struct FacebookAccountModel {
    static constexpr const char* kTypeName = "FacebookAccountModel";
    std::string fb_id;
    std::string player_id;
    std::string name;
    std::string email;
    std::optional<std::string> json; ///< null unless set

    FacebookAccountModel() = default;
    /// From the SDK's profile reply: "name", "id" and "email" when present as text.
    explicit FacebookAccountModel(const JsonObject& profile);

    template <class V>
    static void Describe(V& v)
    {
        v("fb_id", &FacebookAccountModel::fb_id);
        v("player_id", &FacebookAccountModel::player_id);
        v("name", &FacebookAccountModel::name);
        v("email", &FacebookAccountModel::email);
        v("json", &FacebookAccountModel::json);
    }
};

/// An app request of the social SDK; a text field whose value is not text stays null.
struct FacebookAppRequestModel {
    struct Application {
        std::optional<std::string> category, link, name, id;
    };
    struct UserInfo {
        std::optional<std::string> name, id;
    };

    std::optional<Application> application;
    std::optional<std::string> created_time;
    std::optional<std::string> data;
    std::optional<UserInfo> from;
    std::optional<UserInfo> to;
    std::optional<std::string> message;
    std::optional<std::string> id;

    FacebookAppRequestModel() = default;
    explicit FacebookAppRequestModel(const JsonObject& request);
};

struct FacebookDataResultModel {
    static constexpr const char* kTypeName = "FacebookDataResultModel";
    std::shared_ptr<PlayerModel> player; ///< the friend's game record, or null
    std::shared_ptr<FacebookAccountModel> fb_acct;
    std::shared_ptr<LeaderboardEnrollment> leaderboard;
    // Not serialised (not in the field list):
    int32_t index = 0;
    bool selected = false;
    std::shared_ptr<std::vector<FacebookAppRequestModel>> requests; ///< made by the first AddAppRequest

    void AddAppRequest(FacebookAppRequestModel request);
    /// True when no gift was sent to this friend, or at least 24 hours ago.
    bool CanSend() const;
    /// Records a gift sent now.
    void MarkSent();

    template <class V>
    static void Describe(V& v)
    {
        v("player", &FacebookDataResultModel::player);
        v("fb_acct", &FacebookDataResultModel::fb_acct);
        v("leaderboard", &FacebookDataResultModel::leaderboard);
    }
};

} // namespace zb
