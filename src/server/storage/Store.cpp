/*
 * Keeps players, runners, items, messages, purchases, enrollments and referrals in one SQLite
 * database. Open prepares the file and its tables, and the public methods run their queries
 * through Impl::Prepare, which caches statements by their SQL text. Loading joins a player's JSON
 * record with its runner and item rows into a PlayerState; Save compares two such states and
 * writes the differences. Save and TakeShare run several statements without opening a transaction,
 * so a caller that needs them to succeed or fail together must put them between Begin and Commit.
 */
#include "server/storage/Store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "server/Json.h"
#include "server/Refusal.h"

namespace zb::server {
namespace {

// The record column holds the whole player as JSON; the columns beside it are copies that the
// queries filter and sort by, so PutPlayer must write both together. Several inserts name no
// columns, so the column order of runners, items, purchases, enrollments and meta must match the
// order of their bound values. IF NOT EXISTS lets this text run at every start, but it does not
// alter a table that exists already.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, user_id TEXT UNIQUE, fb_id TEXT, revenue INTEGER,
    level INTEGER, runners INTEGER, record TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS players_fb ON players(fb_id);
CREATE INDEX IF NOT EXISTS players_revenue ON players(revenue);
CREATE INDEX IF NOT EXISTS players_level ON players(level, runners);
CREATE TABLE IF NOT EXISTS runners(runner_id TEXT PRIMARY KEY, owner_id TEXT NOT NULL, level INTEGER,
    is_running INTEGER, slot INTEGER, running_seconds REAL, started_at INTEGER, updated_at INTEGER);
CREATE INDEX IF NOT EXISTS runners_owner ON runners(owner_id);
CREATE TABLE IF NOT EXISTS items(player_id TEXT, category TEXT, item_id TEXT, quantity INTEGER,
    PRIMARY KEY(player_id, category, item_id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS items_kind ON items(category, item_id);
CREATE TABLE IF NOT EXISTS messages(id INTEGER PRIMARY KEY AUTOINCREMENT, to_id TEXT, from_id TEXT,
    from_name TEXT, subject TEXT, content TEXT, action TEXT, time INTEGER, result INTEGER,
    already_read INTEGER DEFAULT 0, deleted INTEGER DEFAULT 0);
CREATE INDEX IF NOT EXISTS messages_to ON messages(to_id);
CREATE TABLE IF NOT EXISTS purchases(transaction_id TEXT PRIMARY KEY, player_id TEXT, product_id TEXT,
    gems INTEGER, time INTEGER);
CREATE TABLE IF NOT EXISTS enrollments(id TEXT PRIMARY KEY, player_id TEXT, event_id INTEGER, points INTEGER,
    rewarded INTEGER, start_date INTEGER, end_date INTEGER, name TEXT, UNIQUE(player_id, event_id));
CREATE INDEX IF NOT EXISTS enrollments_event ON enrollments(event_id, points);
CREATE TABLE IF NOT EXISTS shares(id INTEGER PRIMARY KEY AUTOINCREMENT, inviter TEXT, time INTEGER,
    used INTEGER DEFAULT 0);
CREATE TABLE IF NOT EXISTS referrals(invitee TEXT PRIMARY KEY, inviter TEXT, rewarded INTEGER DEFAULT 0);
CREATE INDEX IF NOT EXISTS referrals_inviter ON referrals(inviter, rewarded);
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);
)";

/// The enrollments that `where` picks, in the columns that EnrollmentFromRow reads.
std::string SelectEnrollments(const char* where)
{
    // The result is also the cache key in Prepare, so values belong in bound parameters; pasted
    // into the text, each value would add another cached statement.
    return std::string(
               "SELECT id, player_id, event_id, points, rewarded, start_date, end_date, name FROM enrollments ") +
           where;
}

std::string PlayerRecord(const Player& p)
{
    // ToJson supplies the fields of the ordinary player object; the ones added here are read back
    // by PlayerFromRecord under the same keys. A new field needs a line in both functions.
    Json j = ToJson(p);
    j["userId"] = p.userId;
    j["createdAt"] = p.createdAt;
    j["lastSeenAt"] = p.lastSeenAt;
    j["welcomed"] = p.welcomed;
    j["referred"] = p.referred;
    j["referrer"] = p.referrer;
    j["lastFight"] = p.lastFight;
    j["lastFreeDropAt"] = p.lastFreeDropAt;
    // A text that is not UTF-8 (a row stored before requests were checked) must not stop the write.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Player PlayerFromRecord(const std::string& text)
{
    // at() throws when a key is missing, so a record without one of these fields does not load. A
    // field added later needs value() with a default, as the last two have, for records already
    // stored to stay readable.
    Json j = Json::parse(text);
    Player p;
    p.id = j.at("id");
    p.name = j.at("name");
    p.sc_bank = j.at("sc_bank");
    p.sc_unclaimed = j.at("sc_unclaimed");
    p.gems = j.at("gems");
    p.tickets = j.at("tickets");
    p.lifetime_revenue = j.at("lifetime_revenue");
    p.max_unlocked_plane = j.at("max_unlocked_plane");
    p.fb_id = j.at("fb_id");
    p.last_free_nomlet_ad_watch = j.at("last_free_nomlet_ad_watch");
    p.last_claim_coin_time = j.at("last_claim_coin_time");
    p.speed_boost_start_time = j.at("speed_boost_start_time");
    p.speed_boost_end_time = j.at("speed_boost_end_time");
    p.ufo_boost_start_time = j.at("ufo_boost_start_time");
    p.ufo_boost_end_time = j.at("ufo_boost_end_time");
    p.ufo_boost_reason = j.at("ufo_boost_reason");
    p.speed_boost_free_try = j.at("speed_boost_free_try");
    p.last_facebook_post_time = j.at("last_facebook_post_time");
    p.userId = j.at("userId");
    p.createdAt = j.at("createdAt");
    p.lastSeenAt = j.at("lastSeenAt");
    p.welcomed = j.at("welcomed");
    p.referred = j.at("referred");
    p.referrer = j.at("referrer");
    p.lastFight = j.value("lastFight", "");
    p.lastFreeDropAt = j.value("lastFreeDropAt", int64_t(0));
    return p;
}

Runner RunnerFromRow(SQLite::Statement& q)
{
    // Columns are read by position, so the order must match the SELECT in Load.
    Runner r;
    r.runner_id = q.getColumn(0).getString();
    r.owner_id = q.getColumn(1).getString();
    r.level = q.getColumn(2).getInt();
    r.is_running = q.getColumn(3).getInt() != 0;
    r.slot = q.getColumn(4).getInt();
    r.running_seconds = q.getColumn(5).getDouble();
    r.started_running_at = q.getColumn(6).getInt64();
    r.last_updated_at = q.getColumn(7).getInt64();
    return r;
}

Message MessageFromRow(SQLite::Statement& q)
{
    // Positions follow the SELECT in Store::Messages, which leaves the deleted flag out because it
    // returns only messages that are not deleted.
    Message m;
    m.id = q.getColumn(0).getInt64();
    m.to_id = q.getColumn(1).getString();
    m.from_id = q.getColumn(2).getString();
    m.from_name = q.getColumn(3).getString();
    m.subject = q.getColumn(4).getString();
    m.content = q.getColumn(5).getString();
    m.action = q.getColumn(6).getString();
    m.time = q.getColumn(7).getInt64();
    m.result = q.getColumn(8).getInt64();
    m.already_read = q.getColumn(9).getInt() != 0;
    return m;
}

Enrollment EnrollmentFromRow(SQLite::Statement& q)
{
    Enrollment e;
    e.id = q.getColumn(0).getString();
    e.player_id = q.getColumn(1).getString();
    e.lb_event_id = q.getColumn(2).getInt64();
    e.points = q.getColumn(3).getInt64();
    e.rewarded = q.getColumn(4).getInt() != 0;
    e.start_date = q.getColumn(5).getInt64();
    e.end_date = q.getColumn(6).getInt64();
    e.playerName = q.getColumn(7).getString();
    // The bucket has no column of its own; it is the event id as text, the same form
    // RivalEnrollment gives it.
    e.lb_bucket_id = std::to_string(e.lb_event_id);
    return e;
}

} // namespace

// Holds the connection and the statement cache, plus the loading and writing steps that several
// Store methods share.
struct Store::Impl {
    SQLite::Database db;

