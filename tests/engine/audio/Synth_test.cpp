/*
 * Checks the path from note names and frequencies to rendered samples, and that an AudioClip makes
 * its samples only when they are first asked for. Rendered notes are judged by length, peak and
 * pitch.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

// Counts steps from below zero to zero or above, which happen once per cycle of a plain tone. A
// start at exactly 0 has no sample before it and is not counted.
int RisingZeroCrossings(const std::vector<int16_t>& samples)
{
    int count = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        count += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    return count;
}

TEST(Synth, NoteNamesGiveMidiNumbers)
{
    // C4 is (4 + 1) * 12 = 60. A missing octave or an unknown letter gives nothing, and so does a
    // number outside 0 to 127: Cb-1 would be -1 and A10 141.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"C4", 60},
        {"A4", 69},
        {"F#3", 54},
        {"Bb2", 46},
        {"C-1", 0},
        {"G9", 127},
        {"A", std::nullopt},
        {"H2", std::nullopt},
        {"Cb-1", std::nullopt},
        {"A10", std::nullopt},
    };
    for (const auto& [name, midi] : cases)
        EXPECT_EQ(Synth::MidiFromName(name), midi) << name;
    EXPECT_FLOAT_EQ(Synth::Frequency(69), 440.0f);
    EXPECT_NEAR(Synth::Frequency(60), 261.6256f, 1e-3f);
}

TEST(Synth, ALoopingNoteHasTheTableLengthAndItsPitch)
{
    // One beat at 60 per minute is 1 s, or 44100 samples at the default rate. A looping table gets
    // no tail, which would lengthen the loop.
    NoteTable table{"a4", 60, true, {{{Waveform::Sine, {0, 0, 1, 0}, 0.5f}, {{69, 1}}}}};
    const PcmBuffer pcm = Synth::Render(table);
    EXPECT_EQ(pcm.samples.size(), 44100u);
    EXPECT_EQ(pcm.channels, 1);
    // 440 cycles in the second; the first starts at sample 0 with no crossing before it.
    EXPECT_NEAR(RisingZeroCrossings(pcm.samples), 439, 1);
    const auto [low, high] = std::minmax_element(pcm.samples.begin(), pcm.samples.end());
    EXPECT_NEAR(*high, 16384, 2);
    EXPECT_NEAR(*low, -16384, 2);
}

TEST(Synth, TracksMixAndTailsFollowATableThatDoesNotLoop)
{
    const Instrument soft{Waveform::Triangle, {0.01f, 0.1f, 0.5f, 0.25f}, 0.8f};
    // The longest track sets the length: 2 beats are 1 s, or 8000 samples, and the tail adds 2000.
    NoteTable table{"chord", 120, false, {{soft, {{60, 1}, {-1, 1}}}, {soft, {{64, 2}}}, {soft, {{67, 1}}}}};
    const PcmBuffer pcm = Synth::Render(table, 8000);
    EXPECT_EQ(pcm.samples.size(), 10000u); // two beats at 120 per minute, plus a quarter second of release
    const auto [low, high] = std::minmax_element(pcm.samples.begin(), pcm.samples.end());
    EXPECT_LE(*high, 32767);
    EXPECT_GT(*high, 20000); // three loud notes were scaled down, not cut off
    EXPECT_EQ(pcm.samples.back(), 0);
    const auto clip = Synth::MakeClip(table, 8000);
    EXPECT_EQ(clip->Name(), "chord");
    EXPECT_FLOAT_EQ(clip->Length(), 1.25f);
    // The clip's samples are made when first asked for, once, and are the table's.
    const auto& samples = clip->Pcm();
    EXPECT_EQ(samples->samples, pcm.samples);
    EXPECT_EQ(samples->sampleRate, 8000);
    EXPECT_EQ(clip->Pcm(), samples);
}

TEST(Synth, AClipFromARecipeIsMadeWhenFirstPlayedAndOnlyThen)
{
    int made = 0;
    const AudioClip clip("later", 0.5, [&made] {
        ++made;
        return PcmBuffer{std::vector<int16_t>(4000, 7), 1, 8000};
    });
    // The length comes from the constructor, so asking for it does not run the recipe.
    EXPECT_FLOAT_EQ(clip.Length(), 0.5f);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(clip.Pcm()->samples.size(), 4000u);
    EXPECT_EQ(clip.Pcm()->samples.size(), 4000u);
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace zb
