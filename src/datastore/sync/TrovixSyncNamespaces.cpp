/*
 * Combines the flag inventory with namespaces supplied by registered getters and applies clearing
 * and recovery to each. The getter list is shared static state, so the order of Register calls
 * fixes the order of later walks.
 */
#include "datastore/sync/TrovixSyncNamespaces.h"

#include "datastore/GamePrefs.h"
#include "datastore/sync/FlagInventory.h"

namespace zb {
namespace {

std::vector<TrovixSyncNamespaces::Getter>& Getters()
{
    // Built on first use, so Register also works during static initialisation.
    static std::vector<TrovixSyncNamespaces::Getter> getters;
    return getters;
}

void ReportSuccessAtNextStep(TrovixSyncNamespaces::Handler handler)
{
    // Deferred so that the handler does not run inside the caller's own call; an empty handler is
    // accepted.
    GamePrefs::AfterNextStep([handler = std::move(handler)] {
        if (handler)
            handler(true, {});
    });
}

} // namespace

void TrovixSyncNamespaces::Register(Getter getter)
{
    Getters().push_back(std::move(getter));
}

void TrovixSyncNamespaces::StaticCleanup()
{
    Getters().clear();
}

std::vector<std::shared_ptr<SyncDataNamespace>> TrovixSyncNamespaces::GetAllNamespaces()
{
    std::vector<std::shared_ptr<SyncDataNamespace>> all{FlagInventory::Inst()};
    // Getters run on each call, and a null result stays in the list, so callers check for it.
    for (auto& getter : Getters())
        all.push_back(getter());
    return all;
}

void TrovixSyncNamespaces::SyncAll(Handler handler)
{
    ReportSuccessAtNextStep(std::move(handler));
}

void TrovixSyncNamespaces::SyncName(const std::shared_ptr<SyncDataNamespace>&, Handler handler)
{
    ReportSuccessAtNextStep(std::move(handler));
}

void TrovixSyncNamespaces::ClearAll()
{
    for (auto& ns : GetAllNamespaces())
        if (ns)
            ns->ClearData();
}

SyncDataRecovery& SyncDataRecovery::Inst()
{
    static SyncDataRecovery inst;
    return inst;
}

void SyncDataRecovery::RecoverLocalChange()
{
    for (auto& ns : TrovixSyncNamespaces::GetAllNamespaces())
        if (ns && ns->GetPostData(true, false))
            ns->Flush(nullptr);
}

} // namespace zb
