/*
 * Finds the panel, and the receiver on it, that a pointer's ray hits. Panels list themselves in
 * Awake; the first Start makes the shared trackers and the last OnDestroy lets them go. For
 * threaded tests the panels' rects are copied into a snapshot once a frame, a job searches the
 * copy, and a main-thread step turns the indices found into references and calls back.
 * GetZenthoUIEvent and GetReceiver search the live components instead, with the same RayHitsRect
 * and the same scoring.
 */
#include "uikit/input/ZenthoUIInput.h"

#include <algorithm>
#include <cmath>

#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneObject.h"
#include "framework/jobs/JobMgr.h"
#include "framework/update/UpdateMgr.h"
#include "framework/util/L.h"
#include "uikit/canvas/WorldRect.h"

namespace zb {

// Unowned pointers in the order of Awake; each panel takes itself out in OnDestroy. At equal
// distance the earlier one wins.
std::vector<ZenthoUIInput*> ZenthoUIInput::_instances;
std::array<std::shared_ptr<InputTracker>, 3> ZenthoUIInput::_trackers;
std::vector<std::shared_ptr<InputTracker>> ZenthoUIInput::_retiring;
// To be chosen before the first panel awakes: Awake registers StaticUpdate only when this is set,
// and without that update the snapshot is built once and then reused.
bool ZenthoUIInput::_isMultiThreaded = true;
bool ZenthoUIInput::_isStaticUpdateRunning = false;
bool ZenthoUIInput::_isCollisionDataGeneratedThisFrame = false;
std::shared_ptr<const std::vector<ZenthoUICollisionData>> ZenthoUIInput::_eventCollisionData;

namespace {

constexpr float kParallel = 1e-6f;

// Copies what the worker needs to know of a component. A disabled one is marked and the rest of
// its entry left unfilled, since Best skips it.
void FillRect(const Component& c, const Ref<WorldRect>& root, ZenthoUICollisionData& collision)
{
    collision._enabled = c.IsActiveAndEnabled();
    if (!collision._enabled)
        return;
    collision._local2World = c.transform().LocalToWorld();
    if (const WorldRect* rect = root.Get()) {
        const Rect r = rect->LocalRect();
        collision._min = {r.x, r.y};
        collision._max = {r.xMax(), r.yMax()};
    }
    collision._target = RefOf<Component>(c);
    collision._isUIEvent = true;
}

/// The best entry of `entries` for the ray: the smallest score (distance minus priority), the first
/// on a tie; -1 when none is hit.
int Best(const Ray& ray, const std::vector<ZenthoUICollisionData>& entries, bool usePriority, float& distance,
         Vec3& local)
{
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZenthoUICollisionData& e = entries[i];
        float d = 0;
        Vec3 p;
        if (!e._enabled || !RayHitsRect(ray, e._local2World, e._min, e._max, d, p))
            continue;
        // Priority counts as distance gained: distance 5.5 with priority 3 scores 2.5 and beats
        // distance 5 with priority 1, which scores 4.
        const float score = usePriority ? d - float(e._clickPriority) : d;
        if (best < 0 || score < bestScore) {
            best = int(i);
            bestScore = score;
            distance = d;
            local = p;
        }
    }
    return best;
}

} // namespace

