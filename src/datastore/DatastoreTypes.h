#pragma once
/// Registers the object store's interfaces and every synchronised value kind with the type
/// registry. The app calls it once at start-up, before the first namespace is used; tests too.
namespace zb {

void RegisterDatastoreTypes();

} // namespace zb
