/*
 * Holds one unowned store package pointer, null until installed; the internal accessor returns a
 * reference so the setter can assign through it.
 */
#include "platform/store/StorePackage.h"

namespace zb {
namespace {

StorePackage*& Installed()
{
    static StorePackage* package = nullptr;
    return package;
}

} // namespace

StorePackage* InstalledStorePackage()
{
    return Installed();
}

void InstallStorePackage(StorePackage* package)
{
    Installed() = package;
}

} // namespace zb
