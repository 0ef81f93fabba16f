/*
 * Turns the JSON sound data into clips in two stages. ReadNoteTables maps the JSON to row structs,
 * resolves instruments and shared tracks, and yields note tables; GameSounds then synthesises a
 * clip from each and files it as a tune or an effect. The volumes map links the stages, since a
 * table itself does not say which group it came from. Malformed data ends in an AssetError that
 * names the file.
 */
#include "game/audio/SoundBank.h"

#include <algorithm>
#include <sstream>

#include "framework/json/Json.h"
#include "framework/json/JsonMapper.h"
#include "platform/Assets.h"

namespace zb {
namespace {

struct InstrumentRow {
    static constexpr const char* kTypeName = "SoundInstrument";
    std::string wave = "sine";
    float gain = 0.5f, attack = 0.01f, decay = 0.15f, sustain = 0.6f, release = 0.1f;

    // Pairs each JSON key with its field; a new field needs a line here to be read.
    template <class V>
    static void Describe(V& v)
    {
        v("wave", &InstrumentRow::wave);
        v("gain", &InstrumentRow::gain);
        v("attack", &InstrumentRow::attack);
        v("decay", &InstrumentRow::decay);
        v("sustain", &InstrumentRow::sustain);
        v("release", &InstrumentRow::release);
    }
};

struct TrackRow {
    static constexpr const char* kTypeName = "SoundTrack";
    std::string instrument;
    std::string notes;

    template <class V>
    static void Describe(V& v)
    {
        v("instrument", &TrackRow::instrument);
        v("notes", &TrackRow::notes);
    }
};

// One entry of "tunes" or "effects". Both groups share this shape, but volume is passed on for
// effects alone.
struct TableRow {
    static constexpr const char* kTypeName = "SoundTable";
    std::string name;
    std::string same_as;
    float bpm = 120;
    bool loop = false;
    float volume = 1;
    std::vector<TrackRow> tracks;

    template <class V>
    static void Describe(V& v)
    {
        v("name", &TableRow::name);
        v("same_as", &TableRow::same_as);
        v("bpm", &TableRow::bpm);
        v("loop", &TableRow::loop);
        v("volume", &TableRow::volume);
        v("tracks", &TableRow::tracks);
    }
};

// Splits the text at white space, so a bar mark needs spaces around it. "E5:1 | -:2" gives two
// notes: E5 for 1 beat and a rest for 2.
std::vector<SynthNote> ParseNotes(const std::string& text)
{
    std::vector<SynthNote> notes;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "|")
            continue;
        const size_t colon = word.find(':');
        if (colon == std::string::npos)
            throw AssetError("audio/sounds.json: note without a length: " + word);
        SynthNote note;
        const std::string name = word.substr(0, colon);
        // A rest leaves midi at the default of SynthNote, so that default has to mean silence.
        if (name != "-") {
            auto midi = Synth::MidiFromName(name);
            if (!midi)
                throw AssetError("audio/sounds.json: unknown note " + name);
            note.midi = *midi;
        }
        try {
            note.beats = std::stof(word.substr(colon + 1));
        } catch (const std::exception&) {
            throw AssetError("audio/sounds.json: bad length in " + word);
        }
        // Written as a negated test so that NaN, which stof accepts, is refused along with zero
        // and negative lengths.
        if (!(note.beats > 0))
            throw AssetError("audio/sounds.json: bad length in " + word);
        notes.push_back(note);
    }
    return notes;
}

Instrument ToInstrument(const InstrumentRow& row)
{
    Instrument instrument;
    // Any word other than "triangle" gives a sine.
    instrument.wave = row.wave == "triangle" ? Waveform::Triangle : Waveform::Sine;
    instrument.gain = row.gain;
    instrument.envelope = {row.attack, row.decay, row.sustain, row.release};
    return instrument;
}

} // namespace

std::vector<NoteTable> ReadNoteTables(const std::string& jsonText, std::map<std::string, float>* volumes)
{
    try {
        const JsonValue root = Json::Parse(jsonText);
        std::map<std::string, Instrument> instruments;
        // The instruments are read before any table, because tracks refer to them by name and take
        // a copy.
        if (const JsonValue* found = root.Find("instruments"))
            for (const auto& [name, value] : found->AsObject()) {
                InstrumentRow row;
                FromJson(value, row);
                instruments[name] = ToInstrument(row);
            }
        std::vector<NoteTable> tables;
        // The order matters: tunes are in the list before the effects, so an effect may reuse the
        // tracks of a tune, but a tune cannot name an effect.
        for (const char* group : {"tunes", "effects"}) {
            std::vector<TableRow> rows;
            if (const JsonValue* found = root.Find(group))
                FromJson(*found, rows);
            for (const TableRow& row : rows) {
                NoteTable table{row.name, row.bpm, row.loop, {}};
                if (!row.same_as.empty()) {
                    auto it = std::find_if(tables.begin(), tables.end(),
                                           [&](const NoteTable& t) { return t.name == row.same_as; });
                    if (it == tables.end())
                        throw AssetError("audio/sounds.json: " + row.name + " names no earlier " + row.same_as);
                    // Copies the tracks only; bpm and loop stay those of this row, so the same
                    // notes can be given another tempo. Tracks listed in the row itself are added
                    // after the copied ones.
                    table.tracks = it->tracks;
                }
                for (const TrackRow& track : row.tracks) {
                    auto it = instruments.find(track.instrument);
                    if (it == instruments.end())
                        throw AssetError("audio/sounds.json: unknown instrument " + track.instrument);
                    table.tracks.push_back({it->second, ParseNotes(track.notes)});
                }
                // GameSounds takes a name found in this map for an effect, so a tune must not
                // share its name with an effect.
                if (volumes && std::string_view(group) == "effects")
                    (*volumes)[row.name] = row.volume;
                tables.push_back(std::move(table));
            }
        }
        return tables;
    } catch (const JsonError& e) {
        // JSON errors are rethrown as AssetError, so a caller has one type to catch for bad sound
        // data.
        throw AssetError(std::string("audio/sounds.json: ") + e.what());
    }
}

AudioClipPtr SoundBank::Tune(std::string_view name) const
{
    auto it = tunes.find(name);
    return it == tunes.end() ? nullptr : it->second;
}

const SoundBank& GameSounds()
{
    // Built once, on the first call, which bears the whole cost of synthesis. If building throws,
    // nothing is kept and the next call tries again.
    static const SoundBank bank = [] {
        SoundBank made;
        std::map<std::string, float> volumes;
        for (const NoteTable& table : ReadNoteTables(Assets::ReadText("audio/sounds.json"), &volumes)) {
            AudioClipPtr clip = Synth::MakeClip(table);
            if (auto it = volumes.find(table.name); it != volumes.end())
                made.effects.push_back({table.name, clip, it->second});
            else
                made.tunes[table.name] = clip;
        }
        return made;
    }();
    return bank;
}

} // namespace zb
