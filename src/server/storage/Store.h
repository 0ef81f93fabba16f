#pragma once
/// The server's database: players with their runners and inventory, messages, purchases,
/// leaderboard enrollments and invites. One transaction a request; every statement binds its values.
/// Not thread-safe: the server calls it under one lock.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Models.h"

namespace zb::server {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    /// Opens or creates the database (write-ahead log, full sync). Throws StoreError with the reason
    /// when the file cannot be opened or is not a database; such a file is left untouched.
    static std::unique_ptr<Store> Open(const std::string& path);
    ~Store();

    void Begin();
    void Commit();
    void Rollback();

    std::optional<PlayerState> LoadByUser(const std::string& userId);
    std::optional<PlayerState> LoadById(const std::string& playerId);
    bool PlayerIdTaken(const std::string& playerId);
    /// Writes what differs between `before` (null for a new player) and `after`. Refuses (409) a new
    /// runner whose id another player owns.
    void Save(const PlayerState* before, const PlayerState& after);

    /// Players other than `excludeId` with at least one runner and a highest level in [lo, hi].
    std::vector<Player> Opponents(int lo, int hi, const std::string& excludeId, int limit);
    std::optional<Player> PlayerByFbId(const std::string& fbId);
    std::vector<Player> TopByRevenue(int limit);
    int64_t RevenueRank(int64_t revenue);
    int64_t PlayerCount();
    /// How many players hold the inventory record (category, item).
    int64_t ItemHolders(const std::string& category, const std::string& itemId);

    int64_t AddMessage(Message message);
    std::vector<Message> Messages(const std::string& toId);
    void MarkRead(const std::string& toId, const std::vector<int64_t>& ids);
    void DeleteMessages(const std::string& toId, const std::vector<int64_t>& ids);

    bool HasTransaction(const std::string& transactionId);
    void AddTransaction(const std::string& transactionId, const std::string& playerId, const std::string& productId,
                        int64_t gems, int64_t now);

    std::optional<Enrollment> FindEnrollment(const std::string& playerId, int64_t eventId);
    std::optional<Enrollment> EnrollmentById(const std::string& id);
    void PutEnrollment(const Enrollment& enrollment);
    /// Players of the event with more points than `points`.
    int64_t EnrollmentsAbove(int64_t eventId, int64_t points);
    std::vector<Enrollment> TopEnrollments(int64_t eventId, int limit);
    /// Unrewarded enrollments of the player in events before `eventId`.
    std::vector<Enrollment> PendingEnrollments(const std::string& playerId, int64_t eventId);

    void AddShare(const std::string& inviterUserId, int64_t now);
    /// Takes the oldest invite visit since `since` from someone other than the new device.
    std::optional<std::string> TakeShare(const std::string& newUserId, int64_t since);
    void AddReferral(const std::string& inviterUserId, const std::string& inviteePlayerId);
    /// Marks the inviter's unrewarded referrals rewarded and returns how many there were.
    int64_t TakeReferralRewards(const std::string& inviterUserId);

    std::string Meta(const std::string& key);
    void SetMeta(const std::string& key, const std::string& value);

private:
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

} // namespace zb::server
