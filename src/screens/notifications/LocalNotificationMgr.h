#pragma once
/// LocalNotificationMgr: while the game is in the background the device reminds the player with
/// its own notifications, taken from the table in the game configuration. Every pause cancels the
/// scheduled ones and schedules the whole table again, counted from that pause; every resume
/// cancels them. The table is read once the login is done. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/reflection/Record.h"
#include "framework/routines/Routine.h"
#include "ui_services/localization/LocalizationLib.h"

namespace zb {

class LocalNotificationMgr : public Component {
public:
    /// One entry of the table; the language fields fall back to the English ones when empty.
    struct NotificationMsg {
        static constexpr const char* kTypeName = "LocalNotificationMgr.NotificationMsg";
        std::string _title = "Zorbenna!";
        std::string _msg;
        float _delayTime = 0;
        std::string _titleSimpChinese, _titleTradChinese, _titleArabic, _titleSpanish;
        std::string _msgSimpChinese, _msgTradChinese, _msgArabic, _msgSpanish;

        template <class V>
        static void Describe(V& v)
        {
            v("_title", &NotificationMsg::_title);
            v("_msg", &NotificationMsg::_msg);
            v("_delayTime", &NotificationMsg::_delayTime);
            v("_titleSimpChinese", &NotificationMsg::_titleSimpChinese);
            v("_titleTradChinese", &NotificationMsg::_titleTradChinese);
            v("_titleArabic", &NotificationMsg::_titleArabic);
            v("_titleSpanish", &NotificationMsg::_titleSpanish);
            v("_msgSimpChinese", &NotificationMsg::_msgSimpChinese);
            v("_msgTradChinese", &NotificationMsg::_msgTradChinese);
            v("_msgArabic", &NotificationMsg::_msgArabic);
            v("_msgSpanish", &NotificationMsg::_msgSpanish);
        }

        std::string Title() const { return Title(CurrentLanguage()); }
        std::string Message() const { return Message(CurrentLanguage()); }
        std::string Title(LocalizationLib::Language language) const;
        std::string Message(LocalizationLib::Language language) const;
        /// The interface language of the localisation library (English when there is none).
        static LocalizationLib::Language CurrentLanguage();
    };

    /// The table in use; the scene may give one for the time before login.
    std::optional<std::vector<NotificationMsg>> _notifications;
    std::optional<std::vector<NotificationMsg>> _fromConfig;

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    Routine DoLoadTable();
};

} // namespace zb
