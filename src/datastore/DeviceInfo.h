#pragma once
/// DeviceInfo: a small debug component that, when it starts, logs the device's model, name, system
/// description and system family as warnings and shows "model||description||family" on its text.
/// The device name is logged, never shown.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace zb {

class DeviceInfo : public Component {
public:
    Ref<Text> _deviceInfo;

    /// The family of the system the game was built for: "Linux", "Windows", "MacOSX" or "Other".
    static std::string OsFamily();

protected:
    void Start() override;
};

} // namespace zb