    explicit Impl(const std::string& path) : db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {}

    /// A cached statement, reset, with `args` bound to its parameters in order. A statement whose
    /// last step failed reports that failure again when reset; it is ready all the same, and that
    /// failure belonged to an earlier request, which has answered for it.
    template <class... Args>
    SQLite::Statement& Prepare(const std::string& sql, const Args&... args)
    {
        // Two calls with the same SQL text share one statement. Preparing a text again while its
        // rows are still being read would reset that reading, so nested queries need different
        // texts.
        auto it = cache.find(sql);
        if (it == cache.end())
            it = cache.emplace(sql, std::make_unique<SQLite::Statement>(db, sql)).first;
        SQLite::Statement& q = *it->second;
        q.tryReset();
        // SQLite keeps bound values across a reset, so without this a parameter left unbound would
        // carry a value from the previous use.
        q.clearBindings();
        // SQLite numbers parameters from 1, hence the increment before each bind. With no
        // arguments the fold is empty and index stays unused, as in PutPlayer, which binds its
        // values itself.
        [[maybe_unused]] int index = 0;
        (q.bind(++index, args), ...);
        return q;
    }

    /// The first player that `q` selects.
    std::optional<Player> FirstPlayer(SQLite::Statement& q)
    {
        // All selected rows are parsed, so callers narrow the query to one row by a unique column
        // or LIMIT 1.
        auto found = Players(q);
        if (found.empty())
            return std::nullopt;
        return std::move(found.front());
    }

