#pragma once
/// How an object takes part in the update manager's passes. Each callback returns the seconds of
/// game time until its next call: 0, a negative value or NaN for the next pass, a positive value for
/// that many seconds later (on the cadence of its previous due time), the largest float for never.
#include <exception>

namespace zb {

class IRegistrableWithUpdateMgr {
public:
    virtual ~IRegistrableWithUpdateMgr() = default;
};

class IUpdatable : public virtual IRegistrableWithUpdateMgr {
public:
    virtual float CustomUpdate() = 0;
};
class ILateUpdatable : public virtual IRegistrableWithUpdateMgr {
public:
    virtual float CustomLateUpdate() = 0;
};
class IPhysicsUpdatable : public virtual IRegistrableWithUpdateMgr {
public:
    virtual float PhysicsUpdate() = 0;
};
class ICameraUpdatable : public virtual IRegistrableWithUpdateMgr {
public:
    virtual float CameraUpdate() = 0;
};
/// Called once, before the object's first call in any pass.
class IStartable : public virtual IRegistrableWithUpdateMgr {
public:
    virtual void CustomStart() = 0;
};
/// Called when one of the object's callbacks throws; returns the delay before its next call.
class ICatcher : public virtual IRegistrableWithUpdateMgr {
public:
    virtual float Catch(const std::exception_ptr& exception) = 0;
};

} // namespace zb

namespace zb {
/// A routine's handle in the update list: StopAllCoroutines drops these entries and tells them.
class IDroppableRoutine : public virtual IRegistrableWithUpdateMgr {
public:
    virtual void OnDropped() = 0;
};
} // namespace zb
