/*
 * Turns its object in each Update by the engine's own frame time, not the smoothed one.
 */
#include "game/track/Rotor.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace zb {

void Rotor::Start()
{
    _root = &transform();
}

void Rotor::Update()
{
    if (_root)
        _root->SetLocalRotation(EulerDegrees(_root->LocalEulerAngles() + _speed * Time::deltaTime()));
}

} // namespace zb
