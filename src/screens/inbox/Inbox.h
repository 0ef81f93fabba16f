#pragma once
/// Inbox: the window with the player's messages and the game's news, and the promo code box.
///
/// Messages come from the server (fetched every minute and handed over at login; battle reports
/// among them) and from other screens, which post local messages with a category and an action of
/// their own. One sorted list shows both: unread before read, and within each the local categories
/// ("dailyreward", "leaderboard", "iap", any other) before server messages. Read and deleted server
/// messages are reported in batches, at most one request of each kind at a time; ids of a failed
/// report are not sent again. The news tab lists the server's announcements, unread first, and
/// remembers on the device which ones the player has seen. The window opens itself once after
/// login when something is unread, except in the first five minutes after the first run.
///
/// Scene singleton, main thread. The scene builds the look and sets the widget fields.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "framework/json/JsonValue.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "screens/inbox/AnnouncementEntry.h"
#include "screens/inbox/MessageEntry.h"

namespace zb {

class Inbox : public Component {
public:
    static inline const std::string SAVE_KEY = "_INBOX_NEWS";
    static inline const std::string KEY_INSTALL_TIME = "KEY_INSTALL_TIME__";
    static inline const std::string kInvasionReport = "Invasion Report";
    /// Seconds between message fetches, the age at which the messages tab fetches before
    /// showing, and the age at which the news tab does.
    static constexpr double kFetchInterval = 60, kMessageShowAge = 30, kNewsShowAge = 300;
    /// Seconds between a batch's reports.
    static constexpr float kBatchWait = 5;
    /// Seconds after the first run in which the window never opens by itself.
    static constexpr int64_t kQuietSeconds = 5 * 60;

    // Widgets the scene sets.
    Ref<SceneObject> _messagesGO, _announcementsGO, _canvasGO;
    Ref<Toggle> _tabToggle; ///< on: the news tab
    Ref<Toggle> _msgToggle;
    Ref<TextInput> _promoInput;
    Ref<RecyclingList> _announcementScrollView, _messageScrollView;
    Ref<SceneObject> _announcementCounterGO, _messageCounterGO;
    Ref<Text> _announcementCounterText, _messageCounterText;

    static Ref<Inbox> Inst() { return s_inst; }

    // ---- Window ----
    void Show();
    void OnClose();
    void OnTabChanged() { Show(); }
    bool IsOpen() const;
    CoroutineHandle ShowMessage();
    CoroutineHandle ShowAnnouncement();

    // ---- Messages ----
    CoroutineHandle GetMessages();
    /// Replaces the server messages (null or none clears them); the list is rebuilt when shown.
    void UpdateInboxMessages(const std::vector<std::shared_ptr<MessageModel>>& messages);
    /// Posts a local message; the inbox gives it a new id.
    void AddLocalMesasge(const MessageEntry::DataPtr& data);
    void RemoveLocalMessage(const MessageEntry::DataPtr& data);
    /// Removes every local message of the category; a following AddLocalMesasge keeps the
    /// list where it was.
    void RemoveLocalMessageByCategory(const std::string& category);
    void MarkRead(const std::string& messageId, bool isLocal);
    void DeleteMessage(const std::string& messageId, bool isLocal);
    void DeleteAllMessages();
    void OnAction(const std::string& action, const MessageEntry::DataPtr& data);
    /// Coins lost to invasions since the last banked claim: 0 or negative.
    int64_t TotalLossFromReportWhileAway() const;
    CoroutineHandle RestoreScrollPosition(float pos);
    int NewItemCount() const { return _newAnnouncementCount + _newMessageCount; }
    int NewMessageCount() const { return _newMessageCount; }
    int NewAnnouncementCount() const { return _newAnnouncementCount; }
    /// The entries as the message list shows them, first row first.
    const std::vector<MessageEntry::DataPtr>& MessageItems() const { return _messageItems; }

    // ---- News and promo codes ----
    CoroutineHandle GetAnnouncements();
    void LoadNewsReadData();
    void MarkNewsRead(const std::string& newsId);
    bool IsNewsRead(const std::string& newsId) const;
    void ClaimButtonClicked();
    /// The entries as the news list shows them, first row first.
    const std::vector<AnnouncementEntry::DataPtr>& AnnouncementItems() const { return _announcementItems; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine DoGetMessages();
    Routine DoShowMessage();
    /// The read batch, or with `deletes` the delete batch.
    Routine DoBatch(bool deletes);
    Routine DoRestoreScrollPosition(float pos);
    Routine DoAutoOpen();
    Routine DoGetAnnouncements();
    Routine DoShowAnnouncement();
    Routine DoClaimPromo(std::string code);

    /// Seconds since this scene was loaded.
    double SceneTime() const;
    void RefreshMesage();
    void UpdateNewMessageCount();
    void UpdateNewAnnoouncementCount();
    void UpdateTotalNewCount();
    void StartBatch(bool deletes);
    void OnRevenge(const MessageEntry::DataPtr& data);
    void RefillList(const Ref<RecyclingList>& list, int count);
    float MessageListPosition() const;
    void SetMessageListPosition(float pos);

    static inline Ref<Inbox> s_inst;

    std::optional<std::vector<AnnouncementEntry::DataPtr>> _announcementData;
    std::vector<AnnouncementEntry::DataPtr> _announcementItems;
    double _lastAnnouncementTime = 0;
    double _lastMessageTime = 0;
    JsonObject _isNewsRead;
    std::optional<std::vector<MessageEntry::DataPtr>> _messageData;
    std::vector<MessageEntry::DataPtr> _localMessageData;
    std::vector<MessageEntry::DataPtr> _messageItems;
    std::vector<std::string> _readList, _deleteList;
    CoroutineHandle _markReadCoroutine, _deleteCoroutine;
    CoroutineHandle _getAnnouncementCoroutine, _getMessageCoroutine;
    CoroutineHandle _showAnnouncementCoroutine, _showMessageCoroutine;
    int _newAnnouncementCount = 0, _newMessageCount = 0;
    bool _showingAnnouncement = false, _showingMessage = false;
    int64_t _installTime = 0; ///< Unix seconds of the first run
    float _beforeDeletePos = 0;
    double _sceneStart = 0;
};

/// The JSON text of a list of message ids: strings in order, comma-separated, no spaces.
std::string MessageIdsQuery(const std::vector<std::string>& ids);

/// The coins that one battle report's json says were lost after `lastClaim` (Unix milliseconds),
/// or nothing when it does not count: a time of 0 or before, a result of 0 or more, or one outside
/// the 64-bit range. Throws JsonError for a json that is no object or a value that is no number.
std::optional<int64_t> ReportedLoss(const std::string& json, double lastClaimMs);

} // namespace zb
