#pragma once
/// The battle's screens and their wiring to the play field: the night table, the battle HUD with
/// its roster, banner, countdown and handling button, the help pages and the result panels.
namespace zb {

struct PlayField;

void BuildBattleScreens(PlayField& field);

} // namespace zb
