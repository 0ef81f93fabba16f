#include "interpreter/ControlFlowNodes.h"

#include <algorithm>

#include "framework/reflection/InvariantNumber.h"
#include "framework/reflection/ValueConversion.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/LogicNodes.h"
#include "interpreter/ScriptError.h"
#include "interpreter/SharedNodeFunctions.h"

namespace zb::interpreter {

using SharedNodeFunctions::CombineTypes;
using SharedNodeFunctions::Indent;

bool AsBool(const Value& value)
{
    return value.Is<bool>() && value.As<bool>();
}

bool SafeToFold(const Node* node)
{
    return node->IsConstant() && !node->CanThrow(InterpreterTypes::Get().exception, false);
}

namespace {

Node* BoolCondition(Node* condition)
{
    if (!condition)
        return condition;
    return NodeOwner::Current()->New<CastNode>(condition, InterpreterTypes::Get().boolType);
}

/// Two values are the very same object: both null, or one shared object. Numbers and texts are
/// never the same object twice.
bool SameObject(const Value& a, const Value& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    if (a.Kind() == ValueKind::Object && b.Kind() == ValueKind::Object)
        return a.Object() == b.Object();
    return false;
}

} // namespace

// --- constants ---

ConstantNode::ConstantNode(Value value) : _value(std::move(value))
{
    Type t = ReflectionUtil::RuntimeType(_value);
    if (t && InterpreterTypes::Get().node->IsAssignableFrom(t))
        Throw(ErrorKind::InvalidOperation, "Passing " + t->name +
                                               " in as a program value is disallowed in order to avoid internal logic "
                                               "errors. This type shouldn't be exposed to the executing code.");
    _valueType = t ? t : InterpreterTypes::Get().object;
    SetStatement(false);
}

std::string ConstantNode::ToString() const
{
    return SharedNodeFunctions::ToSourceString(_value);
}

Value ConstantNode::Evaluate(ExecutionContext&)
{
    return _value;
}

Node* ConstantNode::Finalize()
{
    if (!IsValid())
        return FinalizeSelf();
    SetFlag(Pure::Finalized, true);
    return this;
}

EmptyNode::EmptyNode()
{
    _valueType = InterpreterTypes::Get().voidType;
    SetExpression(false);
}

Node* EmptyNode::Finalize()
{
    SetFlag(Pure::Finalized, true);
    return this;
}

BreakNode::BreakNode()
{
    _valueType = InterpreterTypes::Get().voidType;
    SetFlag(Pure::Break, false);
    SetExpression(false);
    SetRunNext(false);
}

ContinueNode::ContinueNode()
{
    _valueType = InterpreterTypes::Get().voidType;
    SetFlag(Pure::Continue, false);
    SetExpression(false);
    SetRunNext(false);
}

ReturnNothingNode::ReturnNothingNode()
{
    _valueType = InterpreterTypes::Get().voidType;
    SetFlag(Pure::Return, false);
    SetExpression(false);
    SetRunNext(false);
}

ReturnConstantNode::ReturnConstantNode(Value value) : ConstantNode(std::move(value))
{
    SetFlag(Pure::Return, false);
    SetExpression(false);
    SetRunNext(false);
}

std::string ReturnConstantNode::ToString() const
{
    return "return " + SharedNodeFunctions::ToSourceString(_value) + ";\n";
}

YieldBreakNode::YieldBreakNode()
{
    _valueType = InterpreterTypes::Get().voidType;
    SetFlag(Pure::YieldBreak, false);
    SetExpression(false);
    SetRunNext(false);
}

// --- return and yield ---

ReturnNode::ReturnNode(Node* child) : UnaryNode(child)
{
    SetFlag(Pure::Return, false);
    SetExpression(false);
    SetRunNext(false);
    _valueType = child->_valueType;
}

Value ReturnNode::Evaluate(ExecutionContext& context)
{
    Value value = _child->Evaluate(context);
    if (!context.IsUnwinding())
        return context.Return(std::move(value));
    return context._unwinding == UnwindMode::Return ? value : _defaultReturnValue;
}

Node* ReturnNode::Finalize()
{
    FinalizeChildren();
    _valueType = _child->_valueType;
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (SafeToFold(_child))
        return New<ReturnConstantNode>(_child->CompileTimeEvaluate());
    return this;
}

std::string ReturnNode::ToString() const
{
    return "return " + _child->ToString() + ";\n";
}

YieldReturnNode::YieldReturnNode(Node* child) : UnaryNode(child)
{
    SetFlag(Pure::Yield, false);
    SetExpression(false);
    _valueType = child->UnwindReturnValueType();
}

Value YieldReturnNode::Evaluate(ExecutionContext& context)
{
    if (context.PopStep(0) == 1)
        return Value();
    Value value = _child->Evaluate(context);
    if (context.IsUnwinding())
        return HandleUnwind(std::move(value), context, Value(int32_t(0)));
    // The marker goes on only now, so that the value's own nodes never see it.
    context._resumeStack.push_back(Value(int32_t(1)));
    return context.Yield(std::move(value));
}

Node* YieldReturnNode::Finalize()
{
    FinalizeChildren();
    _valueType = _child->UnwindReturnValueType();
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (SafeToFold(_child))
        return New<YieldReturnConstantNode>(_child->CompileTimeEvaluate());
    return this;
}

std::string YieldReturnNode::ToString() const
{
    return "yield return " + _child->ToString() + ";\n";
}

YieldReturnConstantNode::YieldReturnConstantNode(Value value) : ConstantNode(std::move(value))
{
    SetFlag(Pure::Yield, false);
    SetExpression(false);
    _valueType = InterpreterTypes::Get().voidType;
}

Value YieldReturnConstantNode::Evaluate(ExecutionContext& context)
{
    if (context.PopStep(0) == 1)
        return Value();
    context._resumeStack.push_back(Value(int32_t(1)));
    return context.Yield(_value);
}

std::string YieldReturnConstantNode::ToString() const
{
    return "yield return " + SharedNodeFunctions::ToSourceString(_value) + ";\n";
}

// --- sequences ---

SequenceNode::SequenceNode(bool isCommaOperator, const std::vector<Node*>& children)
    : NaryNode(&children), _isCommaOperator(isCommaOperator)
{
    SetExpression(isCommaOperator);
}

void SequenceNode::Append(Node* child)
{
    _pure &= child->_pure;
    _depth = std::max(_depth, child->_depth + 1);
    child->_parent = this;
    _children.push_back(child);
}

Node* CommaNode::Create(const std::vector<Node*>& children)
{
    return NodeOwner::Current()->New<SequenceNode>(true, children);
}

Value SequenceNode::Evaluate(ExecutionContext& context)
{
    int start = context._resumeStack.empty() ? 0 : context.PopStep(0);
    size_t count = _children.size();
    for (size_t i = size_t(std::max(start, 0)); i < count; ++i) {
        if (_isCommaOperator && i + 1 == count) {
            Value last = _children[i]->Evaluate(context);
            return context.IsUnwinding() ? HandleUnwind(std::move(last), context, Value(int32_t(i))) : last;
        }
        Value result = _children[i]->Evaluate(context);
        if (context.IsUnwinding())
            return HandleUnwind(std::move(result), context, Value(int32_t(i)));
    }
    return Value();
}

Node* SequenceNode::Finalize()
{
    FinalizeChildren();
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (!_isCommaOperator && !DoesAnything())
        return New<EmptyNode>();
    std::vector<Node*> list;
    for (size_t i = 0; i < _children.size(); ++i) {
        Node* child = _children[i];
        bool last = i + 1 == _children.size();
        if (!child->DoesAnything() && !(_isCommaOperator && last))
            continue;
        if (auto* inner = dynamic_cast<SequenceNode*>(child); inner && inner->_isCommaOperator == _isCommaOperator) {
            for (Node* c : inner->_children) {
                c->_parent = this;
                list.push_back(c);
            }
            continue;
        }
        list.push_back(child);
    }
    bool cut = false;
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (!list[i]->CanRunNext()) {
            list.resize(i + 1);
            cut = true;
            break;
        }
    if (list.empty())
        return New<EmptyNode>();
    if (list.size() == 1)
        return list[0];
    _children = std::move(list);
    if (cut)
        SetRunNext(false);
    return this;
}

std::string SequenceNode::ToString() const
{
    std::string text;
    for (size_t i = 0; i < _children.size(); ++i) {
        if (i && _isCommaOperator)
            text += ",";
        text += _children[i]->ToString();
    }
    return text;
}

// --- branches ---

IfThenNode::IfThenNode(Node* child1, Node* child2) : BinaryNode(BoolCondition(child1), child2)
{
    SetExpression(false);
    _valueType = CombineTypes(_child1->UnwindReturnValueType(), _child2->UnwindReturnValueType());
}

Value IfThenNode::Evaluate(ExecutionContext& context)
{
    int step = context._resumeStack.empty() ? -1 : context.PopStep(-1);
    if (step <= 0) {
        Value condition = _child1->Evaluate(context);
        if (context.IsUnwinding())
            return HandleUnwind(std::move(condition), context, Value(int32_t(0)));
        if (!AsBool(condition))
            return Value();
    }
    Value result = _child2->Evaluate(context);
    if (!context.IsUnwinding())
        return Value();
    return HandleUnwind(std::move(result), context, Value(int32_t(1)));
}

Node* IfThenNode::Finalize()
{
    FinalizeChildren();
    _valueType = CombineTypes(_child1->UnwindReturnValueType(), _child2->UnwindReturnValueType());
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (_child1->IsConstant() && SafeToFold(_child1))
        return AsBool(_child1->CompileTimeEvaluate()) ? _child2 : New<EmptyNode>();
    if (SafeToFold(_child2) && !_child1->DoesAnything() && _child2->CompileTimeEvaluate().IsNull())
        return New<EmptyNode>();
    return this;
}

std::string IfThenNode::ToString() const
{
    return "if(" + _child1->ToString() + ") {\n" + Indent(_child2) + "\n}\n";
}

IfThenElseNode::IfThenElseNode(Node* child1, Node* child2, Node* child3, bool isQuestionColonOperator)
    : TernaryNode(BoolCondition(child1), child2, child3), _isOperator(isQuestionColonOperator)
{
    SetExpression(isQuestionColonOperator);
    Type a = _isOperator ? _child2->_valueType : _child2->UnwindReturnValueType();
    Type b = _isOperator ? _child3->_valueType : _child3->UnwindReturnValueType();
    _valueType = CombineTypes(_child1->UnwindReturnValueType(), CombineTypes(a, b));
}

Value IfThenElseNode::Evaluate(ExecutionContext& context)
{
    int step = context._resumeStack.empty() ? -1 : context.PopStep(-1);
    if (step <= 0) {
        Value condition = _child1->Evaluate(context);
        if (context.IsUnwinding())
            return HandleUnwind(std::move(condition), context, Value(int32_t(0)));
        step = AsBool(condition) ? 1 : 2;
    }
    Node* part = step == 1 ? _child2 : _child3;
    Value result = part->Evaluate(context);
    if (context.IsUnwinding()) {
        Value unwound = HandleUnwind(result, context, Value(int32_t(step == 1 ? 1 : 2)));
        return _isOperator ? result : unwound;
    }
    return _isOperator ? result : Value();
}

Node* IfThenElseNode::Finalize()
{
    FinalizeChildren();
    Type a = _isOperator ? _child2->_valueType : _child2->UnwindReturnValueType();
    Type b = _isOperator ? _child3->_valueType : _child3->UnwindReturnValueType();
    _valueType = CombineTypes(_child1->UnwindReturnValueType(), CombineTypes(a, b));
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (_child1->IsConstant() && SafeToFold(_child1))
        return AsBool(_child1->CompileTimeEvaluate()) ? _child2 : _child3;
    if (!SafeToFold(_child3))
        return this;
    Value e = _child3->CompileTimeEvaluate();
    if (SafeToFold(_child2) && !_child1->DoesAnything() && SameObject(_child2->CompileTimeEvaluate(), e))
        return _child2;
    if (!_isOperator && e.IsNull())
        return New<IfThenNode>(_child1, _child2);
    return this;
}

std::string IfThenElseNode::ToString() const
{
    if (_isOperator)
        return _child1->ToString() + " ? " + _child2->ToStringAfter(this) + " : " + _child3->ToStringAfter(this);
    return "if(" + _child1->ToString() + ") {\n" + Indent(_child2) + "\n} else {\n" + Indent(_child3) + "\n}\n";
}

// --- loops ---

WhileNode::WhileNode(Node* condition, Node* block) : BinaryNode(BoolCondition(condition), block)
{
    SetFlag(Pure::Break, true);
    SetFlag(Pure::Continue, true);
    SetExpression(false);
    _valueType = InterpreterTypes::Get().voidType;
}

void WhileNode::SetStep(Node* step)
{
    _step = step;
    uint32_t keep = _pure & (Pure::Break | Pure::Continue);
    Adopt(step);
    _pure |= keep;
}

namespace {

/// The loop guard reads the clock after every pass, since a pass may turn slow at any time. A
/// loop's time ends at its own limit or at the enclosing loop's, whichever comes first; the guard
/// sets that deadline for the loops inside and gives the enclosing one back when the loop ends.
class LoopGuard {
public:
    explicit LoopGuard(ExecutionContext& context)
        : _context(context),
          _outer(context._loopDeadline),
          _deadline(std::min(_outer, LoopClockSeconds() + double(context._loopTimeout)))
    {
        context._loopDeadline = _deadline;
    }
    LoopGuard(const LoopGuard&) = delete;
    LoopGuard& operator=(const LoopGuard&) = delete;
    ~LoopGuard() { _context._loopDeadline = _outer; }
    bool Expired() const { return LoopClockSeconds() >= _deadline; }

private:
    ExecutionContext& _context;
    double _outer, _deadline;
};

/// Ends a continue (the loop goes on) and reports whether anything else is travelling; a break is
/// ended before it leaves the loop.
bool LeavesLoop(ExecutionContext& context)
{
    if (!context.IsUnwinding())
        return false;
    if (context._unwinding == UnwindMode::Continue) {
        context._unwinding = UnwindMode::NotUnwinding;
        return false;
    }
    context.StopUnwinding(UnwindMode::Break);
    return true;
}

std::string TimeoutText(float limit)
{
    std::string number = InvariantNumber::RoundTrip(limit);
    return "While loop exceeded timeout of " + number + (limit == 1.0f ? " second.\n" : " seconds.\n");
}

} // namespace

Value WhileNode::Evaluate(ExecutionContext& context)
{
    LoopGuard guard(context);
    int step = context._resumeStack.empty() ? -1 : context.PopStep(-1);
    do {
        if (step <= 0) {
            Value condition = _child1->Evaluate(context);
            if (LeavesLoop(context))
                return HandleUnwind(std::move(condition), context, Value(int32_t(0)));
            if (!AsBool(condition))
                return Value();
        }
        if (step <= 1) {
            Value body = _child2->Evaluate(context);
            if (LeavesLoop(context))
                return HandleUnwind(std::move(body), context, Value(int32_t(1)));
        }
        if (_step) {
            Value next = _step->Evaluate(context);
            if (LeavesLoop(context))
                return HandleUnwind(std::move(next), context, Value(int32_t(2)));
        }
        step = -1;
    } while (!guard.Expired());
    Throw(ErrorKind::Timeout, TimeoutText(context._loopTimeout) + ToString());
}

Node* WhileNode::Finalize()
{
    FinalizeChildren();
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (_child1->IsConstant() && SafeToFold(_child1)) {
        if (!AsBool(_child1->CompileTimeEvaluate()))
            return New<EmptyNode>();
        bool bodyBreaks = !_child2->Has(Pure::Break) || (_step && !_step->Has(Pure::Break));
        SetRunNext(bodyBreaks);
    }
    return this;
}

bool WhileNode::CanThrow(Type type, bool interpretedOnly) const
{
    return Catches(type, ErrorType(ErrorKind::Timeout)) || Node::CanThrow(type, interpretedOnly);
}

std::string WhileNode::ToString() const
{
    std::string body = _child2->ToString() + (_step ? _step->ToString() : std::string());
    return "while(" + _child1->ToString() + ") {\n" + Indent(body) + "}\n";
}

Node* ForNode::Create(Node* a, Node* b, Node* c, Node* block)
{
    NodeOwner& owner = *NodeOwner::Current();
    auto* loop = owner.New<WhileNode>(b, block);
    if (c)
        loop->SetStep(c);
    return owner.New<SequenceNode>(std::vector<Node*>{a, loop});
}

// --- foreach ---

namespace {

/// The position of a loop over a collection that is not a list, kept across a suspension.
class EnumeratorObject final : public Reflected {
public:
    explicit EnumeratorObject(Value collection) : collection(std::move(collection)) {}
    const TypeInfo& GetTypeInfo() const override { return *InterpreterTypes::Get().object; }