    std::optional<PlayerState> LoadFirst(SQLite::Statement& q)
    {
        // The player query has been read to its end before Load starts on the runners and items.
        auto player = FirstPlayer(q);
        if (!player)
            return std::nullopt;
        return Load(std::move(*player));
    }

    std::vector<Enrollment> Enrollments(SQLite::Statement& q)
    {
        std::vector<Enrollment> out;
        while (q.executeStep())
            out.push_back(EnrollmentFromRow(q));
        return out;
    }

    /// Runs `sql`, which takes a message id and its addressee, for each of `ids`.
    void UpdateMessages(const char* sql, const std::string& toId, const std::vector<int64_t>& ids)
    {
        // The addressee is part of the condition, so an id of someone else's message matches no
        // row and changes nothing.
        for (int64_t id : ids)
            Prepare(sql, id, toId).exec();
    }

    std::vector<Player> Players(SQLite::Statement& q)
    {
        // Expects the record as the only column needed, at position 0.
        std::vector<Player> out;
        while (q.executeStep())
            out.push_back(PlayerFromRecord(q.getColumn(0).getString()));
        return out;
    }

    PlayerState Load(Player player)
    {
        PlayerState s;
        // The argument is moved from here, so the queries below take the id from s.player.
        s.player = std::move(player);
        auto& runners = Prepare("SELECT runner_id, owner_id, level, is_running, slot, running_seconds, started_at, "
                                "updated_at FROM runners WHERE owner_id = ?",
                                s.player.id);
        while (runners.executeStep()) {
            Runner r = RunnerFromRow(runners);
            s.runners[r.runner_id] = r;
        }
        auto& items = Prepare("SELECT category, item_id, quantity FROM items WHERE player_id = ?", s.player.id);
        while (items.executeStep())
            s.items[{items.getColumn(0).getString(), items.getColumn(1).getString()}] = items.getColumn(2).getInt64();
        return s;
    }

    void PutPlayer(const PlayerState& s)
    {
        // Call this when the player or the number of runners changes, since the row stores that
        // number for Opponents. REPLACE removes a row that conflicts on id or user_id before
        // inserting this one.
        const Player& p = s.player;
        auto& q = Prepare("INSERT OR REPLACE INTO players(id, user_id, fb_id, revenue, level, runners, record) "
                          "VALUES(?, ?, ?, ?, ?, ?, ?)");
        q.bind(1, p.id);
        // An empty user id is stored as NULL. A UNIQUE column accepts many NULLs but only one
        // empty string, so a second player without a user would otherwise replace the first.
        if (p.userId.empty())
            q.bind(2);
        else
            q.bind(2, p.userId);
        q.bind(3, p.fb_id);
        q.bind(4, p.lifetime_revenue);
        q.bind(5, p.max_unlocked_plane);
        q.bind(6, int64_t(s.runners.size()));
        q.bind(7, PlayerRecord(p));
        q.exec();
    }

