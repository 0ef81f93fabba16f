#include "interpreter/CSharpParser.h"

#include <algorithm>

#include "engine/text/Utf8.h"
#include "framework/reflection/InvariantNumber.h"
#include "framework/reflection/ReflectionUtil.h"
#include "interpreter/ControlFlowNodes.h"
#include "interpreter/DecimalMath.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/OperatorNodes.h"
#include "interpreter/ScriptError.h"

namespace zb::interpreter {

using Op = CSharpParser::Operator;
using Element = CSharpParser::SyntacticElement;
using Kind = Element::ElementType;

namespace {

/// How deeply brackets and declarations may nest before the parser refuses the text.
constexpr int kMaxNesting = 400;

constexpr const char* kOperatorNames[] = {"Nothing",
                                          "EndOfProgram",
                                          "BeginParen",
                                          "EndParen",
                                          "EndParenNonOperand",
                                          "BeginCurlyBrace",
                                          "EndCurlyBrace",
                                          "BeginSquareBracket",
                                          "EndSquareBracket",
                                          "Semicolon",
                                          "Comma",
                                          "Assign",
                                          "LeftShiftAssign",
                                          "RightShiftAssign",
                                          "PlusAssign",
                                          "MinusAssign",
                                          "TimesAssign",
                                          "DivideAssign",
                                          "ModuloAssign",
                                          "OrAssign",
                                          "AndAssign",
                                          "XorAssign",
                                          "TernaryQuestion",
                                          "TernaryColon",
                                          "Coalesce",
                                          "LogicalOr",
                                          "LogicalAnd",
                                          "BitwiseOr",
                                          "Xor",
                                          "BitwiseAnd",
                                          "Is",
                                          "As",
                                          "Equals",
                                          "NotEquals",
                                          "LessThan",
                                          "LessThanOrEqualTo",
                                          "GreaterThan",
                                          "GreaterThanOrEqualTo",
                                          "LeftShift",
                                          "RightShift",
                                          "Add",
                                          "Subtract",
                                          "Multiply",
                                          "Divide",
                                          "Modulo",
                                          "Negative",
                                          "Positive",
                                          "BitwiseNot",
                                          "Not",
                                          "PreIncrement",
                                          "PreDecrement",
                                          "PostIncrement",
                                          "PostDecrement",
                                          "If",
                                          "Else",
                                          "Do",
                                          "While",
                                          "For",
                                          "Foreach",
                                          "Continue",
                                          "Break",
                                          "Return",
                                          "Yield",
                                          "New",
                                          "Default",
                                          "Sizeof",
                                          "Nameof",
                                          "Typeof",
                                          "Switch",
                                          "Try",
                                          "Catch",
                                          "Finally",
                                          "Throw",
                                          "Checked",
                                          "Unchecked",
                                          "Const",
                                          "Case",
                                          "Dot",
                                          "Cast"};
static_assert(std::size(kOperatorNames) == 79);

struct Keyword {
    const char* text;
    Op op;
};
// Longer words first where two share their first letters.
constexpr Keyword kKeywords[] = {
    {"if", Op::If},
    {"else", Op::Else},
    {"do", Op::Do},
    {"while", Op::While},
    {"foreach", Op::Foreach},
    {"for", Op::For},
    {"continue", Op::Continue},
    {"const", Op::Const},
    {"break", Op::Break},
    {"return", Op::Return},
    {"yield", Op::Yield},
    {"new", Op::New},
    {"default", Op::Default},
    {"sizeof", Op::Sizeof},
    {"nameof", Op::Nameof},
    {"typeof", Op::Typeof},
    {"switch", Op::Switch},
    {"try", Op::Try},
    {"catch", Op::Catch},
    {"case", Op::Case},
    {"finally", Op::Finally},
    {"throw", Op::Throw},
    {"checked", Op::Checked},
    {"unchecked", Op::Unchecked},
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (unsigned char)c >= 0x80;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

NodeOwner& Owner()
{
    NodeOwner* owner = NodeOwner::Current();
    if (!owner)
        throw std::logic_error("parsing needs a current node owner");
    return *owner;
}

/// A tree deeper than this is refused before any recursive walk could exhaust the stack.
constexpr size_t kMaxTreeDepth = 1200;
/// Elements that wait for their operators can only nest: this many are refused at once.
constexpr size_t kMaxPendingElements = 8 * kMaxTreeDepth;

[[noreturn]] void TooDeep()
{
    Throw(ErrorKind::Exception,
          "Parse error: the program nests too deeply (more than " + std::to_string(kMaxTreeDepth) + " levels)");
}

void CheckNodeDepth(const Node* node)
{
    if (node->_depth > kMaxTreeDepth)
        TooDeep();
}

void CheckDepth(Node* root)
{
    std::vector<std::pair<Node*, size_t>> stack{{root, 1}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxTreeDepth)
            TooDeep();
        for (int i = 0; i < node->ChildCount(); ++i)
            if (Node* child = node->Child(i))
                stack.push_back({child, depth + 1});
    }
}

bool IsNodeStatement(const Element& e)
{
    return e._elementType == Kind::Node && e._node && e._node->IsStatement();
}

std::string ListText(const CSharpParser::ElementList& list, int marked)
{
    for (auto& e : list) // printing walks the nodes
        if (e._elementType == Kind::Node)
            CheckDepth(e._node);
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        text += ' ';
        if (int(i) == marked)
            text += "\u3010";
        std::string e = list[i].ToString();
        std::replace(e.begin(), e.end(), '\n', ' ');
        text += e;
        if (int(i) == marked)
            text += "\u3011";
    }
    return text;
}

} // namespace

