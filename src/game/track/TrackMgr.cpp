#include "game/track/TrackMgr.h"

#include "engine/scene/SceneObject.h"
#include "game/core/SceneInstance.h"
#include "game/track/SplineTrack.h"

namespace zb {

void TrackMgr::Awake()
{
    ClaimInstance(s_inst, *this);
    // A track whose object starts switched off (the battle's) would only register when it first
    // shows, after the racers that are seated on it before that. Build it now.
    for (const auto& track : Owner().GetComponentsInChildren<SplineTrack>(true))
        if (!track->Owner().ActiveInHierarchy()) {
            track->BuildTrack();
            track->RebuildSpline();
        }
}

void TrackMgr::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void TrackMgr::RegisterTrack(const std::string& name, const Ref<SplineTrack>& track)
{
    _tracks[name] = track;
}

void TrackMgr::UnregisterTrack(const std::string& name, const Ref<SplineTrack>&)
{
    if (auto it = _tracks.find(name); it != _tracks.end())
        _tracks.erase(it);
}

Ref<SplineTrack> TrackMgr::GetTrack(const std::string& name) const
{
    auto it = _tracks.find(name);
    return it == _tracks.end() ? Ref<SplineTrack>() : it->second;
}

void TrackMgr::SetMainTrackVisible(bool visible)
{
    if (auto track = GetTrack("main"))
        track->Owner().SetActive(visible);
}

} // namespace zb
