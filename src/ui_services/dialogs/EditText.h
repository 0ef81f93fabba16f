#pragma once
/// EditText: asks the player for one line of text. Show starts a prompt whose handle's result is an
/// EditText::Result once the player pressed OK or Cancel; one prompt runs at a time. The input keeps
/// its text from one prompt to the next.
///
/// The scene builds the look and sets the fields below before the component wakes; the root starts
/// inactive and the two buttons call OnOK and OnCancel. Main thread only.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"

namespace zb {

class Text;
class TextInput;
class Routine;

class EditText : public Component {
public:
    struct Result {
        bool _isOk = false;
        std::optional<std::string> _data; ///< the input's text on OK, absent on Cancel
    };

    Ref<SceneObject> _canvasGO;
    Ref<Text> _title;
    Ref<TextInput> _input;

    static EditText* Inst() { return s_inst; }
    /// No prompt is running.
    bool IsReady() const { return _handle.IsNull(); }
    /// Starts a prompt; a null handle, and nothing started, while one runs.
    CoroutineHandle Show(const std::string& title);
    void OnOK();
    void OnCancel();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine DoShow(std::string title);

    static inline EditText* s_inst = nullptr;
    CoroutineHandle _handle;
    bool _isDone = false;
    bool _isCancel = false;
};

} // namespace zb