const char* CSharpParser::OperatorName(Operator op)
{
    int i = int(op);
    return i >= 0 && i < int(std::size(kOperatorNames)) ? kOperatorNames[i] : "?";
}

// --- elements ---

Element Element::FromNode(Node* node)
{
    Element e;
    if (node) {
        e._elementType = Kind::Node;
        e._node = node;
    }
    return e;
}

Element Element::FromIdentifier(std::string identifier)
{
    Element e;
    if (!identifier.empty()) {
        e._elementType = Kind::Identifier;
        e._identifier = std::move(identifier);
    }
    return e;
}

Element Element::FromReference(LocalVariableReference reference)
{
    Element e;
    if (reference.IsValid()) {
        e._elementType = Kind::VariableReference;
        e._variableReference = std::move(reference);
    }
    return e;
}

Element Element::FromType(Type type)
{
    Element e;
    if (type) {
        e._elementType = Kind::Type;
        e._type = type;
    }
    return e;
}

Element Element::FromOperator(Operator op)
{
    Element e;
    if (op != Op::Nothing) {
        e._elementType = Kind::Operator;
        e._operator = op;
    }
    return e;
}

Node* Element::ToNode() const
{
    switch (_elementType) {
    case Kind::Node:
        return _node;
    case Kind::Type:
        return Owner().New<ConstantNode>(MakeTypeValue(_type));
    case Kind::VariableReference:
        return Owner().New<ReadLocalVariableNode>(_variableReference);
    default:
        return nullptr;
    }
}

LocalVariableReference Element::ToReference() const
{
    switch (_elementType) {
    case Kind::Identifier:
        return LocalVariableReference::FromName(_identifier);
    case Kind::VariableReference:
        return _variableReference;
    case Kind::Node:
        if (auto* d = dynamic_cast<DefineLocalVariableNode*>(_node))
            return LocalVariableReference::FromDeclaration(d);
        if (auto* r = dynamic_cast<ReadLocalVariableNode*>(_node))
            return r->_varRef;
        if (auto* w = dynamic_cast<WriteLocalVariableNode*>(_node))
            return w->_varRef;
        if (auto* f = dynamic_cast<ForEachNode*>(_node))
            return f->_varRef;
        return {};
    default:
        return {};
    }
}

Type Element::ToType() const
{
    if (_elementType == Kind::Type)
        return _type;
    if (_elementType == Kind::Node) {
        LocalVariableReference r = ToReference();
        return r.IsValid() ? r.VariableType() : _node->_valueType;
    }
    return nullptr;
}

bool Element::IsOperand() const
{
    return (_elementType == Kind::Node && _node->IsExpression()) || _elementType == Kind::VariableReference ||
           _elementType == Kind::Identifier || _operator == Op::EndParen;
}

bool Element::IsOperandIncludingType() const
{
    return IsOperand() || _elementType == Kind::Type;
}

bool Element::IsOperandOrStatement() const
{
    return _elementType == Kind::Node || _elementType == Kind::VariableReference || _elementType == Kind::Identifier ||
           _operator == Op::EndParen || _operator == Op::EndParenNonOperand;
}

bool Element::IsStatementOrNothing() const
{
    return _elementType == Kind::Nothing || IsNodeStatement(*this) || _operator == Op::EndParenNonOperand;
}

std::string Element::ToString() const
{
    switch (_elementType) {
    case Kind::Node:
        return _node->ToString();
    case Kind::Type:
        return _type->FullName();
    case Kind::Operator:
        return OperatorName(_operator);
    case Kind::VariableReference:
        return _variableReference.ToString();
    case Kind::Identifier:
        return _identifier;
    default:
        return "(nothing)";
    }
}

// --- the view ---

using View = CSharpParser::SyntacticElementView;

bool View::InRange(int offset) const
{
    int i = _selfIndex + offset;
    return i >= 0 && i < int(_list->size());
}

bool View::ElementExists(int offset) const
{
    return InRange(offset) && bool((*_list)[size_t(_selfIndex + offset)]);
}

Kind View::GetElementType(int offset) const
{
    return InRange(offset) ? (*_list)[size_t(_selfIndex + offset)]._elementType : Kind::Nothing;
}

Element View::GetElement(int offset) const
{
    return InRange(offset) ? (*_list)[size_t(_selfIndex + offset)] : Element();
}

Op View::GetOperator(int offset) const
{
    return InRange(offset) ? (*_list)[size_t(_selfIndex + offset)]._operator : Op::Nothing;
}

std::string View::GetIdentifier(int offset) const
{
    if (!InRange(offset))
        return {};
    const Element& e = (*_list)[size_t(_selfIndex + offset)];
    if (e._elementType == Kind::Identifier)
        return e._identifier;
    if (e._elementType == Kind::VariableReference)
        return e._variableReference._name;
    return {};
}

