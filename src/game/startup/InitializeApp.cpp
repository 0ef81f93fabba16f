/*
 * Hands the limits declared in the header to the engine's QualitySettings and keeps no state.
 */
#include "game/startup/InitializeApp.h"

#include "engine/core/QualitySettings.h"

namespace zb {

void InitializeApp::OnInitializeApp()
{
    QualitySettings::SetVSyncCount(1);
    QualitySettings::SetTargetFrameRate(kTargetFrameRate);
    QualitySettings::SetMaxFrameSide(kMaxLongSide);
}

} // namespace zb
