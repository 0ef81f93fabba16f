/*
 * Owns the running tweens and moves them on once per pass. Step waits out the delay, reads the
 * start value, applies the eased value and then calls the callbacks. Ending a tween only sets its
 * flag; Advance erases flagged entries after its loop, so callbacks can add and cancel tweens
 * during a pass.
 */
#include "engine/anim/TweenSystem.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "platform/Log.h"

namespace zb {
namespace {

TweenSystem* g_current = nullptr;
uint64_t g_nextId = 0; ///< process-wide, so a handle never names a tween of a later system

Vec4 StartValue(const TweenEntry& e)
{
    // Value tweens leave before the transform is fetched, because they have no object.
    if (e.kind == TweenEntry::Kind::Value)
        return e.from;
    Transform& t = e.object->transform();
    switch (e.kind) {
    case TweenEntry::Kind::MoveLocal:
        return Vec4(t.LocalPosition(), 0);
    case TweenEntry::Kind::MoveWorld:
        return Vec4(t.Position(), 0);
    case TweenEntry::Kind::RotateLocal:
        return Vec4(t.LocalEulerAngles(), 0);
    case TweenEntry::Kind::ScaleLocal:
        return Vec4(t.LocalScale(), 0);
    case TweenEntry::Kind::Value:
        break;
    }
    return e.from;
}

void Apply(TweenEntry& e, Vec4 value)
{
    if (e.kind == TweenEntry::Kind::Value) {
        if (const auto setter = e.setter)
            (*setter)(value);
        return;
    }
    Transform& t = e.object->transform();
    const Vec3 v(value);
    switch (e.kind) {
    case TweenEntry::Kind::MoveLocal:
        t.SetLocalPosition(v);
        break;
    case TweenEntry::Kind::MoveWorld:
        t.SetPosition(v);
        break;
    case TweenEntry::Kind::RotateLocal:
        t.SetLocalEulerAngles(v);
        break;
    case TweenEntry::Kind::ScaleLocal:
        t.SetLocalScale(v);
        break;
    case TweenEntry::Kind::Value:
        break;
    }
}

} // namespace

TweenSystem::TweenSystem()
{
    if (g_current)
        throw std::logic_error("only one tween system can exist at a time");
    g_current = this;
}

TweenSystem::~TweenSystem()
{
    // From here handles find no system and do nothing.
    g_current = nullptr;
}

TweenSystem* TweenSystem::Current()
{
    return g_current;
}

TweenSystem& TweenSystem::Require()
{
    if (!g_current)
        throw std::logic_error("no tween system is installed");
    return *g_current;
}

void TweenSystem::OnUpdate()
{
    Advance(Time::deltaTime());
}

void TweenSystem::Advance(float seconds)
{
    // Tweens added during the pass take their first step in the next one.
    const size_t count = _tweens.size();
    // Entries are held by pointer, so the reference below stays valid when a callback adds a tween
    // and the vector grows.
    for (size_t i = 0; i < count; ++i) {
        TweenEntry& entry = *_tweens[i];
        try {
            Step(entry, seconds);
        } catch (...) {
            // A step that throws ends its own tween, or it would throw again each frame; the
            // others still run.
            entry.ended = true;
            Log::CurrentException("tween", "a tween's step");
        }
    }
    std::erase_if(_tweens, [](const auto& e) { return e->ended; });
}

void TweenSystem::Step(TweenEntry& e, float seconds)
{
    if (e.ended)
        return;
    if (!e.target) {
        e.ended = true;
        return;
    }
    e.elapsed += seconds;
    if (e.elapsed < e.delay)
        return;
    if (!e.started) {
        e.started = true;
        e.from = StartValue(e);
    }
    // With delay 1, duration 2 and elapsed 1.5 the ratio is 0.25: time beyond the delay counts in
    // the same step. A duration of zero or less finishes on the first step.
    const float ratio = e.duration > 0 ? std::min(1.0f, (e.elapsed - e.delay) / e.duration) : 1.0f;
    Apply(e, e.from + (e.to - e.from) * Evaluate(e.ease, ratio));
    // The setter may have cancelled this tween, so ended is tested here and again before
    // completion.
    if (const auto onUpdate = e.onUpdate; onUpdate && !e.ended)
        (*onUpdate)(ratio);
    if (ratio < 1 || e.ended)
        return;
    // Set before the callback runs, so that on-complete sees its own tween as no longer running
    // and can start another on the same target.
    e.ended = true;
    if (const auto onComplete = e.onComplete)
        (*onComplete)();
}

TweenHandle TweenSystem::Add(TweenEntry entry)
{
    entry.id = ++g_nextId;
    // A tween without a target is born ended: its handle has an id but is not running, and no step
    // applies a value.
    entry.ended = !entry.target;
    const uint64_t id = entry.id;
    _tweens.push_back(std::make_unique<TweenEntry>(std::move(entry)));
    return TweenHandle(id);
}

TweenEntry* TweenSystem::Find(uint64_t id)
{
    for (const auto& e : _tweens)
        if (e->id == id && !e->ended)
            return e.get();
    return nullptr;
}

void TweenSystem::CancelAll(const Ref<Object>& target)
{
    for (const auto& e : _tweens)
        if (e->target == target)
            e->ended = true;
}

bool TweenSystem::IsTweening(const Ref<Object>& target) const
{
    // A tween whose target has gone stays listed until its next step, so the target is tested too.
    for (const auto& e : _tweens)
        if (!e->ended && e->target && e->target == target)
            return true;
    return false;
}

size_t TweenSystem::Count() const
{
    size_t running = 0;
    for (const auto& e : _tweens)
        running += e->ended ? 0 : 1;
    return running;
}

} // namespace zb
