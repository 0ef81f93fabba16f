#pragma once
/// Helpers that every node's source text shares: display names of types, constants written as
/// C# source, string escapes, block indentation, and the common type of two branches.
#include <string>
#include <vector>

#include "interpreter/Node.h"
#include "interpreter/StringSlice.h"

namespace zb::interpreter::SharedNodeFunctions {

/// The type that a value of `a` and a value of `b` both have; `void` when neither is known.
Type CombineTypes(Type a, Type b);
/// The keyword for a built-in type ("int", "int[]"), else the name the type lookup finds again.
std::string TypeToDisplayString(Type type);
/// The display names separated by ", ".
std::string TypesToDisplayString(const std::vector<Type>& types);
std::string CleanupTypeNameForDisplay(const StringSlice& name);
/// Control and non-ASCII characters as escapes; quotes and backslashes stay.
std::string EscapeString(const std::string& s);
/// The text indented by four blanks on every line, trailing white space removed.
std::string Indent(const std::string& text);
std::string Indent(const Node* node);
/// The value written as C# source text.
std::string ToSourceString(const Value& value);
/// The short name of a type as the platform reports it ("Int32", "Boolean").
std::string ShortName(Type type);
/// The full name ("System.Int32"), "null" for none.
std::string FullName(Type type);
/// A value's own text (empty for null), as the platform prints it: "True", "1.5", "a".
std::string ValueText(const Value& value);

} // namespace zb::interpreter::SharedNodeFunctions