void View::CollapseParentheses(Element& element, int index, bool allowType)
{
    auto& list = *_list;
    auto closes = [&](Op closer) {
        return index + 2 < int(list.size()) && list[size_t(index + 2)]._operator == closer;
    };
    while (element._operator == Op::BeginParen) {
        if (!closes(Op::EndParen))
            break;
        element = list[size_t(index + 1)];
        if (!allowType && element._elementType == Kind::Type)
            return;
        list[size_t(index)] = element;
        list.erase(list.begin() + index + 1, list.begin() + index + 3);
        Changed(index);
        if (index < _selfIndex)
            _selfIndex = std::max(index, _selfIndex - 2);
    }
    while (element._operator == Op::BeginCurlyBrace) {
        if (!closes(Op::EndCurlyBrace))
            break;
        element = list[size_t(index + 1)];
        list[size_t(index)] = element;
        list.erase(list.begin() + index + 1, list.begin() + index + 3);
        Changed(index);
        if (index < _selfIndex)
            _selfIndex = std::max(index, _selfIndex - 2);
    }
}

Element View::CollapseAndGetElement(int offset)
{
    if (!InRange(offset))
        return Element();
    int index = _selfIndex + offset;
    Element e = (*_list)[size_t(index)];
    CollapseParentheses(e, index, true);
    return e;
}

Node* View::GetNodeOperand(int offset)
{
    if (!InRange(offset))
        return nullptr;
    int index = _selfIndex + offset;
    Element e = (*_list)[size_t(index)];
    CollapseParentheses(e, index, false);
    if (e._elementType == Kind::Node)
        return e._node;
    if (e._elementType != Kind::VariableReference)
        return nullptr;
    // The read stands in the list from now on, so that handlers that decline and ask again do not
    // make a node each time.
    Node* read = Owner().New<ReadLocalVariableNode>(e._variableReference);
    index = _selfIndex + offset;
    if (InRange(offset)) {
        (*_list)[size_t(index)] = Element::FromNode(read);
        Changed(index);
    }
    return read;
}

LocalVariableReference View::GetVarOperand(int offset)
{
    if (!InRange(offset))
        return {};
    int index = _selfIndex + offset;
    Element e = (*_list)[size_t(index)];
    CollapseParentheses(e, index, false);
    return e.ToReference();
}

Type View::GetTypeOperand(int offset)
{
    if (!InRange(offset))
        return nullptr;
    int index = _selfIndex + offset;
    Element e = (*_list)[size_t(index)];
    CollapseParentheses(e, index, true);
    return e._elementType == Kind::Type ? e._type : nullptr;
}

bool View::OperatorPassesPriorityCheck(int nextOperatorIndex, int currentOperatorIndex) const
{
    if (!ElementExists(nextOperatorIndex))
        return false;
    return CSharpParser::OperatorToPrecedence(GetOperator(currentOperatorIndex)) >=
           CSharpParser::OperatorToPrecedence(GetOperator(nextOperatorIndex));
}

void View::Changed(int index)
{
    _lowestChange = std::min(_lowestChange, std::max(index, 0));
}

void View::ReplaceSpecificElementNow(int offset, Element newElement)
{
    if (InRange(offset)) {
        (*_list)[size_t(_selfIndex + offset)] = std::move(newElement);
        Changed(_selfIndex + offset);
    }
}

void View::InsertElementNow(int offset, Element newElement)
{
    int index = std::clamp(_selfIndex + offset, 0, int(_list->size()));
    _list->insert(_list->begin() + index, std::move(newElement));
    Changed(index);
}

void View::Replace(int firstOffset, int lastOffset)
{
    auto& list = *_list;
    if (firstOffset != lastOffset) {
        int from = std::max(_selfIndex + firstOffset + 1, 0);
        int to = std::min(_selfIndex + lastOffset + 1, int(list.size()));
        if (from < to)
            list.erase(list.begin() + from, list.begin() + to);
    }
    _selfIndex += firstOffset;
    Changed(_selfIndex);
}

void View::Replace(int throughOffset)
{
    Replace(std::min(throughOffset, 0), std::max(throughOffset, 0));
}

void View::Remove(int offset)
{
    if (InRange(offset)) {
        _list->erase(_list->begin() + _selfIndex + offset);
        Changed(_selfIndex + offset);
    }
}

std::string View::ToString() const
{
    return ListText(*_list, _selfIndex);
}

// --- precedence ---

int CSharpParser::OperatorToPrecedence(Operator op)
{
    switch (op) {
    case Op::Assign:
    case Op::LeftShiftAssign:
    case Op::RightShiftAssign:
    case Op::PlusAssign:
    case Op::MinusAssign:
    case Op::TimesAssign:
    case Op::DivideAssign:
    case Op::ModuloAssign:
    case Op::OrAssign:
    case Op::AndAssign:
    case Op::XorAssign:
        return 11;
    case Op::TernaryQuestion:
    case Op::TernaryColon:
        return 22;
    case Op::Coalesce:
        return 24;
    case Op::LogicalOr:
        return 25;
    case Op::LogicalAnd:
        return 26;
    case Op::BitwiseOr:
        return 27;
    case Op::Xor:
        return 28;
    case Op::BitwiseAnd:
        return 29;
    case Op::Is:
    case Op::As:
    case Op::Equals:
    case Op::NotEquals:
        return 32;
    case Op::LessThan:
    case Op::LessThanOrEqualTo:
    case Op::GreaterThan:
    case Op::GreaterThanOrEqualTo:
        return 34;
    case Op::LeftShift:
    case Op::RightShift:
        return 38;
    case Op::Add:
    case Op::Subtract:
        return 40;
    case Op::Multiply:
    case Op::Divide:
    case Op::Modulo:
        return 42;
    case Op::Negative:
    case Op::Positive:
        return 45;
    case Op::BitwiseNot:
    case Op::Not:
        return 48;
    case Op::PreIncrement:
    case Op::PreDecrement:
        return 49;
    case Op::PostIncrement:
    case Op::PostDecrement:
        return 51;
    default:
        return int(op);
    }
}

