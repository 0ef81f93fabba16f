/*
 * Schedules the device's local notifications when the app is paused and cancels them when it
 * resumes. Start launches a routine that waits for the login and then reads the table from the
 * game configuration; OnApplicationPause turns each entry of that table into a notification in the
 * current language. Until the table is loaded, a pause cancels what was scheduled and logs an
 * error.
 */
#include "screens/notifications/LocalNotificationMgr.h"

#include <exception>
#include <stdexcept>

#include "framework/json/JsonMapper.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/data/GameConfigModel.h"
#include "game/data/RemoteDataMgr.h"
#include "platform/Log.h"
#include "platform/push/PushServices.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

using Language = LocalizationLib::Language;

const std::string& Pick(const std::string& localized, const std::string& fallback)
{
    // An empty translation counts as missing, so a table may leave out languages and still show
    // the default text.
    return localized.empty() ? fallback : localized;
}

} // namespace

std::string LocalNotificationMgr::NotificationMsg::Title(Language language) const
{
    switch (language) {
    case Language::SimplifiedChinese:
        return Pick(_titleSimpChinese, _title);
    case Language::TraditionalChinese:
        return Pick(_titleTradChinese, _title);
    case Language::Arabic:
        return Pick(_titleArabic, _title);
    case Language::Spanish:
        return Pick(_titleSpanish, _title);
    default:
        return _title;
    }
}

std::string LocalNotificationMgr::NotificationMsg::Message(Language language) const
{
    switch (language) {
    case Language::SimplifiedChinese:
        return Pick(_msgSimpChinese, _msg);
    case Language::TraditionalChinese:
        return Pick(_msgTradChinese, _msg);
    case Language::Arabic:
        return Pick(_msgArabic, _msg);
    case Language::Spanish:
        return Pick(_msgSpanish, _msg);
    default:
        return _msg;
    }
}

Language LocalNotificationMgr::NotificationMsg::CurrentLanguage()
{
    Localizer* localizer = Localizer::Inst();
    // English has no case in Title and Message, so without a localizer they return the default
    // texts.
    return localizer && localizer->_localizationLib ? localizer->_localizationLib->_lang : Language::English;
}

void LocalNotificationMgr::Start()
{
    CoroutineMgr::StartCoroutine(DoLoadTable());
}

Routine LocalNotificationMgr::DoLoadTable()
{
    co_yield WaitUntil([] { return bool(RemoteDataMgr::_inst()); });
    // The condition also ends the wait when the manager disappears; the null check below then
    // stops the routine instead of letting it wait forever.
    co_yield WaitUntil([] { return !RemoteDataMgr::_inst() || RemoteDataMgr::_inst()->IsLoginDone(); });
    auto data = RemoteDataMgr::_inst();
    if (!data)
        co_return;
    auto config = data->GameConfig();
    // A table that cannot be read leaves none loaded: later pauses only cancel, and say so.
    try {
        _fromConfig = ReadJson<std::vector<NotificationMsg>>(config ? config->local_notif_config
                                                                    : GameConfigModel::DefaultLocalNotifConfig());
    } catch (const JsonError& e) {
        Log::Error("notifications", "the local notification table cannot be read: {}", e.what());
        co_return;
    }
    // Set only after a successful read, which is how OnApplicationPause tells a loaded table from
    // none.
    _notifications = _fromConfig;
}

void LocalNotificationMgr::OnApplicationPause(bool paused)
{
    push::LocalNotifications* local = push::Installed().local;
    try {
        if (!local)
            throw std::runtime_error("no local notifications on this device");
        // Cancels on pause as well as on resume, so repeated pauses do not pile up copies of the
        // same notifications. It comes before the table check, so old ones go even when no table
        // is loaded.
        local->CancelAll();
        if (!paused)
            return;
        if (!_notifications)
            throw std::runtime_error("the local notification table is not loaded");
        // Texts are picked at the moment of the pause, so a language change in the app shows in
        // the next batch. If one entry throws, those before it stay scheduled and the rest are
        // skipped.
        for (const NotificationMsg& entry : *_notifications) {
            push::LocalNotification notification;
            notification.delaySeconds = entry._delayTime;
            notification.title = entry.Title();
            notification.text = entry.Message();
            notification.largeIcon = "app_icon";
            notification.smallIcon = "notify_icon_small";
            notification.smallIconColor = 0xFFFFFFFF;
            local->Schedule(notification);
        }
    } catch (const std::exception& e) {
        // Exceptions end here as a log line, so a device without notifications does not disturb
        // the pause itself.
        Log::Error("notifications", "{}", e.what());
    }
}

} // namespace zb
