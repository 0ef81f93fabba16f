/*
 * Keeps a sliding window of clamped frame times, seeded in Start and fed by each Update, and
 * publishes its mean through DT for the race step.
 */
#include "game/track/BetterDeltaTime.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "framework/util/L.h"
#include "game/core/SceneInstance.h"

namespace zb {

float BetterDeltaTime::DT()
{
    return s_inst ? s_inst->_curAvg : kWithoutInstance;
}

float BetterDeltaTime::GetDT()
{
    return std::clamp(Time::deltaTime(), kMin, kMax);
}

void BetterDeltaTime::Awake()
{
    _list.reserve(kWindow + 1);
    if (!ClaimInstance(s_inst, *this)) {
        L::e("Engine", "duplicated instance", this);
        Destroy(OwnerRef());
    }
}

void BetterDeltaTime::Start()
{
    _avgCount = 1;
    Add(GetDT());
}

void BetterDeltaTime::Update()
{
    Add(GetDT());
}

// The mean covers the entries held so far, so it is valid before the window is full: 1/30 and 1/15
// give 0.05.
void BetterDeltaTime::Add(float dt)
{
    _list.push_back(dt);
    if (_list.size() > kWindow)
        _list.erase(_list.begin());
    float sum = 0;
    for (float entry : _list)
        sum += entry;
    _curAvg = sum / float(_list.size());
}

void BetterDeltaTime::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

} // namespace zb
