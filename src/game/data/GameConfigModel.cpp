/*
 * Builds the fallback text of local_notif_config, a JSON array with one object per table row. All
 * rows share one title in three languages, and each brings its own message and delay. Quoted turns
 * the texts into JSON strings, while the Arabic and Spanish slots are written as empty strings.
 */
#include "game/data/GameConfigModel.h"

#include "framework/json/Json.h"

namespace zb {
namespace {

struct Notification {
    // Goes into the output without quotes, so it must be a valid JSON number; "10800.0" is three
    // hours.
    const char* delay; ///< seconds, written with a fraction
    const char* message;
    const char* simplified;
    const char* traditional;
};

constexpr const char* kTitle = "Zorbenna!";
constexpr const char* kTitleSimplified = "零食赛车";
constexpr const char* kTitleTraditional = "零食賽車";

constexpr Notification kNotifications[] = {
    {"10800.0", "Your offline bonus is full. Time to transfer it to the bank!", "你的离线奖励已满，快把它存进银行吧！",
     "你的離線獎勵已滿，快把它存進銀行吧！"},
    {"86400.0", "Master, we made a lot of money for you.  Come check it out!", "主人，我们为你赚了好多钱，快来看看吧！",
     "主人，我們為你賺了好多錢，快來看看吧！"},
    {"1800.0", "Master, don't forget to deposit your money to the bank.", "主人，别忘了把钱存进银行哦。",
     "主人，別忘了把錢存進銀行哦。"},
    {"604800.0", "What a week! Take a break and enjoy the nomlet battle!", "这一周真忙！休息一下，来场零食对战吧！",
     "這一週真忙！休息一下，來場零食對戰吧！"},
    {"259200.0", "Nomlet time, Master!", "主人，零食时间到啦！", "主人，零食時間到啦！"},
};

std::string Quoted(const char* text)
{
    // Printing through JsonValue adds the surrounding quotes and escapes the text, so a message
    // may itself contain a quote or a backslash.
    return Json::Print(JsonValue(std::string(text)));
}

} // namespace

std::string GameConfigModel::DefaultLocalNotifConfig()
{
    // Written by hand so that each delay keeps its fraction ("10800.0"), as the table is read.
    std::string out = "[";
    for (const Notification& n : kNotifications) {
        // Before the first object the text is just "[", size 1, so no comma is written there.
        if (out.size() > 1)
            out += ",";
        out += "{\"_title\":" + Quoted(kTitle) + ",\"_msg\":" + Quoted(n.message) + ",\"_delayTime\":" + n.delay +
               ",\"_titleSimpChinese\":" + Quoted(kTitleSimplified) +
               ",\"_titleTradChinese\":" + Quoted(kTitleTraditional) +
               ",\"_titleArabic\":\"\",\"_titleSpanish\":\"\",\"_msgSimpChinese\":" + Quoted(n.simplified) +
               ",\"_msgTradChinese\":" + Quoted(n.traditional) + ",\"_msgArabic\":\"\",\"_msgSpanish\":\"\"}";
    }
    return out + "]";
}

} // namespace zb
