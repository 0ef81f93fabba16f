#pragma once
/// PhysicsSystem: finds, after each physics step, which triggers overlap which colliders, and tells
/// both objects when that begins and ends.
///
/// Contract: a pair meets when at least one of the two is a trigger, they sit on different objects
/// and their shapes overlap (oriented boxes by separating axes, spheres exactly). In each step the
/// pairs that ended are reported first, in the order they began, then the new pairs in the order
/// the colliders were enabled. For each pair the components of the first collider's object hear
/// of the second collider, then those of the second's hear of the first. A pair ends when its
/// shapes part, when either collider is disabled or its object deactivated, or when either is
/// destroyed (from the call of Destroy on). A side whose object is already gone hears nothing; the
/// side that remains is given the destroyed collider, whose object reads as destroyed.
#include <memory>
#include <vector>

#include "engine/EngineSystem.h"

namespace zb {

class Collider;
class SceneObject;

class PhysicsSystem final : public EngineSystem {
public:
    void OnFixedStep() override { Step(); }
    /// One pass of trigger detection; the engine runs it after each physics step.
    void Step();
    size_t ContactCount() const { return _contacts.size(); }

private:
    struct Side {
        std::shared_ptr<Collider> collider;
        std::shared_ptr<SceneObject> owner; ///< kept so that a destroyed side can still be named
    };
    struct Contact {
        Side a, b;
    };

    static Side SideOf(Collider& collider);
    static bool Meets(const Collider& a, const Collider& b);
    static void Tell(const Side& listener, const Side& other, bool enter);
    void EndContacts(const std::vector<std::pair<Collider*, Collider*>>& now);

    std::vector<Contact> _contacts;
    // Kept between steps so that a step in which nothing begins or ends allocates nothing.
    std::vector<Collider*> _snapshot;
    std::vector<std::pair<Collider*, Collider*>> _now;
    std::vector<Contact> _ended;
};

} // namespace zb
