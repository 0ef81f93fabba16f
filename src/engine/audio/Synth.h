#pragma once
/// Synth: turns note tables into clips. Each note is a soft tone (sine or triangle) shaped by an
/// attack, decay, sustain and release envelope; the tracks of a table are mixed and, if the mix
/// would clip, scaled down as a whole.
///
/// A table's length is its longest track in beats at its tempo. A looping table is exactly that
/// long and the release tails of its last notes wrap to its start, so it loops without a seam; a
/// table that does not loop gets its tails added at the end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace zb {

enum class Waveform { Sine, Triangle };

struct Envelope {
    float attack = 0.01f; ///< seconds up to full level
    float decay = 0.15f;  ///< seconds down to the sustain level
    float sustain = 0.6f; ///< level held until the note ends
    float release = 0.1f; ///< seconds to silence after the note ends
};

struct Instrument {
    Waveform wave = Waveform::Sine;
    Envelope envelope;
    float gain = 0.5f;
};

struct SynthNote {
    int midi = -1; ///< MIDI note number (69 is A4, 440 Hz); negative for a rest
    float beats = 1;
    float velocity = 1;
};

struct SynthTrack {
    Instrument instrument;
    std::vector<SynthNote> notes;
};

struct NoteTable {
    std::string name;
    float bpm = 120;
    bool loop = false;
    std::vector<SynthTrack> tracks;
};

namespace Synth {

/// "C4" is 60, "A4" 69; a sharp '#' or flat 'b' may follow the letter; octaves run from -1 to 9.
std::optional<int> MidiFromName(std::string_view name);
float Frequency(int midi);
/// Mono PCM of the table.
PcmBuffer Render(const NoteTable& table, int sampleRate = 44100);
/// The frames that Render makes of the table.
int64_t Frames(const NoteTable& table, int sampleRate = 44100);
/// A clip of the table, named after it; its samples are made the first time it is played.
AudioClipPtr MakeClip(const NoteTable& table, int sampleRate = 44100);

} // namespace Synth
} // namespace zb
