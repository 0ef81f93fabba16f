/*
 * Checks AudioSource against a fake device whose map holds the volume of each voice still playing.
 * A source gets its voice from the device inside the AudioSystem, frames of 1/8 s move its time
 * on, and the end of a clip or Stop takes the voice out of the map. The last test opens a real
 * device instead.
 */
#include "engine/audio/AudioSource.h"

#include <map>

#include <gtest/gtest.h>

#include "engine/audio/Synth.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

/// Records what the sources ask of the output.
class FakeDevice final : public AudioDevice {
public:
    explicit FakeDevice(std::map<uint64_t, float>* volumes) : _volumes(volumes) {}
    // Handles start at 1, since 0 is what the silent device returns for no voice.
    uint64_t Play(const std::shared_ptr<const PcmBuffer>&, bool, float volume) override
    {
        (*_volumes)[++_next] = volume;
        return _next;
    }
    void SetVolume(uint64_t voice, float volume) override
    {
        // Without this check, operator[] would bring a stopped voice back into the map.
        if (_volumes->count(voice))
            (*_volumes)[voice] = volume;
    }
    void Stop(uint64_t voice) override { _volumes->erase(voice); }
    void SetPaused(bool) override {}
    bool HasOutput() const override { return true; }

private:
    std::map<uint64_t, float>* _volumes;
    uint64_t _next = 0;
};

AudioClipPtr Clip(float seconds)
{
    PcmBuffer pcm;
    pcm.sampleRate = 8000;
    // Silence is enough here, as only the length counts: 0.5 s is 4000 samples.
    pcm.samples.assign(size_t(seconds * 8000), 0);
    return std::make_shared<const AudioClip>("clip", std::move(pcm));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest()
    {
        _headless.engine().AddSystem(std::make_unique<AudioSystem>(std::make_unique<FakeDevice>(&_voices)));
        _source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
        _headless.Step(0);
    }
    ~AudioSourceTest() override
    {
        // The group mutes are set through static functions, not on this fixture's objects, so they
        // are put back before the next test.
        AudioSystem::SetMuted(AudioGroup::Music, false);
        AudioSystem::SetMuted(AudioGroup::Effects, false);
    }
    void Frames(int count) { _headless.StepFrames(count, 0.125); }

    // Declared before _headless and so destroyed after it, because the device inside the engine
    // keeps a pointer to this map.
    std::map<uint64_t, float> _voices; ///< playing voice -> volume
    test::HeadlessEngine _headless;
    Ref<AudioSource> _source;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthUnlessItLoops)
{
    _source->clip = Clip(0.5f);
    _source->Play();
    EXPECT_TRUE(_source->IsPlaying());
    Frames(3);
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_FLOAT_EQ(_source->Time(), 0.375f);
    Frames(1);
    EXPECT_FALSE(_source->IsPlaying());
    EXPECT_TRUE(_voices.empty());

    _source->loop = true;
    _source->Play();
    _source->PlayOneShot(Clip(0.25f), 0.5f);
    EXPECT_EQ(_voices.size(), 2u);
    // 5 frames are 0.625 s: the 0.5 s loop has wrapped to 0.125, and the 0.25 s one-shot is over.
    Frames(5);
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_FLOAT_EQ(_source->Time(), 0.125f);
    EXPECT_EQ(_voices.size(), 1u); // the one-shot ended
    _source->Stop();
    EXPECT_FALSE(_source->IsPlaying());
    EXPECT_TRUE(_voices.empty());
}

TEST_F(AudioSourceTest, VolumeFollowsTheSourceItsMuteAndItsGroup)
{
    _source->clip = Clip(4);
    _source->group = AudioGroup::Music;
    _source->volume = 0.5f;
    _source->Play();
    ASSERT_EQ(_voices.size(), 1u);
    EXPECT_FLOAT_EQ(_voices.begin()->second, 0.5f);
    struct Step {
        bool mute, musicMuted, effectsMuted;
        float expected;
    };
    // Muting Effects leaves this Music source at 0.5. The last row shows that the volume comes
    // back after muting.
    const Step steps[] = {
        {true, false, false, 0}, {false, true, false, 0}, {false, false, true, 0.5f}, {false, false, false, 0.5f}};
    for (const Step& s : steps) {
        _source->mute = s.mute;
        AudioSystem::SetMuted(AudioGroup::Music, s.musicMuted);
        AudioSystem::SetMuted(AudioGroup::Effects, s.effectsMuted);
        Frames(1);
        EXPECT_FLOAT_EQ(_voices.begin()->second, s.expected);
    }
    EXPECT_TRUE(_source->IsPlaying());
    _source->SetEnabled(false);
    EXPECT_FALSE(_source->IsPlaying());
}

TEST(AudioDevice, OpensWithoutASoundDevice)
{
    auto device = AudioDevice::Open(); // the tests run on SDL's dummy driver
    const auto pcm = std::make_shared<const PcmBuffer>(Synth::Render({"beep", 120, false, {{{}, {{69, 0.25f}}}}}));
    const uint64_t voice = device->Play(pcm, false, 0.5f);
    if (device->HasOutput())
        EXPECT_NE(voice, 0u);
    device->SetVolume(voice, 0.25f);
    device->Stop(voice);
    // The second Stop names a voice already stopped, which the device has to accept.
    device->Stop(voice);
    EXPECT_EQ(AudioDevice::Silent()->Play(pcm, true, 1), 0u);
}

} // namespace
} // namespace zb