bool CSharpParser::IsAssignment(Operator op)
{
    return int(op) >= int(Op::LeftShiftAssign) && int(op) <= int(Op::XorAssign);
}

bool CSharpParser::OperatorFailsPrecedenceCheck(Operator op, Operator minPrecedence)
{
    return OperatorToPrecedence(op) <= OperatorToPrecedence(minPrecedence);
}

std::atomic<bool> CSharpParser::_staticInitialized{false};
std::unordered_map<int32_t, CSharpParser::Handler>* CSharpParser::_createOperatorNodeFunctions = nullptr;

std::mutex& CSharpParser::StaticLock::Obj()
{
    static std::mutex lock;
    return lock;
}

void CSharpParser::StaticInitialize()
{
    std::lock_guard lock(StaticLock::Obj());
    if (_staticInitialized.load(std::memory_order_acquire))
        return;
    CreateOperatorNodeFunctions();
    _staticInitialized.store(true, std::memory_order_release);
}

// --- characters ---

bool CSharpParser::IsIdentifierChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_';
}

bool CSharpParser::IsIdentifierStartChar(char c)
{
    return IsLetter(c) || c == '_';
}

bool CSharpParser::IsIdentifierOrLiteralChar(char c)
{
    return IsIdentifierChar(c) || c == '.' || c == '\'' || c == '"';
}

