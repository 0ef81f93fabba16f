#pragma once
/// EngineSystem: a part of the engine that takes part in every frame (rendering, physics, UI input,
/// tweens, audio). The app installs the systems it wants; a headless test installs fewer.
namespace zb {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// After input has been gathered, before any component runs.
    virtual void OnFrameStart() {}
    /// After the components' FixedUpdate of one physics step.
    virtual void OnFixedStep() {}
    /// Before the components' Update (input dispatch happens here).
    virtual void OnUpdate() {}
    /// After the components' LateUpdate.
    virtual void OnLateUpdate() {}
    /// Draws the frame; only called when something will be shown or captured.
    virtual void OnRender() {}
    /// After destroys and scene loads took effect.
    virtual void OnEndFrame() {}
    virtual void OnPause(bool paused) {}
};

} // namespace zb
