#pragma once
/// The game's sounds, synthesised once from the note tables of the game's data: the looping tunes by
/// name ("home", "home_fast", "battle") and the named effects with their volumes.
///
/// A track's notes read "E5:1 G5:.5 -:2 | ...": a note name (or "-" for a rest) and its length in
/// beats; "|" marks a bar and is ignored. A tune may take another's tracks with "same_as".
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "game/audio/SFXPlayer.h"

namespace zb {

struct SoundBank {
    std::map<std::string, AudioClipPtr, std::less<>> tunes;
    std::vector<SFXPlayer::SFX> effects;

    /// The clip of a tune; null when there is none of that name.
    AudioClipPtr Tune(std::string_view name) const;
};

/// The note tables, parsed; throws AssetError for a malformed table or note.
std::vector<NoteTable> ReadNoteTables(const std::string& jsonText, std::map<std::string, float>* volumes = nullptr);
/// The game's bank, read and synthesised on first use.
const SoundBank& GameSounds();

} // namespace zb
