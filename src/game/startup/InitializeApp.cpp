#include "game/startup/InitializeApp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/QualitySettings.h"

namespace zb {

void InitializeApp::OnInitializeApp()
{
    QualitySettings::SetVSyncCount(1);
    QualitySettings::SetTargetFrameRate(kTargetFrameRate);
}

glm::ivec2 InitializeApp::CappedResolution(glm::ivec2 screen)
{
    const int longer = std::max(screen.x, screen.y);
    const double factor = longer > kMaxLongSide ? double(kMaxLongSide) / double(longer) : 1.0;
    return {int(std::lround(screen.x * factor)), int(std::lround(screen.y * factor))};
}

} // namespace zb
