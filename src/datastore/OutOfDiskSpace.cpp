#include "datastore/OutOfDiskSpace.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb {
namespace {

struct AlertState {
    bool inProgress = false;
    CoroutineHandle alertCoro; ///< the dialog's handle while the alert is shown
    CoroutineHandle routine;   ///< the alert's own routine
};

AlertState& A()
{
    static AlertState s;
    return s;
}

bool SaysDiskFull(std::string message)
{
    std::transform(message.begin(), message.end(), message.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return message.find("disk full") != std::string::npos;
}

void ClearAlert()
{
    A().inProgress = false;
    A().alertCoro = nullptr;
}

/// A reload drops every routine without its clean-ups; an alert whose routine went that way is
/// no longer on screen, though its flag says so.
bool DroppedByAReload()
{
    return A().inProgress && A().routine.WasDropped();
}

Routine DoShowError()
{
    if (A().inProgress)
        co_return;
    CoroutineMgr::RegisterCleanup(Cleanup(&ClearAlert));
    A().inProgress = true;
    // Without a dialog in the scene the handle has ended already, so the alert ends next step.
    A().alertCoro = GenericDialog::ShowDialogAsCoro(OutOfDiskSpace::title, OutOfDiskSpace::msg, nullptr,
                                                    GenericDialog::ButtonMode::OneButton, true, OutOfDiskSpace::btn,
                                                    "GD_BTN_CANCEL", "GD_BTN_OK");
    co_yield A().alertCoro;
}

void StartAlert()
{
    ClearAlert();
    A().routine = CoroutineMgr::StartCoroutine(DoShowError(), 0);
}

} // namespace

void OutOfDiskSpace::ShowErrorIfFullDisk(const std::exception* e)
{
    if (!e)
        return;
    try {
        if (InProgress())
            return;
        std::string message = e->what();
        if (!message.empty() && SaysDiskFull(message))
            StartAlert();
    } catch (...) { // the check never fails a file operation
    }
}

bool OutOfDiskSpace::InProgress()
{
    return A().inProgress && !DroppedByAReload();
}

void OutOfDiskSpace::StaticCleanup()
{
    CoroutineMgr::StopCoroutine(A().routine);
    A() = AlertState();
}

void OutOfDiskSpace::Awake()
{
    if (inst) {
        Destroy(RefOf<Object>(Owner()));
        return;
    }
    inst = this;
    Owner().DontDestroyOnLoad();
    if (Scene::HasActive())
        _sceneLoaded = Scene::Active().loaded.Connect(&OutOfDiskSpace::OnSceneLoaded);
}

void OutOfDiskSpace::OnDestroy()
{
    if (inst != this)
        return;
    inst = nullptr;
    if (_sceneLoaded && Scene::HasActive())
        Scene::Active().loaded.Disconnect(_sceneLoaded);
}

void OutOfDiskSpace::OnSceneLoaded(int)
{
    if (DroppedByAReload())
        StartAlert();
}

} // namespace zb
