/*
 * Keeps a pointer to the one live audio system, set last in construction and cleared on
 * destruction, and hands pause changes to its device.
 */
#include "engine/audio/AudioSystem.h"

#include <stdexcept>

namespace zb {
namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
{
    // A throw here leaves the installed system in place, because the destructor of a half-built
    // object does not run.
    if (g_current)
        throw std::logic_error("only one audio system can exist at a time");
    _device = device ? std::move(device) : AudioDevice::Open();
    g_current = this;
}

AudioSystem::~AudioSystem()
{
    g_current = nullptr;
}

AudioSystem* AudioSystem::Current()
{
    return g_current;
}

void AudioSystem::SetMuted(AudioGroup group, bool muted)
{
    s_muted[int(group)] = muted;
}

bool AudioSystem::IsMuted(AudioGroup group)
{
    return s_muted[int(group)];
}

void AudioSystem::OnPause(bool paused)
{
    _device->SetPaused(paused);
}

} // namespace zb
