#pragma once
/// Markers that the drag and race code look for on the objects they meet: the drop target that
/// sends a runner onto the home track, the one that deletes a runner, and the trigger volumes
/// along the race track. They have no behaviour of their own.
#include <string>

#include "engine/scene/Component.h"

namespace zb {

class TrackStart : public Component {};
class Trash : public Component {};
class BreakPoint : public Component {};

/// A tool for the table's designers: text in and out of the system clipboard.
class EditorBoard {
public:
    static void SetText(const std::string& text);
    static std::string GetText();
};

/// The daily invite's place on the table; it has no behaviour.
class DailyInvite : public Component {};

} // namespace zb