// Meets the ray with the rect's plane (local z = 0), then moves the point into local space and
// compares it with the bounds there, so rotation and scale need no case of their own. Both faces
// count, edges included; the outputs are written only on a hit.
bool RayHitsRect(const Ray& ray, const Mat4& local2World, Vec2 min, Vec2 max, float& distance, Vec3& local)
{
    const Vec3 normalRaw = Vec3(local2World * Vec4(0, 0, 1, 0));
    const Vec3 point = Vec3(local2World[3]);
    if (glm::length(normalRaw) <= 0 || glm::length(ray.direction) <= 0)
        return false;
    const Vec3 normal = glm::normalize(normalRaw);
    const float cosine = glm::dot(glm::normalize(ray.direction), normal);
    if (std::abs(cosine) < kParallel)
        return false;
    // Measured in lengths of ray.direction, which need not be a unit vector: from z = 0 along (0,
    // 0, 2) a plane at z = 10 gives 5, and the hit lies at 0 + 2 * 5.
    const float d = glm::dot(point - ray.origin, normal) / glm::dot(ray.direction, normal);
    // Written as a negation so that NaN is refused along with planes behind the origin.
    if (!(d > 0))
        return false;
    const Vec3 hit = ray.origin + ray.direction * d;
    const Vec3 p = Vec3(glm::inverse(local2World) * Vec4(hit, 1));
    if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y)
        return false;
    distance = d;
    local = p;
    return true;
}

bool ZenthoUIInput::IsMaster() const
{
    return !_instances.empty() && _instances.front() == this;
}

void ZenthoUIInput::AddUIEvent(ZenthoUIInput* uiEvent)
{
    _instances.push_back(uiEvent);
}

void ZenthoUIInput::RemoveUIEvent(ZenthoUIInput* uiEvent)
{
    if (auto it = std::find(_instances.begin(), _instances.end(), uiEvent); it != _instances.end())
        _instances.erase(it);
}

float ZenthoUIInput::StaticUpdate()
{
    // Lets the first test of the new frame build a fresh snapshot, which the other trackers then
    // share.
    _isCollisionDataGeneratedThisFrame = false;
    return 0;
}

void ZenthoUIInput::Awake()
{
    _root = GetComponent<WorldRect>();
    AddUIEvent(this);
    // OnDestroy reads this to pass over a panel that never awoke.
    _listed = true;
    if (_isMultiThreaded && !_isStaticUpdateRunning) {
        UpdateMgr::RegisterStaticUpdate(&ZenthoUIInput::StaticUpdate, UpdateMgr::Priority::VeryEarly);
        _isStaticUpdateRunning = true;
    }
}

void ZenthoUIInput::Start()
{
    if (_trackers[0])
        return;
    _trackers = {std::make_shared<MouseInputTracker>(), std::make_shared<TouchInputTracker>(),
                 std::make_shared<Touch2InputTracker>()};
    for (const auto& tracker : _trackers)
        tracker->Begin();
}

void ZenthoUIInput::OnDestroy()
{
    if (!_listed)
        return;
    _listed = false;
    RemoveUIEvent(this);
    if (!_instances.empty())
        return;
    for (auto& tracker : _trackers) {
        if (tracker) {
            tracker->Destroy();
            // The callback holds the tracker weakly, so without this entry the reset below could
            // free it before its result came. OnFinish takes it out again.
            if (tracker->_job)
                _retiring.push_back(tracker);
        }
        tracker.reset();
    }
    if (_isStaticUpdateRunning) {
        UpdateMgr::UnregisterStatic(&ZenthoUIInput::StaticUpdate);
        _isStaticUpdateRunning = false;
    }
}

bool ZenthoUIInput::UpdateEventCollisionData()
{
    if (_isCollisionDataGeneratedThisFrame)
        return false;
    _isCollisionDataGeneratedThisFrame = true;
    if (_instances.empty())
        return true;
    // A new vector each time, because a running job may still read the old one through its own
    // pointer.
    auto snapshot = std::make_shared<std::vector<ZenthoUICollisionData>>(_instances.size());
    for (size_t i = 0; i < _instances.size(); ++i)
        _instances[i]->GenerateUICollisionData((*snapshot)[i]);
    _eventCollisionData = std::move(snapshot);
    return false;
}

void ZenthoUIInput::GenerateUICollisionData(ZenthoUICollisionData& collision) const
{
    FillRect(*this, _root, collision);
    if (!collision._enabled || _receivers.empty())
        return;
    collision._children.resize(_receivers.size());
    for (size_t i = 0; i < _receivers.size(); ++i)
        if (const ZenthoUIInputReceiver* receiver = _receivers[i].Get())
            receiver->GenerateUICollisionData(collision._children[i]);
}

