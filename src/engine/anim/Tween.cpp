/*
 * Builds tween entries and hands them to the installed TweenSystem, which owns and steps them. A
 * handle holds just an id and looks its entry up on each call, so it cannot dangle. Starting a
 * tween needs an installed system and throws without one; handle calls, CancelAll and IsTweening
 * do nothing or return false instead.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenSystem.h"
#include "engine/scene/SceneObject.h"

namespace zb {
namespace {

TweenEntry* Running(uint64_t id)
{
    // Id 0 is the default handle's and is never given to a tween, as Add counts up before it
    // assigns.
    TweenSystem* system = TweenSystem::Current();
    return system && id ? system->Find(id) : nullptr;
}

TweenHandle TransformTween(TweenEntry::Kind kind, const Ref<SceneObject>& target, Vec3 to, float seconds)
{
    TweenEntry entry;
    entry.kind = kind;
    entry.target = target;
    // The same object is kept twice: target decides lifetime and cancelling, while object gives
    // access to the transform. from stays unset here, because the system reads it when the delay
    // has passed.
    entry.object = target;
    entry.to = Vec4(to, 0);
    entry.duration = seconds;
    return TweenSystem::Require().Add(std::move(entry));
}

TweenHandle ValueTween(const Ref<Object>& owner, Vec4 from, Vec4 to, float seconds, std::function<void(Vec4)> setter)
{
    TweenEntry entry;
    entry.target = owner;
    entry.from = from;
    entry.to = to;
    entry.duration = seconds;
    if (setter)
        entry.setter = std::make_shared<const std::function<void(Vec4)>>(std::move(setter));
    return TweenSystem::Require().Add(std::move(entry));
}

} // namespace

bool TweenHandle::IsRunning() const
{
    return Running(_id) != nullptr;
}

void TweenHandle::Cancel() const
{
    // Only a mark: the entry stays in the list until the end of a pass, so a callback can cancel
    // any tween, its own included, while the system iterates.
    if (TweenEntry* entry = Running(_id))
        entry->ended = true;
}

const TweenHandle& TweenHandle::SetEase(Ease ease) const
{
    // A change in mid-run applies to the whole progress so far, so the value can jump at the next
    // step.
    if (TweenEntry* entry = Running(_id))
        entry->ease = ease;
    return *this;
}

const TweenHandle& TweenHandle::SetDelay(float seconds) const
{
    // Fixed once started, since progress is measured from the end of the delay. Time already
    // waited counts: a delay of 1 set after 0.3 s leaves 0.7 s.
    if (TweenEntry* entry = Running(_id); entry && !entry->started)
        entry->delay = seconds > 0 ? seconds : 0;
    return *this;
}

const TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> callback) const
{
    // There is one callback of each sort, so a new one replaces the last and an empty one removes
    // it.
    if (TweenEntry* entry = Running(_id))
        entry->onUpdate = callback ? std::make_shared<const std::function<void(float)>>(std::move(callback)) : nullptr;
    return *this;
}

const TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) const
{
    if (TweenEntry* entry = Running(_id))
        entry->onComplete = callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
    return *this;
}

namespace Tween {

TweenHandle MoveLocal(const Ref<SceneObject>& target, Vec3 to, float seconds)
{
    return TransformTween(TweenEntry::Kind::MoveLocal, target, to, seconds);
}

TweenHandle Move(const Ref<SceneObject>& target, Vec3 to, float seconds)
{
    return TransformTween(TweenEntry::Kind::MoveWorld, target, to, seconds);
}

TweenHandle RotateLocal(const Ref<SceneObject>& target, Vec3 eulerDegrees, float seconds)
{
    return TransformTween(TweenEntry::Kind::RotateLocal, target, eulerDegrees, seconds);
}

TweenHandle ScaleLocal(const Ref<SceneObject>& target, Vec3 to, float seconds)
{
    return TransformTween(TweenEntry::Kind::ScaleLocal, target, to, seconds);
}

TweenHandle Value(const Ref<Object>& owner, float from, float to, float seconds, std::function<void(float)> setter)
{
    // All value tweens share the Vec4 path; the number is spread over the four components and read
    // back from x.
    return ValueTween(owner, Vec4(from), Vec4(to), seconds, [setter = std::move(setter)](Vec4 v) { setter(v.x); });
}

TweenHandle Value(const Ref<Object>& owner, Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> setter)
{
    return ValueTween(owner, Vec4(from, 0), Vec4(to, 0), seconds,
                      [setter = std::move(setter)](Vec4 v) { setter(Vec3(v)); });
}

TweenHandle Value(const Ref<Object>& owner, Color from, Color to, float seconds, std::function<void(Color)> setter)
{
    return ValueTween(owner, {from.r, from.g, from.b, from.a}, {to.r, to.g, to.b, to.a}, seconds,
                      [setter = std::move(setter)](Vec4 v) { setter({v.x, v.y, v.z, v.w}); });
}

void CancelAll(const Ref<Object>& target)
{
    if (TweenSystem* system = TweenSystem::Current())
        system->CancelAll(target);
}

bool IsTweening(const Ref<Object>& target)
{
    TweenSystem* system = TweenSystem::Current();
    return system && system->IsTweening(target);
}

} // namespace Tween
} // namespace zb