    void PutRunner(const Runner& r, bool isNew)
    {
        // A new runner uses a plain INSERT, because its id may already belong to another player,
        // whom the state in memory does not show. The primary key then stops the insert, where
        // REPLACE would take the runner over. A runner known from the earlier state is simply
        // replaced.
        auto& q = Prepare(isNew ? "INSERT INTO runners VALUES(?, ?, ?, ?, ?, ?, ?, ?)"
                                : "INSERT OR REPLACE INTO runners VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                          r.runner_id, r.owner_id, r.level, r.is_running ? 1 : 0, r.slot, r.running_seconds,
                          r.started_running_at, r.last_updated_at);
        try {
            q.exec();
        } catch (const SQLite::Exception& e) {
            // Only the id conflict becomes a refusal to the caller; a full disk or a locked
            // database, for example, passes on as the SQLite error it is.
            if (e.getErrorCode() == SQLITE_CONSTRAINT)
                throw Refusal("runner id already used", 409);
            throw;
        }
    }

    // Declared after db so that it is destroyed first: the statements must be finalized before
    // their connection closes. References handed out by Prepare stay valid while the map grows.
    std::map<std::string, std::unique_ptr<SQLite::Statement>> cache;
};

Store::Store(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Store::~Store() = default;

std::unique_ptr<Store> Store::Open(const std::string& path)
{
    try {
        auto impl = std::make_unique<Impl>(path);
        // Waits up to 5 seconds for a lock held by another connection; set first so that the
        // statements below wait as well.
        impl->db.setBusyTimeout(5000);
        // Reading the schema first fails on a file that is not a database, before anything is written.
        impl->db.exec("SELECT count(*) FROM sqlite_master");
        impl->db.exec("PRAGMA journal_mode=WAL");
        // In WAL mode FULL syncs the log at every commit, so a committed transaction survives a
        // loss of power.
        impl->db.exec("PRAGMA synchronous=FULL");
        impl->db.exec("PRAGMA foreign_keys=ON");
        impl->db.exec(kSchema);
        return std::unique_ptr<Store>(new Store(std::move(impl)));
    } catch (const SQLite::Exception& e) {
        // SQLite errors during opening leave as StoreError with the path; those of later calls are
        // not converted here.
        throw StoreError("cannot open the game database " + path + ": " + e.what());
    }
}

void Store::Begin()
{
    // IMMEDIATE takes the write lock at once, so no other connection can change what is read
    // before it is saved. A plain BEGIN would take it at the first write, which could then fail
    // after the reading was done.
    _impl->db.exec("BEGIN IMMEDIATE");
}

void Store::Commit()
{
    _impl->db.exec("COMMIT");
}

void Store::Rollback()
{
    // Autocommit is on when no transaction is open. SQLite ends a transaction by itself after some
    // errors, such as a full disk, and a ROLLBACK would then fail and hide the first error.
    if (!_impl->db.getHandle() || sqlite3_get_autocommit(_impl->db.getHandle()))
        return;
    _impl->db.exec("ROLLBACK");
}

std::optional<PlayerState> Store::LoadByUser(const std::string& userId)
{
    return _impl->LoadFirst(_impl->Prepare("SELECT record FROM players WHERE user_id = ?", userId));
}

std::optional<PlayerState> Store::LoadById(const std::string& playerId)
{
    return _impl->LoadFirst(_impl->Prepare("SELECT record FROM players WHERE id = ?", playerId));
}

bool Store::PlayerIdTaken(const std::string& playerId)
{
    return _impl->Prepare("SELECT 1 FROM players WHERE id = ?", playerId).executeStep();
}

void Store::Save(const PlayerState* before, const PlayerState& after)
{
    // Without an earlier state everything counts as new. The number of runners is compared too,
    // since the players row stores it. A merge that takes 5 runners to 4 therefore writes the
    // player, inserts the merged runner and deletes the two old ones.
    if (!before || before->player != after.player || before->runners.size() != after.runners.size())
        _impl->PutPlayer(after);
    for (const auto& [id, runner] : after.runners) {
        // With no earlier state, the end iterator only gives old a value of the right type; isNew
        // is then true and old is not read.
        auto old = before ? before->runners.find(id) : after.runners.end();
        bool isNew = !before || old == before->runners.end();
        if (isNew || !(old->second == runner))
            _impl->PutRunner(runner, isNew);
    }
    if (before)
        for (const auto& [id, runner] : before->runners)
            if (!after.runners.count(id)) {
                // The owner condition confines the delete to rows of this player.
                _impl->Prepare("DELETE FROM runners WHERE runner_id = ? AND owner_id = ?", id, after.player.id).exec();
            }
    // Only items present in the new state are written and no item row is deleted, so an item is
    // cleared by saving it with quantity 0, not by erasing it from the map.
    for (const auto& [key, quantity] : after.items) {
        auto old = before ? before->items.find(key) : after.items.end();
        if (before && old != before->items.end() && old->second == quantity)
            continue;
        _impl
            ->Prepare("INSERT OR REPLACE INTO items VALUES(?, ?, ?, ?)", after.player.id, key.first, key.second,
                      quantity)
            .exec();
    }
}

std::vector<Player> Store::Opponents(int lo, int hi, const std::string& excludeId, int limit)
{
    // Both level bounds are included. The random order picks a different set on each call, and
    // fewer than limit players come back when fewer match.
    return _impl->Players(_impl->Prepare("SELECT record FROM players WHERE level BETWEEN ? AND ? AND runners > 0 AND "
                                         "id != ? ORDER BY random() LIMIT ?",
                                         lo, hi, excludeId, limit));
}

std::optional<Player> Store::PlayerByFbId(const std::string& fbId)
{
    // Players without an fb_id are stored with an empty one, so an empty search would return one
    // of them.
    if (fbId.empty())
        return std::nullopt;
    return _impl->FirstPlayer(_impl->Prepare("SELECT record FROM players WHERE fb_id = ? LIMIT 1", fbId));
}

std::vector<Player> Store::TopByRevenue(int limit)
{
    return _impl->Players(_impl->Prepare("SELECT record FROM players ORDER BY revenue DESC, id LIMIT ?", limit));
}

int64_t Store::RevenueRank(int64_t revenue)
{
    // Only strictly higher revenues count, so ties share a rank: with 900, 500 and 500, both
    // players at 500 are second. A count query yields one row even on an empty table, so the
    // result of the step needs no test.
    auto& q = _impl->Prepare("SELECT count(*) FROM players WHERE revenue > ?", revenue);
    q.executeStep();
    return q.getColumn(0).getInt64() + 1;
}

int64_t Store::PlayerCount()
{
    auto& q = _impl->Prepare("SELECT count(*) FROM players");
    q.executeStep();
    return q.getColumn(0).getInt64();
}

int64_t Store::ItemHolders(const std::string& category, const std::string& itemId)
{
    // Quantity 0 is left out because cleared items keep their row.
    auto& q = _impl->Prepare("SELECT count(*) FROM items WHERE category = ? AND item_id = ? AND quantity != 0",
                             category, itemId);
    q.executeStep();
    return q.getColumn(0).getInt64();
}

int64_t Store::AddMessage(Message m)
{
    _impl
        ->Prepare("INSERT INTO messages(to_id, from_id, from_name, subject, content, action, time, result) "
                  "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                  m.to_id, m.from_id, m.from_name, m.subject, m.content, m.action, m.time, m.result)
        .exec();
    // The id in the message passed in is ignored; the database assigns one, and AUTOINCREMENT does
    // not give an old id out again.
    return _impl->db.getLastInsertRowid();
}

std::vector<Message> Store::Messages(const std::string& toId)
{
    auto& q = _impl->Prepare("SELECT id, to_id, from_id, from_name, subject, content, action, time, result, "
                             "already_read FROM messages WHERE to_id = ? AND deleted = 0 ORDER BY id",
                             toId);
    std::vector<Message> out;
    while (q.executeStep())
        out.push_back(MessageFromRow(q));
    return out;
}

void Store::MarkRead(const std::string& toId, const std::vector<int64_t>& ids)
{
    _impl->UpdateMessages("UPDATE messages SET already_read = 1 WHERE id = ? AND to_id = ?", toId, ids);
}

void Store::DeleteMessages(const std::string& toId, const std::vector<int64_t>& ids)
{
    // The row stays and is only hidden from Messages.
    _impl->UpdateMessages("UPDATE messages SET deleted = 1 WHERE id = ? AND to_id = ?", toId, ids);
}

bool Store::HasTransaction(const std::string& transactionId)
{
    return _impl->Prepare("SELECT 1 FROM purchases WHERE transaction_id = ?", transactionId).executeStep();
}

void Store::AddTransaction(const std::string& transactionId, const std::string& playerId, const std::string& productId,
                           int64_t gems, int64_t now)
{
    // A plain INSERT, so a transaction id that is stored already violates the primary key and
    // throws instead of recording the purchase twice.
    _impl->Prepare("INSERT INTO purchases VALUES(?, ?, ?, ?, ?)", transactionId, playerId, productId, gems, now).exec();
}

std::optional<Enrollment> Store::FindEnrollment(const std::string& playerId, int64_t eventId)
{
    // UNIQUE(player_id, event_id) leaves at most one row to find.
    auto& q = _impl->Prepare(SelectEnrollments("WHERE player_id = ? AND event_id = ?"), playerId, eventId);
    if (!q.executeStep())
        return std::nullopt;
    return EnrollmentFromRow(q);
}

std::optional<Enrollment> Store::EnrollmentById(const std::string& id)
{
    auto& q = _impl->Prepare(SelectEnrollments("WHERE id = ?"), id);
    if (!q.executeStep())
        return std::nullopt;
    return EnrollmentFromRow(q);
}

void Store::PutEnrollment(const Enrollment& e)
{
    // REPLACE acts on either key: a row with the same id, or with the same player and event, gives
    // way to this one.
    _impl
        ->Prepare("INSERT OR REPLACE INTO enrollments VALUES(?, ?, ?, ?, ?, ?, ?, ?)", e.id, e.player_id, e.lb_event_id,
                  e.points, e.rewarded ? 1 : 0, e.start_date, e.end_date, e.playerName)
        .exec();
}

int64_t Store::EnrollmentsAbove(int64_t eventId, int64_t points)
{
    // Ties are not above, the same comparison as in RivalsAbove.
    auto& q = _impl->Prepare("SELECT count(*) FROM enrollments WHERE event_id = ? AND points > ?", eventId, points);
    q.executeStep();
    return q.getColumn(0).getInt64();
}

std::vector<Enrollment> Store::TopEnrollments(int64_t eventId, int limit)
{
    return _impl->Enrollments(
        _impl->Prepare(SelectEnrollments("WHERE event_id = ? ORDER BY points DESC, id LIMIT ?"), eventId, limit));
}

std::vector<Enrollment> Store::PendingEnrollments(const std::string& playerId, int64_t eventId)
{
    // Earlier events only, oldest first; eventId itself is excluded. An enrollment leaves this
    // list once it is stored with rewarded set.
    return _impl->Enrollments(
        _impl->Prepare(SelectEnrollments("WHERE player_id = ? AND event_id < ? AND rewarded = 0 ORDER BY event_id"),
                       playerId, eventId));
}

void Store::AddShare(const std::string& inviterUserId, int64_t now)
{
    _impl->Prepare("INSERT INTO shares(inviter, time) VALUES(?, ?)", inviterUserId, now).exec();
}

std::optional<std::string> Store::TakeShare(const std::string& newUserId, int64_t since)
{
    // Takes the oldest unused share that is recent enough and not the new user's own. With shares
    // by A at 200 and B at 300, since 150 and new user A, the inviter is B.
    auto& q = _impl->Prepare(
        "SELECT id, inviter FROM shares WHERE used = 0 AND time >= ? AND inviter != ? ORDER BY id LIMIT 1", since,
        newUserId);
    if (!q.executeStep())
        return std::nullopt;
    int64_t id = q.getColumn(0).getInt64();
    std::string inviter = q.getColumn(1).getString();
    // Marking the share used lets it count for one new user only.
    _impl->Prepare("UPDATE shares SET used = 1 WHERE id = ?", id).exec();
    return inviter;
}

void Store::AddReferral(const std::string& inviterUserId, const std::string& inviteePlayerId)
{
    // The invitee is the primary key, so a second referral of the same player is ignored and the
    // first inviter stays.
    _impl->Prepare("INSERT OR IGNORE INTO referrals(invitee, inviter) VALUES(?, ?)", inviteePlayerId, inviterUserId)
        .exec();
}

int64_t Store::TakeReferralRewards(const std::string& inviterUserId)
{
    // exec returns the number of rows changed, so the referrals are counted and marked in one
    // step; a repeated call returns 0 until new ones arrive.
    return _impl->Prepare("UPDATE referrals SET rewarded = 1 WHERE inviter = ? AND rewarded = 0", inviterUserId).exec();
}

std::string Store::Meta(const std::string& key)
{
    auto& q = _impl->Prepare("SELECT value FROM meta WHERE key = ?", key);
    // A key that was not set and a key set to empty text give the same result.
    return q.executeStep() ? q.getColumn(0).getString() : std::string();
}

void Store::SetMeta(const std::string& key, const std::string& value)
{
    _impl->Prepare("INSERT OR REPLACE INTO meta VALUES(?, ?)", key, value).exec();
}

} // namespace zb::server
