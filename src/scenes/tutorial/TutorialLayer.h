#pragma once
/// The guidance layer of the home screen: the tutorial's banner and fingers over the HUD, wired to
/// the table's buttons. Built last in the play scene, as it points at what the others built.
#include "engine/scene/Object.h"

namespace zb {

class TutorialMgr;

Ref<TutorialMgr> BuildTutorialLayer();

} // namespace zb
