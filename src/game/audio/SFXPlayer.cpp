/*
 * Looks an effect up by name through a cache and plays it on the first idle source of the pool. A
 * delayed effect takes the same path from a coroutine, so its source is chosen when the wait ends.
 */
#include "game/audio/SFXPlayer.h"

#include "engine/audio/AudioSource.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/core/SceneInstance.h"

namespace zb {

void SFXPlayer::Awake()
{
    TakeOverInstance(s_inst, *this);
}

void SFXPlayer::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void SFXPlayer::PlaySFX(std::string sfxName, float delay, float volume)
{
    if (delay <= 0) {
        Play(sfxName, volume);
        return;
    }
    CoroutineMgr::StartCoroutine(DoPlaySFX(std::move(sfxName), delay, volume));
}

// Takes the name by value: the coroutine keeps its own string through the wait, when the caller's
// may be gone.
Routine SFXPlayer::DoPlaySFX(std::string sfxName, float delay, float volume)
{
    co_yield delay;
    Play(sfxName, volume);
}

// The first use copies the entry into _cache, so later edits to _sfxList do not reach a name
// already played. Map nodes stay in place, so the pointer survives later insertions.
const SFXPlayer::SFX* SFXPlayer::Find(const std::string& sfxName)
{
    if (auto it = _cache.find(sfxName); it != _cache.end())
        return &it->second;
    for (const SFX& entry : _sfxList)
        if (entry._name == sfxName)
            return &_cache.emplace(sfxName, entry).first->second;
    return nullptr;
}

void SFXPlayer::Play(const std::string& sfxName, float volume)
{
    const SFX* entry = Find(sfxName);
    if (!entry)
        return;
    for (const auto& source : _audioSources) {
        if (!source || source->IsPlaying())
            continue;
        source->clip = entry->_clip;
        // Exactly -1 selects the entry's volume; 0 is a real volume.
        source->volume = volume == -1 ? entry->_volume : volume;
        source->Play();
        return;
    }
}

void SFXPlayer::Mute()
{
    for (const auto& source : _audioSources)
        if (source)
            source->mute = true;
}

void SFXPlayer::Unmute()
{
    for (const auto& source : _audioSources)
        if (source)
            source->mute = false;
}

} // namespace zb
