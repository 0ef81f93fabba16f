/*
 * Checks the note tables that sounds are written in, the game's own sound bank, and the two
 * players. ReadNoteTables turns JSON text into tables or throws AssetError. GameSounds supplies
 * finished clips, which the fixture hands to an SFXPlayer with three sources and a BGMPlayer with
 * one source per tune. The fixture's engine runs on a virtual clock, so fades and delays can be
 * checked at chosen moments.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "game/FieldEngine.h"
#include "game/audio/BGMPlayer.h"
#include "game/audio/SFXPlayer.h"
#include "game/audio/SoundBank.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

TEST(SoundBank, ReadsNotesRestsBarsAndBorrowedTracks)
{
    std::map<std::string, float> volumes;
    // A note is written name:beats, with "-" for a rest and "|" as a bar line that yields no note,
    // so "C4:1 -:.5 | A4:2.5" gives three entries.
    const auto tables = ReadNoteTables(R"({
        "instruments": {"lead": {"wave": "triangle", "gain": 0.3}},
        "tunes": [{"name": "a", "bpm": 90, "loop": true, "tracks": [{"instrument": "lead", "notes": "C4:1 -:.5 | A4:2.5"}]},
                  {"name": "b", "same_as": "a", "bpm": 180, "loop": true}],
        "effects": [{"name": "pop", "volume": 0.4, "tracks": [{"instrument": "lead", "notes": "G#5:.25"}]}]})",
                                       &volumes);
    ASSERT_EQ(tables.size(), 3u);
    const auto& notes = tables[0].tracks.at(0).notes;
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].midi, 60);
    // A rest is an entry with a negative number and its own length.
    EXPECT_LT(notes[1].midi, 0);
    EXPECT_FLOAT_EQ(notes[1].beats, 0.5f);
    EXPECT_EQ(notes[2].midi, 69);
    EXPECT_EQ(tables[0].tracks[0].instrument.wave, Waveform::Triangle);
    // Tune b borrows the track of a but keeps its own tempo.
    EXPECT_EQ(tables[1].tracks.size(), 1u);
    EXPECT_FLOAT_EQ(tables[1].bpm, 180);
    // C4 is 60, so C5 is 72 and G sharp lies 8 above it: 80.
    EXPECT_EQ(tables[2].tracks[0].notes[0].midi, 80);
    EXPECT_FLOAT_EQ(volumes.at("pop"), 0.4f);
    // An entry without a stated volume, such as this tune, gets no key.
    EXPECT_EQ(volumes.count("a"), 0u);
}

TEST(SoundBank, RefusesWhatItCannotPlay)
{
    // In turn: an unknown instrument, a letter that is no note, a missing length, a zero length,
    // and a borrowed tune that does not exist.
    for (
        const char* table : {
            R"({"tunes": [{"name": "a", "tracks": [{"instrument": "none", "notes": "C4:1"}]}]})",
            R"({"instruments": {"l": {}}, "tunes": [{"name": "a", "tracks": [{"instrument": "l", "notes": "H4:1"}]}]})",
            R"({"instruments": {"l": {}}, "tunes": [{"name": "a", "tracks": [{"instrument": "l", "notes": "C4"}]}]})",
            R"({"instruments": {"l": {}}, "tunes": [{"name": "a", "tracks": [{"instrument": "l", "notes": "C4:0"}]}]})",
            R"({"tunes": [{"name": "b", "same_as": "a"}]})",
        })
        EXPECT_THROW(ReadNoteTables(table), AssetError) << table;
}

TEST(SoundBank, TheGameHasItsThreeTunesAndEveryEffectItPlays)
{
    const SoundBank& bank = GameSounds();
    for (const char* tune : {"home", "home_fast", "battle"}) {
        ASSERT_TRUE(bank.Tune(tune)) << tune;
        EXPECT_GT(bank.Tune(tune)->Length(), 8.0f) << tune; // eight bars or more
    }
    // The fast home tune is the home tune, quicker.
    EXPECT_LT(bank.Tune("home_fast")->Length(), bank.Tune("home")->Length());
    std::vector<std::string> names;
    for (const auto& effect : bank.effects) {
        names.push_back(effect._name);
        EXPECT_LT(effect._clip->Length(), 1.5f) << effect._name;
    }
    for (const char* effect :
         {"coin", "collide", "handling", "die", "count3", "count2", "count1", "win", "button", "swoop"})
        EXPECT_NE(std::find(names.begin(), names.end(), effect), names.end()) << effect;
}

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest()
        : _engine([this] {
              auto object = SceneObject::Create("Audio");
              _sfx = object->AddComponent<SFXPlayer>();
              for (int i = 0; i < 3; ++i)
                  _sfx->_audioSources.push_back(
                      SceneObject::Create("Source", &object->transform())->AddComponent<AudioSource>());
              _sfx->_sfxList = GameSounds().effects;
              _bgm = object->AddComponent<BGMPlayer>();
              _bgm->_normalAS = SceneObject::Create("Home", &object->transform())->AddComponent<AudioSource>();
              _bgm->_battleAS = SceneObject::Create("Battle", &object->transform())->AddComponent<AudioSource>();
              _bgm->_normalAS->clip = GameSounds().Tune("home");
              _bgm->_battleAS->clip = GameSounds().Tune("battle");
          })
    {}

    int Playing() const
    {
        int count = 0;
        for (const auto& source : _sfx->_audioSources)
            count += source->IsPlaying() ? 1 : 0;
        return count;
    }

    // Both references are declared ahead of _engine, whose constructor boots the scene and so runs
    // the lambda that fills them. Declared after it, they would be assigned before their own
    // construction.
    Ref<SFXPlayer> _sfx;
    Ref<BGMPlayer> _bgm;
    test::FieldEngine _engine;
};

TEST_F(PlayerTest, EffectsTakeFreeSourcesAndDropWhatFindsNone)
{
    // Three sources, four requests. A volume of -1 selects the entry's own, 0.7 here, while the 1
    // passed for "collide" below is used as it is.
    for (int i = 0; i < 4; ++i)
        _sfx->PlaySFX("coin", 0, -1);
    EXPECT_EQ(Playing(), 3);
    EXPECT_FLOAT_EQ(_sfx->_audioSources[0]->volume, 0.7f); // the entry's own volume
    // The bank's effects are each held under 1.5 seconds by the test above, so two seconds free
    // all the sources.
    _engine.RunFor(2);
    EXPECT_EQ(Playing(), 0);
    _sfx->PlaySFX("collide", 0, 1);
    EXPECT_FLOAT_EQ(_sfx->_audioSources[0]->volume, 1.0f);
    // An unknown name plays nothing and stays out of the cache, to be looked up again.
    _sfx->PlaySFX("nothing", 0, -1);
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(_sfx->_cache.count("nothing"), 0u);
    // A delayed effect waits its time.
    _sfx->PlaySFX("swoop", 0.5f, -1);
    // Three frames are 0.1 seconds, short of the delay of 0.5, so just "collide" is heard. The 15
    // frames that follow bring it to 0.6.
    _engine.StepFrames(3);
    EXPECT_EQ(Playing(), 1);
    _engine.RunFor(0.5);
    const AudioClipPtr swoop = _sfx->_cache.at("swoop")._clip;
    EXPECT_TRUE(std::any_of(_sfx->_audioSources.begin(), _sfx->_audioSources.end(),
                            [&](const Ref<AudioSource>& s) { return s->IsPlaying() && s->clip == swoop; }));
}

TEST_F(PlayerTest, ACrossFadeStartsFromWhereTheLastOneStopped)
{
    _bgm->_normalAS->volume = 0.3f;
    _bgm->_normalAS->Play();
    _bgm->SwitchBattleMusic();
    _engine.RunFor(0.5);
    const float home = _bgm->_normalAS->volume, battle = _bgm->_battleAS->volume;
    // Halfway through a fade of about a second: 0.3 has fallen to 0.15 and the battle tune has
    // risen to the same.
    EXPECT_NEAR(home, 0.15f, 0.02f);
    EXPECT_NEAR(battle, 0.15f, 0.02f);
    _bgm->SwitchNormalMusic();
    _engine.Step(); // the fades stopped where they were; the new ones start from there
    // One frame moves a volume very little, so a jump to either end of the fade would show.
    EXPECT_NEAR(_bgm->_battleAS->volume, battle, 0.04f);
    _engine.RunFor(1.1);
    EXPECT_FALSE(_bgm->_battleAS->IsPlaying());
    EXPECT_TRUE(_bgm->_normalAS->IsPlaying());
    EXPECT_NEAR(_bgm->_normalAS->volume, 0.3f, 0.02f);
}

TEST(BGMPlayer, ASecondPlayerRemovesItself)
{
    Ref<BGMPlayer> second;
    test::HeadlessEngine engine([&] {
        SceneObject::Create("Music")->AddComponent<BGMPlayer>();
        second = SceneObject::Create("Music 2")->AddComponent<BGMPlayer>();
    });
    engine.Step(0);
    // The reference tests false once its component is gone; the player created first stays the
    // shared instance.
    EXPECT_FALSE(second);
    ASSERT_TRUE(BGMPlayer::_inst());
    EXPECT_EQ(BGMPlayer::_inst()->Owner().Name(), "Music");
}

} // namespace
} // namespace zb
