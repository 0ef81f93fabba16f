#pragma once
/// Texts from the localisation table and the server carry "{0}", "{1}" ... placeholders. They are
/// substituted here and never handed to a formatting library as a format, so a stray brace in a
/// translation cannot break or change what is shown. A placeholder without an argument stays as
/// it is.
#include <initializer_list>
#include <string>

namespace zb {

std::string FormatArgs(const std::string& format, std::initializer_list<std::string> args);

} // namespace zb
