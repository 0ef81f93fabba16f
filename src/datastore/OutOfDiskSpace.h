#pragma once
/// Tells the player that the device has run out of storage when a file operation of the store
/// fails for that reason. The file layer hands every failed operation to ShowErrorIfFullDisk; an
/// error whose message says "disk full" (in any letter case) shows one alert through the generic
/// dialog, and no other alert appears while it is on screen. Works without a component in the
/// scene; the component, kept for the whole run, brings back an alert that a scene reload dropped
/// (the reload drops routines without their clean-ups, which would leave the alert stuck "on
/// screen"). The texts are fixed English texts. Main thread only.
#include <exception>
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"

namespace zb {

class OutOfDiskSpace final : public Component {
public:
    static inline const std::string title = "Out of Storage Space!";
    static inline const std::string msg =
        "There’s no room on your device. Please make room on your device, then try again.";
    static inline const std::string btn = "Try Again";

    /// Shows a dialog (title, description, the three button texts of a one-button dialog that
    /// closes on a click) and returns a handle that ends when it has closed.
    using DialogShower = std::function<CoroutineHandle(
        const std::string& title, const std::string& description, const std::string& buttonOneText,
        const std::string& buttonTwoText, const std::string& buttonThreeText)>;
    static void SetDialogShower(DialogShower shower);

    /// Shows the alert when `e` says the disk is full and none is on screen; never throws.
    static void ShowErrorIfFullDisk(const std::exception* e);
    static void ShowErrorIfFullDisk(const std::exception& e) { ShowErrorIfFullDisk(&e); }

    /// The alert is on screen (its routine runs).
    static bool InProgress();
    static OutOfDiskSpace* Inst() { return inst; }
    /// Stops the alert and forgets its state (a new run).
    static void StaticCleanup();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void OnSceneLoaded(int);

    static inline OutOfDiskSpace* inst = nullptr;
    SignalToken _sceneLoaded = 0;
};

} // namespace zb
