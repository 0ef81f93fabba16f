/*
 * Compares quests rule by rule, where the first rule that finds a difference decides, and sorts
 * the list with the result. The goal key rule has two paths: the level numbers when both keys
 * carry the mark, plain text otherwise.
 */
#include "screens/quests/QuestOrder.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "game/common/ToleratedSort.h"
#include "platform/Log.h"

namespace zb {
namespace {

constexpr std::string_view kLevelMark = "runner_lv_";

template <class T>
int Sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

/// The first non-empty piece of `key` split at every "runner_lv_"; nothing when there is none.
std::optional<std::string_view> FirstPiece(std::string_view key)
{
    // For "runner_lv_12" the mark is found at 0, so the piece before it is empty and the search
    // moves on to 10. No further mark follows, and the rest, "12", is returned. A key that is only
    // the mark yields nothing.
    size_t at = 0;
    while (at <= key.size()) {
        const size_t next = key.find(kLevelMark, at);
        const size_t end = next == std::string_view::npos ? key.size() : next;
        if (end > at)
            return key.substr(at, end - at);
        if (next == std::string_view::npos)
            break;
        at = next + kLevelMark.size();
    }
    return std::nullopt;
}

/// The piece as a 32-bit integer, 0 when it is not one.
int32_t LevelOf(std::string_view piece)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be a number: "12" gives 12, while "12b" or a number too large for 32
    // bits gives 0.
    return error == std::errc() && end == piece.data() + piece.size() ? value : 0;
}

int CompareKeys(const std::string& a, const std::string& b)
{
    if (a.find(kLevelMark) != std::string::npos && b.find(kLevelMark) != std::string::npos) {
        const auto pieceA = FirstPiece(a), pieceB = FirstPiece(b);
        if (pieceA && pieceB)
            return Sign(LevelOf(*pieceA), LevelOf(*pieceB));
        // Reached when at least one key holds nothing besides marks; the pair is then compared as
        // text.
        Log::Error("QuestUI", "goal key without a level: \"{}\" / \"{}\"", a, b);
    }
    return Sign(a.compare(b), 0);
}

} // namespace

int CompareQuests(const QuestModel& a, const QuestModel& b)
{
    if (a.sort_order != b.sort_order)
        return Sign(a.sort_order, b.sort_order);
    const float ratioA = a.CompletionRatio(), ratioB = b.CompletionRatio();
    if (ratioA != ratioB)
        return ratioA > ratioB ? -1 : 1;
    if (a.goal_key != b.goal_key)
        return CompareKeys(a.goal_key, b.goal_key);
    return Sign(a.reward_quantity, b.reward_quantity);
}

void SortQuests(std::vector<std::shared_ptr<QuestModel>>& quests)
{
    ToleratedSort(quests, [](const std::shared_ptr<QuestModel>& a, const std::shared_ptr<QuestModel>& b) {
        // A quest goes before a null entry, and two nulls count as equal.
        if (!a || !b)
            return bool(a) && !b;
        return CompareQuests(*a, *b) < 0;
    });
}

} // namespace zb
