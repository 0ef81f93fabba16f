#pragma once
/// Fills objects back from the plain Values that JsonValueReader makes of a stored text, by the
/// marks that the writer leaves: "<>type" (accepted only when the declared type can hold it),
/// "<>data" and "<>ver", and the legacy {"data": [...], "type": ...} wrapper of unversioned texts.
#include <optional>

#include "datastore/Storable.h"

namespace zb::StoreJson {

/// Converts `data` to `type` into `obj` (which may hold an object to fill); false when a map was
/// expected and something else came, or an object could not be made. `version` is read from the
/// first (root) call and shared by the nested ones.
bool DataToObject(const Value& data, Value& obj, const TypeInfo* type, std::optional<Version>& version);
/// "<>ver" of a root map: legacy without one, unspecified for a non-map, future-or-error when
/// it is neither a version nor a whole number of 0 or more.
Version GetVersionFromData(const Value& data);
void SetVersionOnData(Value& data, const Version& version);

} // namespace zb::StoreJson