bool CSharpParser::IsHex(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

CSharpParser::CSharpParser() = default;

char CSharpParser::Peek(int ahead) const
{
    int i = _text._startIndex + ahead;
    return i < _text._endIndex ? _text.At(i) : '\0';
}

void CSharpParser::ParseError(const std::string& message) const
{
    Throw(ErrorKind::Exception, "Parse error: " + message);
}

void CSharpParser::SkipWhitespaceAndComments()
{
    while (!AtEnd()) {
        char c = Peek();
        if (IsSpace(c)) {
            SetPos(Pos() + 1);
        } else if (c == '/' && Peek(1) == '/') {
            int newline = _text.IndexOf('\n', Pos());
            SetPos(newline < 0 ? _text._endIndex : newline + 1);
        } else if (c == '/' && Peek(1) == '*') {
            int start = Pos();
            int end = _text.IndexOf(std::string_view("*/"), Pos() + 2);
            if (end < 0) // an unterminated comment would turn the rest into code
                ParseError("unterminated comment\u3010" + std::string(_text.Str().substr(size_t(start))) + "\u3011");
            SetPos(end + 2);
        } else {
            return;
        }
    }
}

bool CSharpParser::ParseToken(std::string_view parseText)
{
    SkipWhitespaceAndComments();
    if (!_text.StartsWith(parseText))
        return false;
    int after = Pos() + int(parseText.size());
    if (after < _text._endIndex && IsIdentifierChar(_text.At(after)) && !parseText.empty() &&
        IsIdentifierChar(parseText[0]))
        return false;
    SetPos(after);
    return true;
}

bool CSharpParser::AdvancePast(std::string_view parseText)
{
    int found = _text.IndexOf(parseText, Pos());
    if (found < 0)
        return false;
    SetPos(found + int(parseText.size()));
    return true;
}

bool CSharpParser::AdvanceTo(std::string_view parseText)
{
    int found = _text.IndexOf(parseText, Pos());
    if (found < 0)
        return false;
    SetPos(found);
    return true;
}

StringSlice CSharpParser::ParseIdentifier()
{
    SkipWhitespaceAndComments();
    if (AtEnd())
        return _text.Range(Pos(), Pos());
    int start = Pos();
    if (Peek() == '@') {
        if (Pos() + 1 >= _text._endIndex)
            return _text.Range(Pos(), Pos());
        start = Pos() + 1;
    }
    if (!IsIdentifierStartChar(_text.At(start)))
        return _text.Range(Pos(), Pos());
    int end = start + 1;
    while (end < _text._endIndex && IsIdentifierChar(_text.At(end)))
        ++end;
    SetPos(end);
    return _text.Range(start, end);
}

StringSlice CSharpParser::ParseMultiDotIdentifier(StringSlice firstPart)
{
    if (firstPart.Length() == 0)
        return firstPart;
    int remembered = Pos();
    int end = firstPart._endIndex;
    while (ParseToken(".")) {
        StringSlice next = ParseIdentifier();
        if (next.Length() == 0)
            break;
        end = next._endIndex;
        remembered = Pos();
    }
    SetPos(remembered);
    return firstPart.Range(firstPart._startIndex, end);
}

Type CSharpParser::ParseType(StringSlice firstPart)
{
    if (Peek() == '@')
        return nullptr;
    int entry = Pos();
    StringSlice name = ParseMultiDotIdentifier(firstPart);
    if (name.Length() == 0)
        return nullptr;
    if (name.Equals(std::string_view("var")))
        return InterpreterTypes::Get().object;
    for (const std::string& candidate : TypeLookupNames(name.View())) {
        if (Type t = ReflectionUtil::GetType(candidate)) {
            SetPos(name._startIndex + int(candidate.size()));
            return t;
        }
    }
    SetPos(entry);
    return nullptr;
}

std::vector<std::string> CSharpParser::TypeLookupNames(std::string_view dotted)
{
    // Every look-up is remembered, a miss too, so only names that could be a type's are asked
    // for: at most kMaxTypeNameParts parts and kMaxTypeNameLength characters.
    constexpr size_t kMaxTypeNameParts = 16, kMaxTypeNameLength = 256;
    size_t end = 0, parts = 0;
    while (end < dotted.size() && parts < kMaxTypeNameParts) {
        size_t dot = dotted.find('.', end);
        size_t next = dot == std::string_view::npos ? dotted.size() : dot;
        if (next > kMaxTypeNameLength)
            break;
        end = next + 1;
        ++parts;
    }
    std::vector<std::string> names;
    dotted = dotted.substr(0, end == 0 ? 0 : end - 1);
    while (!dotted.empty()) {
        names.emplace_back(dotted);
        size_t dot = dotted.rfind('.');
        dotted = dot == std::string_view::npos ? std::string_view() : dotted.substr(0, dot);
    }
    return names;
}

Node* CSharpParser::ParseLocalVariableDefinition(Type type)
{
    StringSlice name = ParseIdentifier();
    if (name.Length() == 0)
        return nullptr;
    int old = 0;
    if (auto it = _variablesInScope.find(name); it != _variablesInScope.end())
        old = it->second;
    _variablesInScope[name] = old + 1;
    std::string text = name.ToStringDirect();
    Element scope = ParseNode(Element::FromReference(LocalVariableReference::FromName(text)));
    if (old)
        _variablesInScope[name] = old;
    else
        _variablesInScope.erase(name);
    Node* child = scope.ToNode();
    if (!child)
        child = Owner().New<EmptyNode>();
    return Owner().New<DefineLocalVariableNode>(child, text, type);
}

Node* CSharpParser::ParseLiteral()
{
    SkipWhitespaceAndComments();
    if (AtEnd())
        return nullptr;
    char c = Peek();
    Value value;
    if (c == '\'' || c == '"') {
        std::string s;
        if (!ParseString(s))
            return nullptr;
        value = Value(std::move(s));
    } else if (c == '@' && Peek(1) == '"') {
        std::string s;
        if (!ParseVerbatimString(s))
            return nullptr;
        value = Value(std::move(s));
    } else if (IsDigit(c) || c == '.') {
        if (!ParseNumber(value))
            return nullptr;
    } else if (ParseToken("null")) {
        value = Value();
    } else if (ParseToken("true")) {
        value = Value(true);
    } else if (ParseToken("false")) {
        value = Value(false);
    } else {
        return nullptr;
    }
    return Owner().New<ConstantNode>(std::move(value));
}

bool CSharpParser::ParseEscapedUnicode(const std::string& s, int& index, int length, std::string& out)
{
    if (length < 1 || int(s.size()) - index < length) {
        out += s.substr(size_t(index - 2), 2);
        return true;
    }
    std::string digits = s.substr(size_t(index), size_t(length));
    index += length;
    size_t a = digits.find_first_not_of(" \t\r\n");
    size_t b = digits.find_last_not_of(" \t\r\n");
    if (a == std::string::npos)
        return false;
    uint64_t code = 0;
    for (size_t i = a; i <= b; ++i) {
        if (!IsHex(digits[i]))
            return false;
        char c = digits[i];
        code = code * 16 + uint64_t(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    int64_t signedCode = int64_t(int32_t(uint32_t(code)));
    if (signedCode < 0 || signedCode > 0x10FFFF || (signedCode >= 0xD800 && signedCode <= 0xDFFF))
        Throw(ErrorKind::ArgumentOutOfRange,
              "A valid UTF32 value is between 0x000000 and 0x10ffff, inclusive, and should not include surrogate "
              "codepoint values (0x00d800 ~ 0x00dfff).",
              "utf32");
    EncodeUtf8(char32_t(signedCode), out);
    return true;
}

bool CSharpParser::ParseEscapedUnicode(const std::string& s, int& index, std::string& out)
{
    int count = 0;
    while (count < 4 && index + count < int(s.size()) && IsHex(s[size_t(index + count)]))
        ++count;
    return ParseEscapedUnicode(s, index, count, out);
}

bool CSharpParser::ParseString(std::string& out)
{
    const std::string& src = _text.Str();
    const int end = _text._endIndex;
    char quote = Peek();
    int cursor = Pos() + 1;
    out.clear();
    while (true) {
        if (cursor >= end)
            return false;
        int close = _text.IndexOf(quote, cursor);
        if (close < 0)
            return false;
        int backslash = _text.IndexOf('\\', cursor, close - cursor);
        if (backslash < 0) {
            out += src.substr(size_t(cursor), size_t(close - cursor));
            SetPos(close + 1);
            return true;
        }
        out += src.substr(size_t(cursor), size_t(backslash - cursor));
        if (backslash >= end - 2)
            return false;
        char letter = src[size_t(backslash + 1)];
        cursor = backslash + 2;
        switch (letter) {
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'v':
            out += '\v';
            break;
        case 'a':
            out += '\a';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case '0':
            out += '\0';
            break;
        case 'u':
            if (!ParseEscapedUnicode(src, cursor, 4, out))
                return false;
            break;
        case 'U':
            if (!ParseEscapedUnicode(src, cursor, 8, out))
                return false;
            break;
        case 'x':
            if (!ParseEscapedUnicode(src, cursor, out))
                return false;
            break;
        default:
            out += letter;
            break;
        }
    }
}

bool CSharpParser::ParseVerbatimString(std::string& out)
{
    const std::string& src = _text.Str();
    int cursor = Pos() + 2;
    out.clear();
    while (true) {
        if (cursor >= _text._endIndex)
            return false;
        int quote = _text.IndexOf('"', cursor);
        if (quote < 0)
            return false;
        out += src.substr(size_t(cursor), size_t(quote - cursor));
        if (quote + 1 < _text._endIndex && src[size_t(quote + 1)] == '"') {
            out += '"';
            cursor = quote + 2;
            continue;
        }
        SetPos(quote + 1);
        return true;
    }
}

bool CSharpParser::ParseNumber(Value& out)
{
    int start = Pos();
    int i = start;
    bool real = false;
    const int end = _text._endIndex;
    while (i < end) {
        char c = _text.At(i);
        if (IsDigit(c)) {
            ++i;
        } else if (c == '.') {
            real = true;
            ++i;
        } else if (c == 'e' || c == 'E') {
            real = true;
            ++i;
            if (i < end && _text.At(i) == '-')
                ++i;
        } else {
            break;
        }
    }
    std::string text = _text.Str().substr(size_t(start), size_t(i - start));
    auto lower = [&](int k) { return k < end ? char(_text.At(k) | 0x20) : '\0'; };
    enum class Suffix { None, Float, Decimal, Long, ULong, UInt } suffix = Suffix::None;
    int suffixLength = 0;
    char s0 = lower(i), s1 = lower(i + 1);
    if (s0 == 'f') {
        suffix = Suffix::Float, suffixLength = 1;
    } else if (s0 == 'm') {
        suffix = Suffix::Decimal, suffixLength = 1;
    } else if (!real && s0 == 'l') {
        suffix = s1 == 'u' ? Suffix::ULong : Suffix::Long, suffixLength = s1 == 'u' ? 2 : 1;
    } else if (!real && s0 == 'u') {
        suffix = s1 == 'l' ? Suffix::ULong : Suffix::UInt, suffixLength = s1 == 'l' ? 2 : 1;
    }
    bool simple = !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
    switch (suffix) {
    case Suffix::Float:
    case Suffix::None:
        if (suffix == Suffix::Float || real) {
            if (text.find_first_of("0123456789") == std::string::npos || text.back() == 'e' || text.back() == 'E' ||
                text.back() == '-' || std::count(text.begin(), text.end(), '.') > 1)
                return false;
            auto d = InvariantNumber::ParseDouble(text);
            if (!d)
                return false;
            out = suffix == Suffix::Float ? Value(float(*d)) : Value(*d);
            break;
        }
        {
            auto n = simple ? InvariantNumber::ParseInteger(text) : std::nullopt;
            if (!n || *n > INT32_MAX)
                return false;
            out = Value(int32_t(*n));
        }
        break;
    case Suffix::Decimal: {
        auto d = real || simple ? DecimalMath::ParseLiteral(text) : std::nullopt;
        if (!d)
            return false;
        out = Value(*d);
        break;
    }
    default: {
        auto n = simple ? InvariantNumber::ParseInteger(text) : std::nullopt;
        if (!n)
            return false;
        if (suffix == Suffix::Long) {
            if (*n > INT64_MAX)
                return false;
            out = Value(int64_t(*n));
        } else if (suffix == Suffix::UInt) {
            if (*n > UINT32_MAX)
                return false;
            out = Value(uint32_t(*n));
        } else {
            if (*n > __int128(UINT64_MAX))
                return false;
            out = Value(uint64_t(*n));
        }
    }
    }
    SetPos(i + suffixLength);
    return true;
}

CSharpParser::Operator CSharpParser::ParseOperator(bool hasLeftOperand)
{
    SkipWhitespaceAndComments();
    if (AtEnd())
        return Op::Nothing;
    char c = Peek(), n = Peek(1), n2 = Peek(2);
    auto take = [&](int length, Op op) {
        SetPos(Pos() + length);
        return op;
    };
    switch (c) {
    case '(':
        return take(1, Op::BeginParen);
    case ')':
        return take(1, Op::EndParen);
    case '{':
        return take(1, Op::BeginCurlyBrace);
    case '}':
        return take(1, Op::EndCurlyBrace);
    case '[':
        return take(1, Op::BeginSquareBracket);
    case ']':
        return take(1, Op::EndSquareBracket);
    case ';':
        return take(1, Op::Semicolon);
    case ',':
        return take(1, Op::Comma);
    case '.':
        return take(1, Op::Dot);
    default:
        break;
    }
    if (hasLeftOperand) {
        switch (c) {
        case '!':
            return n == '=' ? take(2, Op::NotEquals) : Op::Nothing;
        case '%':
            return n == '=' ? take(2, Op::ModuloAssign) : take(1, Op::Modulo);
        case '&':
            return n == '&' ? take(2, Op::LogicalAnd) : n == '=' ? take(2, Op::AndAssign) : take(1, Op::BitwiseAnd);
        case '*':
            return n == '=' ? take(2, Op::TimesAssign) : take(1, Op::Multiply);
        case '+':
            return n == '+' ? take(2, Op::PostIncrement) : n == '=' ? take(2, Op::PlusAssign) : take(1, Op::Add);
        case '-':
            return n == '-' ? take(2, Op::PostDecrement) : n == '=' ? take(2, Op::MinusAssign) : take(1, Op::Subtract);
        case '/':
            return n == '=' ? take(2, Op::DivideAssign) : take(1, Op::Divide);
        case ':':
            return take(1, Op::TernaryColon);
        case '<':
            if (n == '=')
                return take(2, Op::LessThanOrEqualTo);
            if (n == '<')
                return n2 == '=' ? take(3, Op::LeftShiftAssign) : take(2, Op::LeftShift);
            return take(1, Op::LessThan);
        case '=':
            return n == '=' ? take(2, Op::Equals) : take(1, Op::Assign);
        case '>':
            if (n == '=')
                return take(2, Op::GreaterThanOrEqualTo);
            if (n == '>')
                return n2 == '=' ? take(3, Op::RightShiftAssign) : take(2, Op::RightShift);
            return take(1, Op::GreaterThan);
        case '?':
            return n == '?' ? take(2, Op::Coalesce) : take(1, Op::TernaryQuestion);
        case '^':
            return n == '=' ? take(2, Op::XorAssign) : take(1, Op::Xor);
        case '|':
            return n == '=' ? take(2, Op::OrAssign) : n == '|' ? take(2, Op::LogicalOr) : take(1, Op::BitwiseOr);
        case 'i':
            return ParseToken("is") ? Op::Is : Op::Nothing;
        case 'a':
            return ParseToken("as") ? Op::As : Op::Nothing;
        default:
            return Op::Nothing;
        }
    }
    switch (c) {
    case '!':
        return take(1, Op::Not);
    case '~':
        return take(1, Op::BitwiseNot);
    case '+':
        return n == '+' ? take(2, Op::PreIncrement) : take(1, Op::Positive);
    case '-':
        return n == '-' ? take(2, Op::PreDecrement) : take(1, Op::Negative);
    default:
        break;
    }
    if (!IsLetter(c))
        return Op::Nothing;
    for (const Keyword& k : kKeywords)
        if (k.text[0] == c && k.text[1] == n && ParseToken(k.text))
            return k.op;
    return Op::Nothing;
}

Element CSharpParser::ParseSyntacticElement(const Element& previousElement, bool afterTypeTest)
{
    // The type of "x is T" and "x as T" ends an operand: an operator may follow it.
    Op op = ParseOperator(previousElement.IsOperand() || (afterTypeTest && previousElement._elementType == Kind::Type));
    if (op != Op::Nothing)
        return Element::FromOperator(op);
    if (Node* literal = ParseLiteral())
        return Element::FromNode(literal);
    StringSlice name = ParseIdentifier();
    if (name.Length() == 0)
        return Element();
    if (_variablesInScope.count(name))
        return Element::FromReference(LocalVariableReference::FromName(name.ToStringDirect()));
    if (previousElement._operator == Op::Dot)
        return Element::FromIdentifier(name.ToStringDirect());
    Type type = ParseType(name);
    if (!type)
        return Element::FromIdentifier(name.ToStringDirect());
    if (previousElement.IsStatementOrNothing())
        if (Node* definition = ParseLocalVariableDefinition(type))
            return Element::FromNode(definition);
    return Element::FromType(type);
}

// --- the loop ---

Element CSharpParser::ParseNode(Element hiddenFirstElement)
{
    if (_depth >= kMaxNesting)
        ParseError("the text nests brackets or declarations too deeply\u3010" +
                   std::string(_text.Str().substr(size_t(Pos()))) + "\u3011");
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(_depth);
    bool outermost = _depth == 1;

    ElementList list;
    list.reserve(4);
    if (hiddenFirstElement)
        list.push_back(std::move(hiddenFirstElement));
    int depth = 0;
    bool group = false;
    bool failed = false;
    Progress progress;
    while (true) {
        SkipWhitespaceAndComments();
        if (AtEnd())
            break;
        int start = Pos();
        bool afterTypeTest = list.size() >= 2 &&
                             (list[list.size() - 2]._operator == Op::Is || list[list.size() - 2]._operator == Op::As);
        Element e =
            group ? ParseNode(Element()) : ParseSyntacticElement(list.empty() ? Element() : list.back(), afterTypeTest);
        group = false;
        if (e._elementType == Kind::Operator) {
            Op o = e._operator;
            if (o == Op::BeginParen || o == Op::BeginCurlyBrace || o == Op::BeginSquareBracket) {
                ++depth;
                group = true;
            } else if (o == Op::EndParen || o == Op::EndParenNonOperand || o == Op::EndCurlyBrace ||
                       o == Op::EndSquareBracket) {
                --depth;
            }
        }
        if (!e || depth < 0) {
            SetPos(start);
            // A closer that no bracket of this text opened is an error, not the end of the program.
            if (depth >= 0 || outermost)
                failed = true;
            break;
        }
        list.push_back(std::move(e));
        ReduceElements(list, progress);
    }
    list.push_back(Element::FromOperator(Op::EndOfProgram));
    ReduceElements(list, progress);
    if (!list.empty() && list.back()._operator == Op::EndOfProgram)
        list.pop_back();
    // The rest of the source, only for a message: copying it for every group would take time and
    // memory that grow with the square of the source.
    auto rest = [this] { return std::string(_text.Str().substr(size_t(std::min(Pos(), int(_text.Str().size()))))); };
    if (failed)
        ParseError(ListText(list, -1) + "\u3010" + rest() + "\u3011");
    if (list.size() == 1) {
        if (list[0]._elementType == Kind::Type && !AtEnd())
            return list[0];
        if (Node* node = list[0].ToNode()) {
            if (AtEnd() && !node->IsStatement())
                node = Owner().New<ReturnNode>(node);
            return Element::FromNode(node);
        }
    }
    if (!list.empty()) {
        if (std::all_of(list.begin(), list.end(), IsNodeStatement)) {
            std::vector<Node*> nodes;
            for (auto& e : list)
                nodes.push_back(e._node);
            return Element::FromNode(Owner().New<SequenceNode>(nodes));
        }
        int i = 0;
        while (i < int(list.size()) && IsNodeStatement(list[size_t(i)]))
            ++i;
        while (i < int(list.size()) && !IsNodeStatement(list[size_t(i)])) {
            bool identifier = list[size_t(i)]._elementType == Kind::Identifier;
            ++i;
            if (identifier)
                break;
        }
        --i;
        while (i >= 0 && list[size_t(i)]._elementType == Kind::Node)
            --i;
        int marked = i >= 0 && i < int(list.size()) ? i : list.size() > 1 ? 1 : 0;
        ParseError(ListText(list, marked) + rest());
    }
    return Element::FromNode(Owner().New<EmptyNode>());
}

void CSharpParser::ReduceElements(ElementList& list, Progress& progress)
{
    // A handler looks at most this far past its operator (brackets that collapse included), so an
    // element added at the end, or a change, can alter only the decisions of handlers this close.
    constexpr size_t kReach = 16;
    const size_t added = list.empty() ? 0 : list.size() - 1;
    progress.clean = std::min(progress.clean, added > kReach ? added - kReach : 0);
    bool changed = true;
    while (changed) {
        changed = false;
        View view(list);
        progress.settled = std::min(progress.settled, list.size());
        view._selfIndex = int(std::max(progress.settled, progress.clean));
        for (; view._selfIndex < int(list.size()); ++view._selfIndex) {
            const Element& e = list[size_t(view._selfIndex)];
            if (e._elementType != Kind::Operator)
                continue;
            auto it = _createOperatorNodeFunctions->find(int32_t(e._operator));
            if (it == _createOperatorNodeFunctions->end())
                continue;
            size_t count = list.size();
            Node* node = it->second(view);
            if (node) {
                CheckNodeDepth(node);
                if (list.empty()) {
                    list.push_back(Element::FromNode(node));
                    view._selfIndex = 0;
                } else {
                    view._selfIndex = std::clamp(view._selfIndex, 0, int(list.size()) - 1);
                    list[size_t(view._selfIndex)] = Element::FromNode(node);
                }
                view.Changed(view._selfIndex);
                changed = true;
            } else if (list.size() != count) {
                changed = true;
            }
        }
        // Handlers before the first change (less their reach) saw nothing new: they would decline again.
        size_t lowest = size_t(view._lowestChange);
        progress.clean = lowest >= list.size() ? list.size() : (lowest > kReach ? lowest - kReach : 0);
    }
    // Handlers write only nodes before their own operator, so a leading run stays operator-free.
    while (progress.settled < list.size() && list[progress.settled]._elementType != Kind::Operator)
        ++progress.settled;
    // What is left unreduced nests: past a bound the program is too deep, and is refused now.
    if (list.size() - progress.settled > kMaxPendingElements)
        TooDeep();
}

Node* CSharpParser::Parse(const std::string& sourceCode)
{
    InterpreterTypes::Get();
    OverloadsType("AddNode");
    _text = StringSlice(sourceCode);
    _variablesInScope.clear();
    _depth = 0;
    if (!_staticInitialized.load(std::memory_order_acquire))
        StaticInitialize();
    return ParseNode(Element()).ToNode();
}

// --- the compiler entry ---

CSharpCompiler::CompiledTree CSharpCompiler::CompileToNode(const StringSlice& text)
{
    // A source that wants more memory than there is ends in a script error; its nodes go.
    try {
        CompiledTree tree;
        tree.owner = std::make_shared<NodeOwner>();
        NodeOwner::Scope scope(tree.owner.get());
        CSharpParser parser;
        Node* node = parser.Parse(text.ToStringDirect());
        if (!node)
            return tree;
        CheckDepth(node);
        tree.root = node->FinalizeRoot();
        return tree;
    } catch (const std::bad_alloc&) {
        ThrowOutOfMemory();
    } catch (const std::length_error&) {
        ThrowOutOfMemory();
    }
}

ScriptFunction CSharpCompiler::Compile(const StringSlice& text)
{
    CompiledTree tree = CompileToNode(text);
    return tree.root ? tree.root->ToAction() : ScriptFunction();
}

Value CSharpCompiler::NoOp()
{
    return Value();
}

} // namespace zb::interpreter
