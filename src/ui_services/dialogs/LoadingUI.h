#pragma once
/// LoadingUI: the full-screen overlay that blocks the screen during waits, with an optional line of
/// text. It is counted: every ShowLoadingUI is matched by one HideLoadingUI and the overlay stays up
/// while any request is open, so overlapping operations show and hide it without knowing of each
/// other. The text of the latest show wins. The dialog draws above it.
///
/// The scene builds the look and sets `_canvasGO` (inactive at start) and `_textUI` before the
/// component wakes. Main thread only.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"

namespace zb {

class Text;
class Routine;

class LoadingUI : public Component {
public:
    Ref<SceneObject> _canvasGO;
    Ref<Text> _textUI;

    /// Opens one request on the overlay; an empty text shows no text line.
    static void ShowLoadingUI(const std::string& text = "");
    /// Closes one request; more hides than shows are logged and the count stays at 0.
    static void HideLoadingUI();
    /// The count is above 0; false while no overlay exists.
    static bool IsShowing();
    /// The open requests; 0 while no overlay exists.
    static int RefCount();
    static LoadingUI* Inst() { return s_inst; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static LoadingUI* Checked();

    static inline LoadingUI* s_inst = nullptr;
    int _refCount = 0;
};

/// Holds the overlay (with `text`) while `handle` runs, and lets it go when the handle is done or the
/// waiting routine is stopped: `co_yield WithLoadingOverlay(request);`.
Routine WithLoadingOverlay(CoroutineHandle handle, std::string text = "");

} // namespace zb
