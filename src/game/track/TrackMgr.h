#pragma once
/// TrackMgr: the closed tracks of the play field by name ("main" for the home table, "defend" for
/// races). Tracks register themselves when they start, and those below this manager that start
/// switched off when it wakes; runners ask for them by name afterwards.
#include <map>
#include <string>

#include "engine/scene/Component.h"

namespace zb {

class SplineTrack;

class TrackMgr : public Component {
public:
    static Ref<TrackMgr> _inst() { return s_inst; }

    std::map<std::string, Ref<SplineTrack>, std::less<>> _tracks;

    /// Stores the track under `name`, replacing an earlier one of that name.
    void RegisterTrack(const std::string& name, const Ref<SplineTrack>& track);
    void UnregisterTrack(const std::string& name, const Ref<SplineTrack>& track);
    /// The registered track, or null for a name never registered.
    Ref<SplineTrack> GetTrack(const std::string& name) const;
    /// Shows or hides the object of the track "main" when it is registered.
    void SetMainTrackVisible(bool visible);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<TrackMgr> s_inst;
};

} // namespace zb
