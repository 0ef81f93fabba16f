#pragma once
/// The pot menu beside the table (the chest's amount and rate, its collect button, the quick-buy
/// offer) and the lap and claim effects.
namespace zb {

struct PlayField;

void BuildPotMenu(PlayField& field);

} // namespace zb
