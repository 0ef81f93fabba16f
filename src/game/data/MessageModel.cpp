/*
 * Turns an English battle report into interface-language text by cutting it at fixed phrases and
 * placing the amount in a localised format. The server's wording is therefore part of the
 * contract: the subject, "triumphed" and the separators must match exactly.
 */
#include "game/data/MessageModel.h"

#include <string_view>
#include <vector>

#include "game/common/TextArgs.h"
#include "platform/Log.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

/// The pieces of `text` between the separators, empty pieces dropped.
std::vector<std::string> SplitAtAny(const std::string& text, const std::vector<std::string_view>& separators)
{
    std::vector<std::string> pieces;
    size_t start = 0, at = 0;
    while (at < text.size()) {
        size_t length = 0;
        for (std::string_view separator : separators)
            if (std::string_view(text).substr(at).starts_with(separator)) {
                // The first match in list order wins, so a separator that begins another must come
                // after it.
                length = separator.size();
                break;
            }
        if (length == 0) {
            ++at;
            continue;
        }
        if (at > start)
            pieces.push_back(text.substr(start, at - start));
        at += length;
        start = at;
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace

void MessageModel::HackReParseMessage()
{
    if (subject != "Invasion Report" || reparsed)
        return;
    // Set before parsing, so a report that can't be parsed is not tried again.
    reparsed = true;
    subject = Localizer::Get("MSG_BTL_SUBJECT_INVASION");
    const bool won = content.find("triumphed") != std::string::npos;
    const std::string format = Localizer::Get(won ? "INBOX_BATTLE_RESULT_WIN" : "INBOX_BATTLE_RESULT_LOSS");
    // "You stole 500 coins!" splits into "You " and "500", so the amount is the second piece.
    const auto pieces = SplitAtAny(content, {"stole ", "claimed ", " coins!"});
    std::string amount;
    if (pieces.size() >= 2)
        amount = pieces[1];
    else
        Log::Error("MessageModel", "Could not parse string: {}", content);
    content = FormatArgs(format, {from_name, amount});
}

} // namespace zb
