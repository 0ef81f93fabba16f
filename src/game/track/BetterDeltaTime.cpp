#include "game/track/BetterDeltaTime.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "framework/util/L.h"
#include "game/core/SceneInstance.h"

namespace zb {

float BetterDeltaTime::DT()
{
    return _inst ? _inst->_curAvg : kWithoutInstance;
}

float BetterDeltaTime::GetDT()
{
    return std::clamp(Time::deltaTime(), kMin, kMax);
}

void BetterDeltaTime::Awake()
{
    _list.reserve(kWindow + 1);
    if (!ClaimInstance(_inst, *this)) {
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
    ReleaseInstance(_inst, *this);
}

} // namespace zb
