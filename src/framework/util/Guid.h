#pragma once
/// Random GUIDs in their 36-character text form ("8-4-4-4-12" lower-case hexadecimal digits, version
/// 4), drawn from the process's one seedable source of chance.
#include <string>

namespace zb {

std::string NewGuid();

} // namespace zb
