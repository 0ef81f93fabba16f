#pragma once
/// Every synchronised namespace of the game, and the operations on all of them or one: list,
/// synchronise (no namespace server exists: success is reported at the next step), clear, and
/// recover local changes that were never confirmed. The flag inventory comes first; the layers
/// above add theirs (analytics, then purchases) at start-up.
#include <functional>
#include <memory>
#include <vector>

#include "datastore/sync/SyncDataNamespace.h"

namespace zb {

class TrovixSyncNamespaces {
public:
    using Getter = std::function<std::shared_ptr<SyncDataNamespace>()>;
    using Handler = SyncDataNamespace::Handler;

    /// Adds a namespace's single-instance getter after those added before.
    static void Register(Getter getter);
    static void StaticCleanup();

    /// A new list: the flag inventory, then the registered namespaces in order.
    static std::vector<std::shared_ptr<SyncDataNamespace>> GetAllNamespaces();
    static void SyncAll(Handler handler);
    static void SyncName(const std::shared_ptr<SyncDataNamespace>& name, Handler handler);
    static void ClearAll();
};

class SyncDataRecovery {
public:
    static SyncDataRecovery& Inst();
    /// Flushes each namespace that has a post form of dirty values.
    void RecoverLocalChange();
};

} // namespace zb