    bool HasCurrent() const { return index < Count(); }
    size_t Count() const
    {
        if (auto* s = collection.String())
            return s->size();
        if (auto* m = collection.Map())
            return m->size();
        return 0;
    }
    Value Current() const
    {
        if (auto* s = collection.String())
            return Value(char16_t((unsigned char)(*s)[index]));
        auto* m = collection.Map();
        auto it = m->begin();
        std::advance(it, long(index));
        return Value(ValueList{Value(it->first), it->second});
    }

    Value collection;
    size_t index = 0;
};

constexpr int32_t kEnumeratorStep = 2147483647;

} // namespace

ForEachNode::ForEachNode(Node* in, Node* block)
    : BinaryNode(in ? NodeOwner::Current()->New<CastNode>(in, InterpreterTypes::Get().enumerable) : in, block)
{
    SetFlag(Pure::Break, true);
    SetFlag(Pure::Continue, true);
    SetExpression(false);
    _valueType = InterpreterTypes::Get().voidType;
}

Node* ForEachNode::Create(Node* in, Node* block, const std::string& name, Type variableType)
{
    NodeOwner& owner = *NodeOwner::Current();
    auto* loop = owner.New<ForEachNode>(in, block);
    auto* definition = owner.New<DefineLocalVariableNode>(loop, name, variableType);
    loop->_varRef = LocalVariableReference::FromDeclaration(definition);
    return definition;
}

Value ForEachNode::Evaluate(ExecutionContext& context)
{
    int step = context._resumeStack.empty() ? -2 : context.PopStep(-2);
    Value collection;
    size_t index = 0;
    std::shared_ptr<Reflected> enumerator;
    if (step < 0) {
        collection = _child1->Evaluate(context);
        if (context.IsUnwinding())
            return HandleUnwind(std::move(collection), context, Value(int32_t(-1)));
        if (collection.IsNull())
            Throw(ErrorKind::NullReference, "Object reference not set to an instance of an object.");
    } else {
        collection = context.PopValue();
        if (step == kEnumeratorStep)
            enumerator = collection.Object();
        else
            index = size_t(step);
    }
    if (!enumerator && !collection.List())
        enumerator = std::make_shared<EnumeratorObject>(collection);
    if (enumerator) {
        auto& e = static_cast<EnumeratorObject&>(*enumerator);
        while (e.HasCurrent()) {
            _varRef.Write(e.Current(), context);
            Value body = _child2->Evaluate(context);
            if (LeavesLoop(context))
                return HandleUnwind(std::move(body), context, Value(kEnumeratorStep), Value(enumerator));
            ++e.index;
        }
        return Value();
    }
    const ValueList& list = *collection.List();
    while (index < list.size()) {
        _varRef.Write(list[index], context);
        Value body = _child2->Evaluate(context);
        if (LeavesLoop(context))
            return HandleUnwind(std::move(body), context, Value(int32_t(index)), collection);
        ++index;
    }
    return Value();
}

Node* ForEachNode::Finalize()
{
    FinalizeChildren();
    _varRef.Bind(this);
    return FinalizeSelf();
}

bool ForEachNode::CanThrow(Type type, bool interpretedOnly) const
{
    if (Node::CanThrow(type, interpretedOnly))
        return true;
    if (!_varRef._localVariable || interpretedOnly)
        return false;
    return _varRef.AssignCanThrow(type, interpretedOnly, InterpreterTypes::Get().object);
}

std::string ForEachNode::ToString() const
{
    std::string name = _varRef._localVariable ? _varRef._localVariable->_name : _varRef._name;
    std::string type = _varRef._localVariable ? _varRef._localVariable->_variableType->name : "Object";
    return "foreach(" + type + " " + name + " in " + _child1->ToString() + ") {\n" + Indent(_child2) + "\n}\n";
}

} // namespace zb::interpreter
