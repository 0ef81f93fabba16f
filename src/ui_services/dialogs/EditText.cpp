/*
 * Runs a text prompt as a coroutine: Show starts DoShow, which opens the canvas and yields until
 * OnOK or OnCancel sets the flags, then hands the answer over as the coroutine's result. The
 * stored handle marks a prompt as running, and DoShow's cleanup clears it.
 */
#include "ui_services/dialogs/EditText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "framework/routines/CoroutineMgr.h"
#include "platform/Log.h"

namespace zb {

CoroutineHandle EditText::Show(const std::string& title)
{
    if (!_handle.IsNull())
        return nullptr;
    auto handle = CoroutineMgr::StartCoroutine(DoShow(title), 0);
    // A routine that has already ended is not stored: nothing would clear the handle afterwards,
    // and Show would refuse every later prompt.
    if (!handle.IsDone())
        _handle = handle;
    return handle;
}

void EditText::OnOK()
{
    _isDone = true;
    _isCancel = false;
}

void EditText::OnCancel()
{
    _isDone = true;
    _isCancel = true;
}

void EditText::Awake()
{
    if (s_inst) {
        Log::Error("dialog", "dup instances");
        Destroy(OwnerRef());
        return;
    }
    s_inst = this;
}

void EditText::OnDestroy()
{
    // A prompt still waiting goes with its scene; its routine holds this component.
    CoroutineMgr::StopCoroutine(_handle);
    if (s_inst == this)
        s_inst = nullptr;
}

Routine EditText::DoShow(std::string title)
{
    Ref<EditText> self = RefOf(*this);
    CoroutineMgr::RegisterCleanup(Cleanup([self] {
        if (self)
            self->_handle = nullptr;
    }));
    if (_title)
        _title->SetText(title);
    // The flags still hold the previous prompt's answer, which would end this one at once.
    _isDone = false;
    _isCancel = false;
    if (_canvasGO)
        _canvasGO->SetActive(true);
    while (!_isDone)
        co_yield nullptr;
    Result result;
    result._isOk = !_isCancel;
    if (result._isOk)
        result._data = _input ? _input->GetText() : std::string();
    if (_canvasGO)
        _canvasGO->SetActive(false);
    CoroutineMgr::SetReturnValue(std::move(result));
    co_yield nullptr;
}

} // namespace zb
