#pragma once
/// SandboxMailSheet: the inbox of the sandbox user pool, shown as a plain strip at the bottom of the
/// screen: the newest code that the pool "mailed", so that a player can confirm a sign-up or reset
/// a password without a real mail account.
#include <cstddef>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace zb::sandbox {

class SandboxUserPool;

class SandboxMailSheet : public Component {
public:
    /// Builds the strip in a canvas of its own, over everything but dialogs.
    static void Build(SandboxUserPool* pool);

    SandboxUserPool* _pool = nullptr;
    Ref<Text> _text;
    Ref<SceneObject> _sheet;

protected:
    void Update() override;

private:
    size_t _shown = 0;
};

} // namespace zb::sandbox
