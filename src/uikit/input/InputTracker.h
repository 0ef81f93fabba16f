#pragma once
/// InputTracker: follows one pointer source (the mouse, the first or the second touch). Each turn it
/// casts a ray from the main camera through the pointer, has it tested against the UI panels
/// (ZenthoUIInput) and turns the answers into Enter, Exit, Pressed, Dragging and Released on the
/// receivers. A tracker is a plain object that takes its turns from the update manager; the panels
/// make the three when the first panel starts and destroy them with the last one.
///
/// Rules beyond the plain sequence: a press that began before the focus came is ignored until it is
/// released; leaving a receiver while pressed gives Exit and no Released, and a press never releases
/// onto another receiver; when the ray leaves every panel, the focus ends with its Exit. A touch is
/// both the activity and the press, so touch trackers give their receivers Enter and Exit. Main
/// thread only; the hit test itself runs on a worker (ZenthoUIInput.h).
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/jobs/Job.h"
#include "framework/update/Updatable.h"

namespace zb {

class SceneObject;
class ZenthoUIInput;
class ZenthoUIInputReceiver;
class IPelmorUIPointer;

class InputTracker : public IUpdatable, public std::enable_shared_from_this<InputTracker> {
public:
    enum class InputType { Mouse = 0, Touch = 1, Touch2 = 2, RightController = 3, LeftController = 4 };
    enum class InputEvent { Enter = 0, Exit = 1, Pressed = 2, Released = 3, Dragging = 4 };

    /// `pointerTemplate`: an object to copy as the pointer visual, or null for none.
    explicit InputTracker(SceneObject* pointerTemplate = nullptr);
    ~InputTracker() override = default;
    /// Registers with the update manager; call once the tracker is owned by a shared_ptr.
    void Begin();

    float CustomUpdate() override;
    virtual bool IsPressed() const = 0;
    virtual InputType GetInputType() const = 0;
    /// Unregisters and destroys the pointer visual.
    virtual void Destroy();

    bool HasFocusedCanvas() const;
    bool HasFocusedObject() const;

    IPelmorUIPointer* _pointer = nullptr;
    Ref<ZenthoUIInput> _focusUIEvent;
    Ref<ZenthoUIInputReceiver> _focusObject;
    bool _isDragged = false;
    bool _wasPressedWhenFocus = false;
    Vec3 _dragStartPosition{0};
    Vec3 _currentLocalPosition{0};
    float IDLE_UPDATE = 0.11f;
    InputType _inputType = InputType::Mouse;
    JobPtr _job;
    float _nextUpdate = 0;
    Ref<SceneObject> _pointerInstance;

public:
    /// Where the pointer is read, and whether it counts.
    virtual Ray GetRay() const = 0;
    virtual bool IsActive() const = 0;

private:
    friend class ZenthoUIInput;
    friend struct InputTrackerProbe; ///< tests feed results that arrive late
    struct Hit {
        Ref<ZenthoUIInput> panel;
        float distance = 0;
        Ref<ZenthoUIInputReceiver> receiver;
        Vec3 position{0};
        bool tested = false;
    };
    bool PreUpdate();
    float PostUpdate(const Ray& ray, const Hit* asyncResult);
    float SingleThreadedUpdate();
    float MultiThreadedUpdate();
    void OnFinish(const Hit* result, const Ray& ray);
    void Send(ZenthoUIInputReceiver& receiver, InputEvent event, Vec3 current, Vec3 start);
    void ExitFocus();

    bool _registered = false;
};

class MouseInputTracker : public InputTracker {
public:
    MouseInputTracker() : InputTracker(nullptr) {}
    bool IsPressed() const override;
    InputType GetInputType() const override { return InputType::Mouse; }

protected:
    Ray GetRay() const override;
    bool IsActive() const override;
};

class TouchInputTracker : public InputTracker {
public:
    TouchInputTracker() : InputTracker(nullptr) {}
    bool IsPressed() const override;
    InputType GetInputType() const override { return InputType::Touch; }

protected:
    Ray GetRay() const override;
    bool IsActive() const override;
};

class Touch2InputTracker : public InputTracker {
public:
    Touch2InputTracker() : InputTracker(nullptr) {}
    bool IsPressed() const override;
    InputType GetInputType() const override { return InputType::Touch2; }

protected:
    Ray GetRay() const override;
    bool IsActive() const override;
};

} // namespace zb