// A null return means there is nothing to wait for: either there was nothing to test and onFinish
// got null, or there is no job manager and both steps ran here.
JobPtr ZenthoUIInput::CheckCollisionAsync(const Ray& ray, std::function<void(CollisionResult*)> onFinish)
{
    if (UpdateEventCollisionData() || !_eventCollisionData) {
        try {
            if (onFinish)
                onFinish(nullptr);
        } catch (...) {
            L::x("UI", std::current_exception());
        }
        return nullptr;
    }
    auto result = std::make_shared<CollisionResult>();
    result->_ray = ray;
    result->_onFinish = std::move(onFinish);
    // Sharing the snapshot keeps it alive for this job, so the worker's indices still fit in the
    // later step, whatever panels come or go meanwhile.
    result->_collisions = _eventCollisionData;
    // Only the main-thread step delivers: a terminated job still gets it, and the worker may still be
    // writing when the termination callback runs.
    JobPtr job = Job::CreateWithData("UICollisionCheck", result, &ZenthoUIInput::CheckCollisionInBackground,
                                     &ZenthoUIInput::CheckCollisionPostprocess, nullptr);
    if (!JobMgr::DefaultInstance()) {
        job->RunBackground();
        CheckCollisionPostprocess(*job);
        return nullptr;
    }
    JobMgr::Run(JobMgr::Critical, {job});
    return job;
}

// May run off the main thread, so it reads only the ray and the snapshot and leaves indices and
// numbers in the result, no references.
void ZenthoUIInput::CheckCollisionInBackground(Job& job)
{
    auto result = std::any_cast<std::shared_ptr<CollisionResult>>(job._data);
    const std::vector<ZenthoUICollisionData>& entries = *result->_collisions;
    float distance = 0;
    Vec3 local(0);
    const int panel = Best(result->_ray, entries, false, distance, local);
    if (panel < 0)
        return;
    // Saved before the second search, which overwrites distance.
    result->_uiEventIndex = panel;
    result->_uiEventDistance = distance;
    const std::vector<ZenthoUICollisionData>& children = entries[size_t(panel)]._children;
    if (children.empty())
        return;
    // Only the nearest panel's receivers compete; a high priority on a panel behind it doesn't
    // count.
    const int receiver = Best(result->_ray, children, true, distance, local);
    if (receiver < 0)
        return;
    result->_receiverIndex = receiver;
    result->_hitPosition = local;
}

void ZenthoUIInput::CheckCollisionPostprocess(Job& job)
{
    auto result = std::any_cast<std::shared_ptr<CollisionResult>>(job._data);
    if (result->_delivered)
        return;
    result->_delivered = true;
    const std::vector<ZenthoUICollisionData>& entries = *result->_collisions;
    if (result->_uiEventIndex >= 0) {
        const ZenthoUICollisionData& panel = entries[size_t(result->_uiEventIndex)];
        result->_uiEvent = panel._target.As<ZenthoUIInput>();
        if (result->_receiverIndex >= 0)
            result->_receiver = panel._children[size_t(result->_receiverIndex)]._target.As<ZenthoUIInputReceiver>();
    }
    // The callback is let go once called, with whatever it holds.
    auto onFinish = std::move(result->_onFinish);
    result->_onFinish = nullptr;
    if (onFinish)
        onFinish(result.get());
}

Ref<ZenthoUIInput> ZenthoUIInput::GetZenthoUIEvent(const Ray& ray, float& hitDistance)
{
    Ref<ZenthoUIInput> best;
    float bestDistance = 0;
    for (ZenthoUIInput* panel : _instances) {
        if (!panel->IsActiveAndEnabled() || !panel->_root)
            continue;
        const Rect r = panel->_root->LocalRect();
        float d = 0;
        Vec3 local;
        if (!RayHitsRect(ray, panel->transform().LocalToWorld(), {r.x, r.y}, {r.xMax(), r.yMax()}, d, local))
            continue;
        if (!best || d < bestDistance) {
            best = RefOf(*panel);
            bestDistance = d;
        }
    }
    if (best)
        hitDistance = bestDistance;
    return best;
}

