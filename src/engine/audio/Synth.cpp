/*
 * Renders note tables in two passes: the tracks are added into one buffer of doubles, sized
 * beforehand by Frames, then the whole is scaled and turned into 16-bit samples. Frames and
 * RenderTrack must agree on tempo, note lengths and release times, or notes would miss the end of
 * the buffer. MakeClip needs just the length at once and leaves the rendering to a callback.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb::Synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

/// One note's waveform, sample by sample, without a sine a sample (the game synthesises all its
/// sounds as it starts): a sine from a rotating phasor, a triangle from its phase.
class Oscillator {
public:
    // The two stored values are the sine at samples -1 and -2, so the first Next gives sin(0) = 0.
    Oscillator(Waveform wave, double frequency, int rate)
        : _wave(wave),
          _cycles(frequency / rate),
          _twoCos(2 * std::cos(kTwoPi * _cycles)),
          _previous(-std::sin(kTwoPi * _cycles)),
          _beforePrevious(-std::sin(2 * kTwoPi * _cycles))
    {}

    /// The value at sample `i` of the note; called for i = 0, 1, 2 ... in turn.
    double Next(int64_t i)
    {
        // The triangle is worked out from `i` alone: phase 0, 0.25, 0.5 and 0.75 give 0, 1, 0 and
        // -1.
        if (_wave == Waveform::Triangle) {
            const double x = double(i) * _cycles, p = x - std::floor(x);
            return p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4;
        }
        // sin(n*w) = 2*cos(w)*sin((n-1)*w) - sin((n-2)*w). This ignores `i`, so a skipped or
        // repeated call would shift the phase of the rest of the note.
        const double s = _twoCos * _previous - _beforePrevious;
        _beforePrevious = _previous;
        _previous = s;
        return s;
    }

private:
    Waveform _wave;
    double _cycles; ///< cycles a sample
    double _twoCos, _previous, _beforePrevious;
};

/// The envelope's level `t` seconds into a note that sounds for `held` seconds.
double Level(const Envelope& e, double t, double held)
{
    const auto hold = [&e](double at) {
        if (at < e.attack)
            return at / e.attack;
        if (at < e.attack + e.decay)
            return 1 - (1 - e.sustain) * (at - e.attack) / e.decay;
        return double(e.sustain);
    };
    if (t < held)
        return hold(t);
    if (e.release <= 0)
        return 0;
    // The release falls from the level reached when the note ended, not from the sustain level, so
    // a short note does not jump. With an attack of 0.01, a release of 0.1 and a note of 0.005 s,
    // it starts at 0.5 and is at 0.25 after 0.05 s.
    return std::max(0.0, hold(held) * (1 - (t - held) / e.release));
}

Envelope Sanitised(Envelope e)
{
    // The floor of 0.0001 s, about 4 samples at 44100 Hz, leaves a short ramp even where the table
    // asks for none.
    e.attack = std::max(e.attack, 1e-4f);
    e.decay = std::max(e.decay, 1e-4f);
    e.sustain = std::clamp(e.sustain, 0.0f, 1.0f);
    e.release = std::max(e.release, 0.0f);
    return e;
}

double Beats(const SynthTrack& track)
{
    double beats = 0;
    // Rests count too, and negative lengths count as 0, just as RenderTrack advances its start.
    for (const SynthNote& n : track.notes)
        beats += std::max(n.beats, 0.0f);
    return beats;
}

void RenderTrack(const SynthTrack& track, double secondsPerBeat, int rate, bool loop, std::vector<double>& mix)
{
    const Envelope e = Sanitised(track.instrument.envelope);
    const int64_t frames = int64_t(mix.size());
    double start = 0;
    for (const SynthNote& note : track.notes) {
        const double held = std::max(note.beats, 0.0f) * secondsPerBeat;
        if (note.midi >= 0) {
            const double frequency = Frequency(note.midi);
            const double gain = track.instrument.gain * note.velocity;
            // The start is kept in unrounded seconds and rounded afresh for each note, so rounding
            // errors do not add up along the track.
            const int64_t first = std::llround(start * rate);
            const int64_t count = std::llround((held + e.release) * rate);
            Oscillator wave(track.instrument.wave, frequency, rate);
            for (int64_t i = 0; i < count; ++i) {
                // In a loop of 1000 frames, sample 60 of a note that starts at 950 lands on frame
                // 10. The modulo needs a buffer that is not empty, which Render checks first.
                int64_t at = first + i;
                if (loop)
                    at %= frames;
                else if (at >= frames)
                    break;
                const double t = double(i) / rate;
                mix[size_t(at)] += gain * Level(e, t, held) * wave.Next(i);
            }
        }
        // Only the held time moves the start on, so a release tail sounds over the next note.
        start += held;
    }
}

} // namespace

std::optional<int> MidiFromName(std::string_view name)
{
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return std::nullopt;
    int note = kSemitones[name[0] - 'A'];
    size_t i = 1;
    // A lone "C#" passes this point, leaves an empty octave and is refused below.
    if (name[i] == '#' || name[i] == 'b') {
        note += name[i] == '#' ? 1 : -1;
        ++i;
    }
    const std::string_view octave = name.substr(i);
    // Octave -1 starts at note 0, so "Cb-1" would be negative and is refused.
    if (octave == "-1")
        return note >= 0 ? std::optional<int>(note) : std::nullopt;
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '9')
        return std::nullopt;
    // "A4" gives (4 + 1) * 12 + 9 = 69; "G9" gives 127, the highest accepted.
    const int midi = (octave[0] - '0' + 1) * 12 + note;
    return midi <= 127 ? std::optional<int>(midi) : std::nullopt;
}

float Frequency(int midi)
{
    return float(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

int64_t Frames(const NoteTable& table, int sampleRate)
{
    const double secondsPerBeat = 60.0 / std::max(table.bpm, 1.0f);
    double beats = 0, tail = 0;
    for (const SynthTrack& track : table.tracks) {
        beats = std::max(beats, Beats(track));
        // The longest release of any track is added, even if that track ends early. Four seconds
        // of beats with a release of 0.1 s make 180810 frames at 44100 Hz, or 176400 when looping.
        tail = std::max(tail, double(std::max(track.instrument.envelope.release, 0.0f)));
    }
    return std::llround((beats * secondsPerBeat + (table.loop ? 0 : tail)) * sampleRate);
}

PcmBuffer Render(const NoteTable& table, int sampleRate)
{
    const double secondsPerBeat = 60.0 / std::max(table.bpm, 1.0f);
    std::vector<double> mix(size_t(Frames(table, sampleRate)), 0.0);
    if (!mix.empty())
        for (const SynthTrack& track : table.tracks)
            RenderTrack(track, secondsPerBeat, sampleRate, table.loop, mix);

    double peak = 0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    // Quiet mixes keep their level; a peak of 1.6 scales every sample by 0.625, which keeps the
    // balance between tracks.
    const double scale = peak > 1 ? 1 / peak : 1;
    PcmBuffer pcm;
    pcm.sampleRate = sampleRate;
    pcm.samples.reserve(mix.size());
    for (double s : mix)
        pcm.samples.push_back(int16_t(std::lround(std::clamp(s * scale, -1.0, 1.0) * 32767)));
    return pcm;
}

AudioClipPtr MakeClip(const NoteTable& table, int sampleRate)
{
    const double seconds = sampleRate > 0 ? double(Frames(table, sampleRate)) / sampleRate : 0.0;
    // The callback holds its own copy of the table, since it may run after the caller's table is
    // gone.
    return std::make_shared<const AudioClip>(table.name, seconds,
                                             [table, sampleRate] { return Render(table, sampleRate); });
}

} // namespace zb::Synth
