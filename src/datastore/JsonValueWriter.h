#pragma once
/// Prints plain Values as JSON: maps in their order, lists, texts (escaped to ASCII), numbers in
/// the invariant form; a registered object as the object store writes it. For post forms and logs.
#include <string>

#include "framework/reflection/Value.h"

namespace zb::JsonValueWriter {

std::string Write(const Value& value);

} // namespace zb::JsonValueWriter
