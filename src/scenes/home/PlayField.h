#pragma once
/// The play field: the home table with its twelve homes, the track "main" with its start line, the
/// race track "defend", the bin, the pot menu with the chest and the quick buy, the lap effects, the
/// music and the sound effects, all wired to the game's components. The data manager, the HUD and
/// the services' screens are the play scene's to add.
#include "engine/scene/SceneObject.h"
#include "scenes/art/HomeTable.h"

namespace zb {

class BGMPlayer;
class CoinSplash;
class FinishLine;
class HomeMgr;
class MainUICtrl;
class Menu3D;
class RunnerConfigDB;
class SFXPlayer;
class TrackMgr;

struct PlayField {
    art::HomeTableArt art;
    Ref<TrackMgr> tracks;
    Ref<HomeMgr> homes;
    Ref<RunnerConfigDB> runners;
    Ref<MainUICtrl> main;
    Ref<CoinSplash> coinSplash;
    Ref<Menu3D> menu;
    Ref<FinishLine> finishLine;
    Ref<BGMPlayer> music;
    Ref<SFXPlayer> sounds;
};

/// Builds the play field in the active scene.
PlayField BuildPlayField();

/// The runner configuration of the game: the built-in stats rows and a template a level (cached
/// across scene loads, as templates are kept).
std::shared_ptr<struct RunnerConfig> MakeRunnerConfig();

} // namespace zb