// Scores as Best does, but on live components. A miss gives an empty reference and a zero
// position.
Ref<ZenthoUIInputReceiver> ZenthoUIInput::GetReceiver(const Ray& ray, Vec3& hitPosition) const
{
    Ref<ZenthoUIInputReceiver> best;
    float bestScore = 0;
    hitPosition = Vec3(0);
    for (const Ref<ZenthoUIInputReceiver>& ref : _receivers) {
        const ZenthoUIInputReceiver* receiver = ref.Get();
        if (!receiver || !receiver->IsActiveAndEnabled() || !receiver->Root())
            continue;
        const Rect r = receiver->Root()->LocalRect();
        float d = 0;
        Vec3 local;
        if (!RayHitsRect(ray, receiver->transform().LocalToWorld(), {r.x, r.y}, {r.xMax(), r.yMax()}, d, local))
            continue;
        const float score = d - float(receiver->ClickPriority());
        if (!best || score < bestScore) {
            best = ref;
            bestScore = score;
            hitPosition = local;
        }
    }
    return best;
}

void ZenthoUIInputReceiver::Awake()
{
    _root = GetComponent<WorldRect>();
    _clickPriority = GetDepth();
}

// Counts the steps up to the nearest panel: 0 when it is on this object itself, -1 when there is
// none. For a button in a box in a panel the button gets 2 and the box 1, so at distance 5 they
// score 3 and 4 and the button wins.
int ZenthoUIInputReceiver::GetDepth() const
{
    int depth = 0;
    for (const SceneObject* o = &Owner(); o; o = o->ParentObject(), ++depth)
        if (o->GetComponent<ZenthoUIInput>())
            return depth;
    return -1;
}

void ZenthoUIInputReceiver::OnEvent(InputTracker::InputType inputType, InputTracker::InputEvent eventType,
                                    Vec3 currentPosition, Vec3 startPosition)
{
    _onEvent.Call(inputType, eventType, currentPosition, startPosition);
}

void ZenthoUIInputReceiver::GenerateUICollisionData(ZenthoUICollisionData& collision) const
{
    FillRect(*this, _root, collision);
    if (collision._enabled)
        collision._clickPriority = ClickPriority();
}

void ZenthoUIDefaultPointer::SetPosition(Vec3 start, Vec3 end, SceneObject* hitObject)
{
    const Vec3 d = end - start;
    const float len = glm::length(d);
    const Vec3 dir = len > 0 ? d / len : Vec3(0, 0, 1);
    // The beam covers at most the last _length before the end: with len 10 and _length 3 it starts
    // 7 along, with len 2 at the start itself.
    const Vec3 beamStart = start + dir * std::max(0.0f, len - _length);
    if (LineRenderer* line = _line.Get()) {
        line->positions = {beamStart, end};
    }
    if (SceneObject* reticle = _reticle.Get()) {
        // Drawn back a little towards the start, so that the reticle doesn't lie in the surface it
        // marks.
        reticle->transform().SetLocalPosition(end - dir * 0.01f);
        if (hitObject)
            reticle->transform().SetLocalRotation(
                LookRotation(-hitObject->transform().Forward(), hitObject->transform().Up()));
        else
            reticle->transform().SetLocalRotation(LookRotation(-dir, {0, 1, 0}));
    }
}

void ZenthoUIDefaultPointer::Show()
{
    if (!Owner().ActiveSelf())
        Owner().SetActive(true);
}

// A tracker calls this on every idle turn; the check leaves an already hidden object alone.
void ZenthoUIDefaultPointer::Hide()
{
    if (Owner().ActiveSelf())
        Owner().SetActive(false);
}

} // namespace zb
