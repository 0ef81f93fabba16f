#pragma once
/// The parser of the script language, a statement and expression subset of C#. It reads the
/// source into a flat list of syntactic elements, one element at a time, and after every element
/// it runs reduction passes in which one handler per operator (ReductionRules.cpp) rewrites the
/// list until a syntax tree remains. Brackets are read by nested calls of the loop, so every group
/// reaches the handlers already reduced to one element. Nothing here catches an error; parse
/// errors are general errors whose messages begin "Parse error: ".
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "interpreter/LocalVariableNodes.h"
#include "interpreter/StringSlice.h"

namespace zb::interpreter {

class CSharpParser {
public:
    enum class Operator : int32_t {
        Nothing,
        EndOfProgram,
        BeginParen,
        EndParen,
        EndParenNonOperand,
        BeginCurlyBrace,
        EndCurlyBrace,
        BeginSquareBracket,
        EndSquareBracket,
        Semicolon,
        Comma,
        Assign,
        LeftShiftAssign,
        RightShiftAssign,
        PlusAssign,
        MinusAssign,
        TimesAssign,
        DivideAssign,
        ModuloAssign,
        OrAssign,
        AndAssign,
        XorAssign,
        TernaryQuestion,
        TernaryColon,
        Coalesce,
        LogicalOr,
        LogicalAnd,
        BitwiseOr,
        Xor,
        BitwiseAnd,
        Is,
        As,
        Equals,
        NotEquals,
        LessThan,
        LessThanOrEqualTo,
        GreaterThan,
        GreaterThanOrEqualTo,
        LeftShift,
        RightShift,
        Add,
        Subtract,
        Multiply,
        Divide,
        Modulo,
        Negative,
        Positive,
        BitwiseNot,
        Not,
        PreIncrement,
        PreDecrement,
        PostIncrement,
        PostDecrement,
        If,
        Else,
        Do,
        While,
        For,
        Foreach,
        Continue,
        Break,
        Return,
        Yield,
        New,
        Default,
        Sizeof,
        Nameof,
        Typeof,
        Switch,
        Try,
        Catch,
        Finally,
        Throw,
        Checked,
        Unchecked,
        Const,
        Case,
        Dot,
        Cast
    };
    static const char* OperatorName(Operator op);

    struct SyntacticElement {
        enum class ElementType { Nothing, Node, Type, Operator, VariableReference, Identifier };

        SyntacticElement() = default;
        static SyntacticElement FromNode(Node* node);
        static SyntacticElement FromIdentifier(std::string identifier);
        static SyntacticElement FromReference(LocalVariableReference reference);
        static SyntacticElement FromType(Type type);
        static SyntacticElement FromOperator(Operator op);

        /// Conversions out of an element.
        Node* ToNode() const;
        LocalVariableReference ToReference() const;
        Type ToType() const;
        explicit operator bool() const { return _elementType != ElementType::Nothing; }

        bool IsOperand() const;
        bool IsOperandIncludingType() const;
        bool IsOperandOrStatement() const;
        bool IsStatementOrNothing() const;
        std::string ToString() const;

        ElementType _elementType = ElementType::Nothing;
        Node* _node = nullptr;
        Type _type = nullptr;
        Operator _operator = Operator::Nothing;
        LocalVariableReference _variableReference;
        std::string _identifier;
    };
    using ElementList = std::vector<SyntacticElement>;

    class SyntacticElementView {
    public:
        explicit SyntacticElementView(ElementList& list) : _list(&list) {}

        SyntacticElement& _self() { return (*_list)[size_t(_selfIndex)]; }
        bool InRange(int offset) const;
        bool ElementExists(int offset) const;
        SyntacticElement::ElementType GetElementType(int offset) const;
        SyntacticElement GetElement(int offset) const;
        Operator GetOperator(int offset) const;
        std::string GetIdentifier(int offset) const;
        SyntacticElement CollapseAndGetElement(int offset);
        Node* GetNodeOperand(int offset);
        LocalVariableReference GetVarOperand(int offset);
        Type GetTypeOperand(int offset);
        bool OperatorPassesPriorityCheck(int nextOperatorIndex, int currentOperatorIndex) const;
        void ReplaceSpecificElementNow(int offset, SyntacticElement newElement);
        void InsertElementNow(int offset, SyntacticElement newElement);
        void Replace(int firstOffset, int lastOffset);
        void Replace(int throughOffset);
        void Remove(int offset);
        void CollapseParentheses(SyntacticElement& element, int index, bool allowType);
        std::string ToString() const;

