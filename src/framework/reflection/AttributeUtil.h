#pragma once
/// Whether a type or a field carries a mark (Record.h's FieldMark plays the part of attributes),
/// cached per (member, mark, recurse). With `recurseUpwards` a type without the mark, not even an
/// inherited one, is answered by its nearest base type that carries it.
#include "framework/reflection/TypeInfo.h"

namespace zb::AttributeUtil {

bool HasAttribute(const FieldInfo* field, FieldMark mark, bool recurseUpwards = true);
bool HasAttribute(const TypeInfo* type, FieldMark mark, bool recurseUpwards);
/// Uncached: the type's own marks and those its bases pass on.
bool HasAttribute(const TypeInfo* type, FieldMark mark);
void StaticCleanup();
/// A closed "Dictionary`2" or its definition.
bool IsDictionary(const TypeInfo* type);

} // namespace zb::AttributeUtil
