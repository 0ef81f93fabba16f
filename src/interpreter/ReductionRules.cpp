// The grammar: one handler per operator. A handler looks at the elements around its operator and
// either declines (returns null) or rewrites the list and returns the node that takes the place
// of the elements it consumed. Equal precedence classes reduce from left to right, except that
// assignments and the conditional operator group to the right, as in C#.
#include "interpreter/CSharpParser.h"
#include "interpreter/ControlFlowNodes.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/LogicNodes.h"
#include "interpreter/OperatorNodes.h"
#include "interpreter/TryNodes.h"

namespace zb::interpreter {

using Op = CSharpParser::Operator;
using View = CSharpParser::SyntacticElementView;
using Element = CSharpParser::SyntacticElement;
using Kind = Element::ElementType;

namespace {

// The owner that creates the nodes of the current parse. It is dereferenced without a check, so
// one must be current before a handler runs.
NodeOwner& O()
{
    return *NodeOwner::Current();
}

// Asks whether the operator at 0 may reduce now, given the element at `offset`. In a + b * c the +
// finds * at offset 2 and has to wait, otherwise it would take b away from the product.
bool Passes(View& v, int offset)
{
    return v.OperatorPassesPriorityCheck(offset, 0);
}

// Precedence class of the operator at `offset`; a larger number binds more tightly.
int ClassAt(View& v, int offset)
{
    return CSharpParser::OperatorToPrecedence(v.GetOperator(offset));
}

/// Whether the element before a construct ends what came before it, so that the construct
/// begins a statement: only then may it take the ";" after it as its own.
bool StartsStatement(View& v, int offset)
{
    // No element here means the construct stands at the start of the list.
    Element e = v.GetElement(offset);
    if (!e)
        return true;
    if (e._elementType == Kind::Node)
        return e._node->IsStatement();
    // After these a new statement can begin. The ")" of an if or while condition counts only once
    // MarkCondition has changed it, which lets the body of if (c) i++; take its own ";".
    switch (e._operator) {
    case Op::Semicolon:
    case Op::EndParenNonOperand:
    case Op::BeginCurlyBrace:
    case Op::Else:
        return true;
    default:
        return false;
    }
}

/// The check of a right-grouping operator: what follows must bind more loosely.
bool PassesRight(View& v, int offset)
{
    // In a = b = c the first = finds a second one of equal class at offset 2. Equal is not
    // greater, so the first declines and b = c reduces before it. With nothing at `offset` the
    // decision has to wait.
    return v.ElementExists(offset) && ClassAt(v, 0) > ClassAt(v, offset);
}

// --- brackets and casts ---

Node* BeginParen(View& v)
{
    // After these keywords the parenthesis belongs to the construct, whose own handler expects to
    // find it in place.
    switch (v.GetOperator(-1)) {
    case Op::If:
    case Op::While:
    case Op::For:
    case Op::Foreach:
    case Op::Switch:
    case Op::Catch:
    case Op::Typeof:
    case Op::Sizeof:
    case Op::Nameof:
    case Op::Default:
        return nullptr;
    default:
        break;
    }
    // Collapses the brackets to what they hold. If that is a type, a Cast operator is inserted
    // after it: (int)x becomes the type int, Cast, x, which the Cast handler then reads at -1 and
    // 1. The list is already changed by then, so null is returned.
    Element e = v.CollapseAndGetElement(0);
    if (e._elementType == Kind::Type)
        v.InsertElementNow(1, Element::FromOperator(Op::Cast));
    return nullptr;
}

// Reduces a block once its content is a single node, and returns that node without a wrapper. An
// empty {} has no node at 1 and is declined here; While deals with that case itself.
Node* BeginCurlyBrace(View& v)
{
    Node* content = v.GetNodeOperand(1);
    if (!content || v.GetOperator(2) != Op::EndCurlyBrace)
        return nullptr;
    v.Replace(2);
    return content;
}

// Takes the type before and the node after the inserted Cast operator. What follows is not
// checked, so in (int)a + b the cast applies to a alone.
Node* Cast(View& v)
{
    Type type = v.GetTypeOperand(-1);
    if (!type)
        return nullptr;
    Node* operand = v.GetNodeOperand(1);
    if (!operand)
        return nullptr;
    v.Replace(-1, 1);
    return O().New<CastNode>(operand, type);
}

// --- prefix operators ---

template <class N>
Node* Prefix(View& v)
{
    // The operand is at 1, so the element that might claim it first is at 2.
    Node* operand = v.GetNodeOperand(1);
    if (!operand || !Passes(v, 2))
        return nullptr;
    v.Replace(1);
    return O().New<N>(operand);
}

// --- increments ---

template <Node* (*Create)(const LocalVariableReference&, bool), int VarAt, int CheckAt>
Node* Step(View& v)
{
    // VarAt is 1 for ++i and -1 for i++, and CheckAt is the place just after the whole construct,
    // 2 or 1.
    LocalVariableReference variable = v.GetVarOperand(VarAt);
    if (!variable.IsValid() || !Passes(v, CheckAt))
        return nullptr;
    // In i++; the step takes the ";" and yields no value. In x = i++; the element before the
    // variable is =, so the step stays an expression and leaves the ";" alone.
    bool statement = v.GetOperator(CheckAt) == Op::Semicolon && StartsStatement(v, VarAt < 0 ? -2 : -1);
    // The range covers the variable, the operator and, for a statement, the ";". For i++; that is
    // -1 to 1, and for ++i; it is 0 to 2.
    int first = VarAt < 0 ? -1 : 0;
    int last = (VarAt < 0 ? 0 : 1) + (statement ? 1 : 0);
    v.Replace(first, last);
    return Create(variable, !statement);
}

// --- assignments ---

template <class Combine>
Node* Assignment(View& v)
{
    // Only a variable can stand on the left; any other target makes the handler decline.
    LocalVariableReference variable = v.GetVarOperand(-1);
    if (!variable.IsValid())
        return nullptr;
    Node* value = v.GetNodeOperand(1);
    if (!value || !PassesRight(v, 2))
        return nullptr;
    // An assignment that is itself a value (of another assignment, a return) stays an expression.
    bool statement = v.GetOperator(2) == Op::Semicolon && StartsStatement(v, -2);
    // A compound assignment is spelled out: x += 2 becomes a write to x of AddNode(read x, 2).
    // Plain = passes void and stores the value as it is.
    if constexpr (!std::is_same_v<Combine, void>)
        value = O().New<Combine>(O().New<ReadLocalVariableNode>(variable), value);
    v.Replace(-1, statement ? 2 : 1);
    return O().New<WriteLocalVariableNode>(value, variable, !statement);
}

// --- binary operators ---

/// Takes the nodes on both sides of the operator at 0 into it, when there are two and what follows
/// lets the right one go; otherwise leaves the view as it was and gives false.
bool TakeBothSides(View& v, Node*& left, Node*& right, bool leftMustBeValid)
{
    // Both nodes are fetched before Replace, since afterwards their elements are no longer in the
    // list.
    left = v.GetNodeOperand(-1);
    if (!left || (leftMustBeValid && !left->IsValid()))
        return false;
    right = v.GetNodeOperand(1);
    if (!right || !Passes(v, 2))
        return false;
    v.Replace(-1, 1);
    return true;
}

// Shared by the binary operators that need only a node class. They insist on a valid left node,
// while Comma and Coalesce do not.
template <class N>
Node* Binary(View& v)
{
    Node *left, *right;
    if (!TakeBothSides(v, left, right, true))
        return nullptr;
    return O().New<N>(left, right);
}

// Works like Binary, but the right side has to be a type: x is T and x as T build a node from the
// left node and that type.
template <class N>
Node* TypeTest(View& v)
{
    Node* left = v.GetNodeOperand(-1);
    if (!left || !left->IsValid())
        return nullptr;
    Type type = v.GetTypeOperand(1);
    if (!type || !Passes(v, 2))
        return nullptr;
    v.Replace(-1, 1);
    return O().New<N>(left, type);
}

Node* Comma(View& v)
{
    Node *left, *right;
    if (!TakeBothSides(v, left, right, false))
        return nullptr;
    // The true marks a comma sequence. Semicolon checks this mark and does not append later
    // statements to such a node.
    return O().New<SequenceNode>(true, std::vector<Node*>{left, right});
}

// For a node that declares, reads or writes a local, the variable's type is used instead of the
// node's own value type. Coalesce declares its hidden local with the result.
Type ReferenceType(Node* node)
{
    if (auto* d = dynamic_cast<DefineLocalVariableNode*>(node))
        return LocalVariableReference::FromDeclaration(d).VariableType();
    if (auto* r = dynamic_cast<ReadLocalVariableNode*>(node))
        return r->_varRef.VariableType();
    if (auto* w = dynamic_cast<WriteLocalVariableNode*>(node))
        return w->_varRef.VariableType();
    return node->_valueType;
}

/// a ?? b. Every node stands in one place only: a constant or local left side is written twice, any
/// other left side is evaluated once into a hidden local that the test and the result read apart.
Node* Coalesce(View& v)
{
    Node *left, *right;
    if (!TakeBothSides(v, left, right, false))
        return nullptr;
    NodeOwner& o = O();
    // ReturnConstantNode also passes the cast to ConstantNode, so it is excluded by name and takes
    // the general route below.
    if (auto* constant = dynamic_cast<ConstantNode*>(left); constant && !dynamic_cast<ReturnConstantNode*>(left)) {
        // The original node goes into the test against null, and a new constant with the same
        // value becomes the result.
        Node* test = o.New<NotEqualToNode>(left, o.New<ConstantNode>(Value()));
        return o.New<IfThenElseNode>(test, o.New<ConstantNode>(constant->_value), right, true);
    }
    // A local is read twice: reading has no effect, and the choice keeps the local's type.
    if (auto* read = dynamic_cast<ReadLocalVariableNode*>(left)) {
        Node* test = o.New<NotEqualToNode>(left, o.New<ConstantNode>(Value()));
        return o.New<IfThenElseNode>(test, o.New<ReadLocalVariableNode>(read->_varRef), right, true);
    }
    auto hidden = LocalVariableReference::FromName("__tlv");
    Type type = ReferenceType(left);
    // The write comes first in the sequence, so f() runs once and both later reads see its result.
    Node* write = o.New<WriteLocalVariableNode>(left, hidden, false);
    Node* test = o.New<NotEqualToNode>(o.New<ReadLocalVariableNode>(hidden), o.New<ConstantNode>(Value()));
    Node* choice = o.New<IfThenElseNode>(test, o.New<ReadLocalVariableNode>(hidden), right, true);
    Node* body = o.New<SequenceNode>(true, std::vector<Node*>{write, choice});
    // The hidden declaration is a value, so that an operator may follow it: (s ?? "d") + "e".
    Node* definition = o.New<DefineLocalVariableNode>(body, "__tlv", type);
    definition->SetExpression(true);
    return definition;
}

// Expects the whole form a ? b : c with its parts at -1 to 3. A colon at 4 does not hold the
// reduction back: in a ? b ? c : d : e it belongs to the outer conditional, and the inner one has
// to reduce first.
Node* TernaryQuestion(View& v)
{
    Node* condition = v.GetNodeOperand(-1);
    if (!condition)
        return nullptr;
    Node* then = v.GetNodeOperand(1);
    if (!then || v.GetOperator(2) != Op::TernaryColon)
        return nullptr;
    // The element at 4 must be there, because the last operand may still belong to it: in a ? b :
    // c + d the sum comes first.
    Node* otherwise = v.GetNodeOperand(3);
    if (!otherwise || !v.ElementExists(4))
        return nullptr;
    // Groups to the right: a following ?: or operator that binds more tightly reduces first.
    if (v.GetOperator(4) != Op::TernaryColon && ClassAt(v, 4) >= ClassAt(v, 0))
        return nullptr;
    v.Replace(-1, 3);
    return O().New<IfThenElseNode>(condition, then, otherwise, true);
}

Node* Typeof(View& v)
{
    Type type = v.GetTypeOperand(1);
    if (!type)
        return nullptr;
    // The type is already known while parsing, so keyword and operand become one constant.
    v.Replace(1);
    return O().New<ConstantNode>(MakeTypeValue(type));
}

Node* Nameof(View& v)
{
    LocalVariableReference variable = v.GetVarOperand(1);
    if (!variable.IsValid())
        return nullptr;
    // A reference carries either a name or the declared local, so the name is taken from whichever
    // is present.
    std::string name = !variable._name.empty() ? variable._name : variable._localVariable->_name;
    v.Replace(1);
    return O().New<ConstantNode>(Value(name));
}

// --- statements ---

Node* Semicolon(View& v)
{
    // A bare variable followed by ";" at the very start of the list, as in x;, does nothing and
    // becomes an empty statement.
    Element before = v.GetElement(-1);
    if (before._elementType == Kind::VariableReference && v._selfIndex == 1) {
        v.Replace(-1, 0);
        return O().New<EmptyNode>();
    }
    Node* left = v.GetNodeOperand(-1);
    // A ";" with no node before it is an empty statement and replaces only itself.
    if (!left)
        return O().New<EmptyNode>();
    // An expression before the ";" is left alone, since another handler, such as Return or
    // Assignment, may still need this ";" to complete its own form.
    if (!left->IsStatement())
        return nullptr;
    Node* right = v.GetNodeOperand(1);
    if (right && right->IsStatement()) {
        v.Replace(-1, 1);
        // Statements join one flat sequence, so that a long program builds in linear time.
        if (auto* seq = dynamic_cast<SequenceNode*>(left); seq && !seq->_isCommaOperator && !seq->IsFinalized()) {
            // The existing sequence is extended in place and returned again. Comma sequences are
            // kept apart because they are values, and a finalized sequence is no longer changed.
            seq->Append(right);
            return seq;
        }
        return O().New<SequenceNode>(std::vector<Node*>{left, right});
    }
    // The last ";" has nothing to join, so it is removed and the statement before it stays as the
    // program.
    if (v.GetOperator(1) == Op::EndOfProgram) {
        v.Remove(0);
        return nullptr;
    }
    return nullptr;
}

/// The ")" that closes the condition of if and while does not count as an operand.
void MarkCondition(View& v)
{
    // In if ( c ) the bracket is at 3 only after the condition has shrunk to one element. The
    // change takes effect at once and remains even if the handler then declines, so a later
    // attempt finds the bracket already marked.
    if (v.GetOperator(3) == Op::EndParen)
        v.ReplaceSpecificElementNow(3, Element::FromOperator(Op::EndParenNonOperand));
}

Node* If(View& v)
{
    if (v.GetOperator(1) != Op::BeginParen)
        return nullptr;
    MarkCondition(v);
    if (v.GetOperator(3) != Op::EndParenNonOperand)
        return nullptr;
    Node* condition = v.GetNodeOperand(2);
    if (!condition)
        return nullptr;
    Node* then = v.GetNodeOperand(4);
    // Something must follow the body, because only then is it known whether an else belongs to
    // this if.
    if (!then || !v.ElementExists(5))
        return nullptr;
    if (v.GetOperator(5) == Op::Else) {
        // With an else in sight the handler waits for the second branch. Reducing now would leave
        // the else without its if.
        Node* otherwise = v.GetNodeOperand(6);
        if (!otherwise)
            return nullptr;
        v.Replace(6);
        return O().New<IfThenElseNode>(condition, then, otherwise, false);
    }
    v.Replace(4);
    return O().New<IfThenNode>(condition, then);
}

Node* While(View& v)
{
    if (v.GetOperator(1) != Op::BeginParen)
        return nullptr;
    Node* condition = v.GetNodeOperand(2);
    MarkCondition(v);
    if (!condition || v.GetOperator(3) != Op::EndParenNonOperand)
        return nullptr;
    // `through` is the last element to consume: 4 for a single body, 6 for { body } and 5 for an
    // empty {}, which gets an EmptyNode as its body.
    Node* body = nullptr;
    int through = 0;
    if (v.GetOperator(4) != Op::BeginCurlyBrace) {
        body = v.GetNodeOperand(4);
        through = 4;
    } else if (v.GetOperator(6) == Op::EndCurlyBrace) {
        body = v.GetNodeOperand(5);
        through = 6;
    } else if (v.GetOperator(5) == Op::EndCurlyBrace) {
        body = O().New<EmptyNode>();
        through = 5;
    } else {
        return nullptr;
    }
    if (!body)
        return nullptr;
    v.Replace(through);
    return O().New<WhileNode>(condition, body);
}

Node* Return(View& v)
{
    // In yield return the keyword belongs to the Yield handler, which looks for it at 1.
    if (v.GetOperator(-1) == Op::Yield)
        return nullptr;
    if (v.GetOperator(1) == Op::Semicolon) {
        v.Replace(1);
        return O().New<ReturnNothingNode>();
    }
    // The ";" must follow the value directly. In return a + b; the element at 2 is first the +, so
    // the handler declines until the sum is one node.
    Node* value = v.GetNodeOperand(1);
    if (!value || v.GetOperator(2) != Op::Semicolon)
        return nullptr;
    v.Replace(2);
    return O().New<ReturnNode>(value);
}

Node* Yield(View& v)
{
    // yield break; and yield return x; are each consumed whole, including the ";", as elements 0
    // to 2 and 0 to 3.
    if (v.GetOperator(1) == Op::Break && v.GetOperator(2) == Op::Semicolon) {
        v.Replace(2);
        return O().New<YieldBreakNode>();
    }
    if (v.GetOperator(1) != Op::Return)
        return nullptr;
    Node* value = v.GetNodeOperand(2);
    if (!value || v.GetOperator(3) != Op::Semicolon)
        return nullptr;
    v.Replace(3);
    return O().New<YieldReturnNode>(value);
}

Node* Break(View& v)
{
    // Leaves the break of yield break to Yield. Otherwise only the keyword is replaced, and its
    // ";" stays for the Semicolon handler.
    if (v.GetOperator(-1) == Op::Yield)
        return nullptr;
    return O().New<BreakNode>();
}

Node* Continue(View&)
{
    return O().New<ContinueNode>();
}

Node* Throw(View& v)
{
    if (v.GetOperator(-1) == Op::Throw)
        return nullptr;
    // throw; without a value rethrows; the form with a value needs its ";" at 2, as in Return.
    if (v.GetOperator(1) == Op::Semicolon) {
        v.Replace(1);
        return O().New<RethrowNode>();
    }
    if (v.GetOperator(2) != Op::Semicolon)
        return nullptr;
    Node* value = v.GetNodeOperand(1);
    if (!value)
        return nullptr;
    v.Replace(2);
    return O().New<ThrowNode>(value);
}

// Removes the keyword and builds no node, so the rest parses as if it had not been written: const
// int n = 3 is read as int n = 3.
Node* Dropped(View& v)
{
    v.Remove(0);
    return nullptr;
}

Node* Dot(View&)
{
    return nullptr;
}

} // namespace

// Fills a new table from operator to handler and only then replaces the old one, so calling it
// again is possible. The class owns the table through a raw pointer, and pointers into the old
// table are invalid afterwards.
void CSharpParser::CreateOperatorNodeFunctions()
{
    auto* table = new std::unordered_map<int32_t, Handler>();
    // A second entry for the same operator would silently replace the first.
    auto add = [&](Op op, Handler h) { (*table)[int32_t(op)] = h; };
    add(Op::BeginParen, BeginParen);
    add(Op::BeginCurlyBrace, BeginCurlyBrace);
    add(Op::Continue, Continue);
    add(Op::Break, Break);
    add(Op::Negative, Prefix<NegateNode>);
    add(Op::Positive, Prefix<PositiveNode>);
    add(Op::Not, Prefix<LogicalNotNode>);
    add(Op::BitwiseNot, Prefix<BitwiseNotNode>);
    // The numbers are the offsets of the variable and of the element to check, so prefix and
    // postfix forms share one template.
    add(Op::PreIncrement, Step<PreIncrementNode::Create, 1, 2>);
    add(Op::PreDecrement, Step<PreDecrementNode::Create, 1, 2>);
    add(Op::PostIncrement, Step<PostIncrementNode::Create, -1, 1>);
    add(Op::PostDecrement, Step<PostDecrementNode::Create, -1, 1>);
    add(Op::Semicolon, Semicolon);
    add(Op::Comma, Comma);
    add(Op::Dot, Dot);
    add(Op::Assign, Assignment<void>);
    add(Op::LeftShiftAssign, Assignment<LeftShiftNode>);
    add(Op::RightShiftAssign, Assignment<RightShiftNode>);
    add(Op::PlusAssign, Assignment<AddNode>);
    add(Op::MinusAssign, Assignment<SubtractNode>);
    add(Op::TimesAssign, Assignment<MultiplyNode>);
    add(Op::DivideAssign, Assignment<DivideNode>);
    add(Op::ModuloAssign, Assignment<ModuloNode>);
    add(Op::OrAssign, Assignment<BitwiseOrNode>);
    add(Op::AndAssign, Assignment<BitwiseAndNode>);
    add(Op::XorAssign, Assignment<BitwiseXorNode>);
    add(Op::Coalesce, Coalesce);
    add(Op::LogicalOr, Binary<LogicalOrNode>);
    add(Op::LogicalAnd, Binary<LogicalAndNode>);
    add(Op::BitwiseOr, Binary<BitwiseOrNode>);
    add(Op::Xor, Binary<BitwiseXorNode>);
    add(Op::BitwiseAnd, Binary<BitwiseAndNode>);
    add(Op::Is, TypeTest<IsTypeNode>);
    add(Op::As, TypeTest<LenientCastNode>);
    add(Op::Equals, Binary<EqualToNode>);
    add(Op::NotEquals, Binary<NotEqualToNode>);
    add(Op::LessThan, Binary<LessThanNode>);
    add(Op::LessThanOrEqualTo, Binary<LessThanOrEqualToNode>);
    add(Op::GreaterThan, Binary<GreaterThanNode>);
    add(Op::GreaterThanOrEqualTo, Binary<GreaterThanOrEqualToNode>);
    add(Op::LeftShift, Binary<LeftShiftNode>);
    add(Op::RightShift, Binary<RightShiftNode>);
    add(Op::Add, Binary<AddNode>);
    add(Op::Subtract, Binary<SubtractNode>);
    add(Op::Multiply, Binary<MultiplyNode>);
    add(Op::Divide, Binary<DivideNode>);
    add(Op::Modulo, Binary<ModuloNode>);
    add(Op::If, If);
    add(Op::While, While);
    add(Op::Return, Return);
    add(Op::Yield, Yield);
    add(Op::TernaryQuestion, TernaryQuestion);
    add(Op::Nameof, Nameof);
    add(Op::Typeof, Typeof);
    add(Op::Throw, Throw);
    add(Op::Checked, Dropped);
    add(Op::Unchecked, Dropped);
    add(Op::Const, Dropped);
    add(Op::Cast, Cast);
    // On the first call this may be null, which delete accepts.
    delete _createOperatorNodeFunctions;
    _createOperatorNodeFunctions = table;
}

} // namespace zb::interpreter
