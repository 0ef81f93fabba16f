#pragma once
/// TicketShop: the panel where battle tickets are bought: one pack for gems, or a few tickets for
/// watching a rewarded video; its gift opens the invite window, where friends earn the player gems.
/// The server decides the amounts; the captions show the shop configuration of the login reply. Each purchase is one
/// request that returns the new player; one purchase runs at a time and a press meanwhile is ignored. Scene singleton,
/// main thread.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class TicketShop : public Component {
public:
    static constexpr const char* kLocation = "ticket_shop";

    Ref<SceneObject> _canvasGO;
    Ref<Text> _gemCount; ///< "x" + tickets in a pack
    Ref<Text> _gems;     ///< gems a pack costs + " Gems"
    Ref<Text> _video;    ///< the video button's caption
    Ref<Button> _adButton;
    Ref<Text> _title, _freeCount; ///< fixed texts of the panel

    static Ref<TicketShop> Inst() { return _inst; }
    bool IsReady() const { return _handle.IsOver(); }
    bool IsShowing() const { return _canvasGO && _canvasGO->ActiveSelf(); }

    void Show();
    void OnClose();
    void OnBuyWithGems();
    void OnAdVideo();
    /// Opens the invite window, where friends earn the player gems.
    void OnFree();
    /// A battle without tickets: logs it and asks whether to open the shop.
    static void OfferWhenOutOfTickets();
    /// Follows the readiness of a video: caption and interactability of the video button.
    void UpdateAdButton();
    /// Gems for one pack, multiplied in 64 bits; 0 before the login reply.
    int64_t PackPrice() const;
    /// The purchase's clean-up: the next press may start one.
    void OnPurchaseEnded();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine DoWriteCaptions();
    Routine DoBuyWithGems();
    Routine DoAdVideo();
    /// Replaces the player, logs and thanks for `tickets`; then the panel closes.
    Routine DoThank(int tickets);

    static inline Ref<TicketShop> _inst;
    CoroutineHandle _handle;
};

} // namespace zb
