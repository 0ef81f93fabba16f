/*
 * Turns the overlaps of each step into enter and exit calls. Step builds the list of pairs that
 * meet now and compares it with the contacts remembered from earlier steps. EndContacts drops and
 * reports the vanished ones first, then Step records and reports the new ones. Contacts own both
 * colliders and their objects, so the raw addresses being compared cannot be reused by another
 * collider while a contact lasts.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "platform/Log.h"

namespace zb {
namespace {

using Pair = std::pair<Collider*, Collider*>;

// Order matters: a pair stored as (A, B) does not match (B, A).
bool Contains(const std::vector<Pair>& pairs, const Collider* a, const Collider* b)
{
    return std::any_of(pairs.begin(), pairs.end(), [a, b](const Pair& p) { return p.first == a && p.second == b; });
}

} // namespace

PhysicsSystem::Side PhysicsSystem::SideOf(Collider& collider)
{
    // Both objects must already be owned by a shared_ptr, or shared_from_this throws.
    return {std::static_pointer_cast<Collider>(collider.shared_from_this()),
            std::static_pointer_cast<SceneObject>(collider.Owner().shared_from_this())};
}

bool PhysicsSystem::Meets(const Collider& a, const Collider& b)
{
    // The cheap tests come first and the shape test last. A collider awaiting destruction meets
    // nothing, so its contacts end in the next pass.
    return (a.isTrigger || b.isTrigger) && &a.Owner() != &b.Owner() && !a.IsDestroyPending() && !b.IsDestroyPending() &&
           a.Overlaps(b);
}

void PhysicsSystem::Step()
{
    _snapshot.assign(Collider::Enabled().begin(), Collider::Enabled().end()); // callbacks may change the set
    const std::vector<Collider*>& colliders = _snapshot;
    _now.clear();
    std::vector<Pair>& now = _now;
    // Starting j after i visits each pair once: A, B, C give (A, B), (A, C), (B, C).
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j)
            if (Meets(*colliders[i], *colliders[j]))
                now.emplace_back(colliders[i], colliders[j]);
    EndContacts(now);
    for (const Pair& p : now) {
        const bool known = std::any_of(_contacts.begin(), _contacts.end(), [&p](const Contact& c) {
            return c.a.collider.get() == p.first && c.b.collider.get() == p.second;
        });
        if (known || !p.first->IsRegistered() || !p.second->IsRegistered())
            continue; // a callback of this pass may have disabled one of them
        Contact contact{SideOf(*p.first), SideOf(*p.second)};
        // Stored before anyone is told, so a callback that reads ContactCount sees this contact
        // counted.
        _contacts.push_back(contact);
        Tell(contact.a, contact.b, true);
        Tell(contact.b, contact.a, true);
    }
}

void PhysicsSystem::EndContacts(const std::vector<Pair>& now)
{
    _ended.clear();
    std::erase_if(_contacts, [&](const Contact& c) {
        const bool goes = !Contains(now, c.a.collider.get(), c.b.collider.get());
        if (goes)
            _ended.push_back(c);
        return goes;
    });
    const std::vector<Contact> ended = std::move(_ended); // a callback may step again
    _ended.clear();
    for (const Contact& c : ended) {
        Tell(c.a, c.b, false);
        Tell(c.b, c.a, false);
    }
}

void PhysicsSystem::Tell(const Side& listener, const Side& other, bool enter)
{
    if (listener.owner->IsDestroyed())
        return;
    const auto components = listener.owner->Components();
    for (const auto& c : components) {
        if (c->IsDestroyed() || !c->IsAwake())
            continue;
        // An exception is logged here, so one failing component does not keep the rest from
        // hearing.
        try {
            if (enter)
                c->OnTriggerEnter(*other.collider);
            else
                c->OnTriggerExit(*other.collider);
        } catch (...) {
            Log::CurrentException("physics", enter ? "OnTriggerEnter" : "OnTriggerExit");
        }
    }
}

} // namespace zb