        /// Notes that the element at `index` (or the list from there on) changed.
        void Changed(int index);

        ElementList* _list;
        int _selfIndex = 0;
        /// The lowest index that a handler changed since the view was made.
        int _lowestChange = INT32_MAX;
    };
    using Handler = Node* (*)(SyntacticElementView& view);

    CSharpParser();
    /// The tree of the source, or null; nodes are made in the current owner (NodeOwner::Scope).
    Node* Parse(const std::string& sourceCode);

    static int OperatorToPrecedence(Operator op);
    static bool IsAssignment(Operator op);
    static bool OperatorFailsPrecedenceCheck(Operator op, Operator minPrecedence);
    static void StaticInitialize();
    static bool IsIdentifierChar(char c);
    static bool IsIdentifierStartChar(char c);
    static bool IsIdentifierOrLiteralChar(char c);
    static bool IsHex(char c);
    /// The text of a numeric escape; fewer than `length` characters keep the backslash and letter.
    static bool ParseEscapedUnicode(const std::string& s, int& index, int length, std::string& out);
    static bool ParseEscapedUnicode(const std::string& s, int& index, std::string& out);

    // The character level (the lexer).
    void SkipWhitespaceAndComments();
    bool ParseToken(std::string_view parseText);
    bool AdvancePast(std::string_view parseText);
    bool AdvanceTo(std::string_view parseText);
    StringSlice ParseIdentifier();
    StringSlice ParseMultiDotIdentifier(StringSlice firstPart);
    Type ParseType(StringSlice firstPart);
    /// The names that reading a dotted name looks up as types, the longest first.
    static std::vector<std::string> TypeLookupNames(std::string_view dotted);
    Node* ParseLocalVariableDefinition(Type type);
    Node* ParseLiteral();
    bool ParseString(std::string& out);
    bool ParseVerbatimString(std::string& out);
    bool ParseNumber(Value& out);
    Operator ParseOperator(bool hasLeftOperand);
    SyntacticElement ParseSyntacticElement(const SyntacticElement& previousElement, bool afterTypeTest = false);

    // The reduction engine.
    SyntacticElement ParseNode(SyntacticElement hiddenFirstElement);
    /// How far the handlers of one list have come. `settled` counts the leading elements that are
    /// no operators; the handlers before `clean` declined and nothing near them changed since. A
    /// pass starts at the later of the two, so a list reduces in time linear in its length.
    struct Progress {
        size_t settled = 0;
        size_t clean = 0;
    };
    /// Runs passes of the handlers until none changes the list; refuses a list that nests too
    /// deeply.
    void ReduceElements(ElementList& list, Progress& progress);
    void ReduceElements(ElementList& list)
    {
        Progress progress;
        ReduceElements(list, progress);
    }

    StringSlice _text;
    std::unordered_map<StringSlice, int, StringSliceHash> _variablesInScope;

    static std::atomic<bool> _staticInitialized;
    static std::unordered_map<int32_t, Handler>* _createOperatorNodeFunctions;
    struct StaticLock {
        static std::mutex& Obj();
    };
    /// Fills the handler table (ReductionRules.cpp).
    static void CreateOperatorNodeFunctions();

private:
    int Pos() const { return _text._startIndex; }
    void SetPos(int pos) { _text._startIndex = pos; }
    bool AtEnd() const { return _text._startIndex >= _text._endIndex; }
    char Peek(int ahead = 0) const;
    [[noreturn]] void ParseError(const std::string& message) const;

    int _depth = 0;
};

/// The compiler entry: source text to a runnable function or a finalized tree.
namespace CSharpCompiler {
/// A function that runs the compiled script on each call; errors of parsing and finalization
/// reach the caller.
ScriptFunction Compile(const StringSlice& text);
/// The finalized tree in a new owner, or a null root for nothing to run.
struct CompiledTree {
    std::shared_ptr<NodeOwner> owner;
    Node* root = nullptr;
};
CompiledTree CompileToNode(const StringSlice& text);
Value NoOp();
} // namespace CSharpCompiler

} // namespace zb::interpreter
