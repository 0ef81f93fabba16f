#include "interpreter/TryNodes.h"

#include "interpreter/InterpreterTypes.h"
#include "interpreter/LogicNodes.h"
#include "interpreter/ScriptError.h"
#include "interpreter/SharedNodeFunctions.h"

namespace zb::interpreter {

using SharedNodeFunctions::Indent;

namespace {

Type ExceptionBase()
{
    return InterpreterTypes::Get().exception;
}

Value ExceptionValue(const std::shared_ptr<ScriptException>& e)
{
    return e ? Value(std::shared_ptr<Reflected>(e)) : Value();
}

std::shared_ptr<ScriptException> ExceptionOf(const Value& v)
{
    if (v.Kind() != ValueKind::Object)
        return nullptr;
    return std::dynamic_pointer_cast<ScriptException>(v.Object());
}

[[noreturn]] void Raise(const Value& v)
{
    auto e = ExceptionOf(v);
    if (!e)
        Throw(ErrorKind::NullReference, "Object reference not set to an instance of an object.");
    throw ScriptError(e);
}

bool Related(Type a, Type b)
{
    return a && b && (a->IsAssignableFrom(b) || b->IsAssignableFrom(a));
}

Node* CatchDefinition(Node* catchBlock, const std::string& name, Type type)
{
    if (!catchBlock)
        return catchBlock;
    return NodeOwner::Current()->New<DefineLocalVariableNode>(catchBlock, name, type);
}

/// What a caught error leaves behind: no travelling mode, and no resume data above `mark`.
void Recover(ExecutionContext& context, size_t mark)
{
    context._unwinding = UnwindMode::NotUnwinding;
    if (context._resumeStack.size() > mark)
        context._resumeStack.resize(mark);
}

/// The finally part, run with any travelling return, break or continue set aside.
struct FinallyState {
    Value result;
    UnwindMode saved = UnwindMode::NotUnwinding;
    Value kept; ///< the exception to raise afterwards, or null
};

Value RunFinally(const Node& self, Node* part, ExecutionContext& context, FinallyState& state, int step)
{
    Value value = part->Evaluate(context);
    if (context._unwinding == UnwindMode::Yield) {
        self.HandleUnwind(Value(), context, Value(int32_t(step)), state.result, Value(int32_t(state.saved)),
                          state.kept);
        return self._defaultReturnValue;
    }
    if (context.IsUnwinding()) // the finally part leaves by itself: that wins
        return self.HandleUnwind(std::move(value), context);
    if (!state.kept.IsNull())
        Raise(state.kept);
    context._unwinding = state.saved;
    if (state.saved == UnwindMode::Return)
        return state.result;
    return state.saved == UnwindMode::NotUnwinding ? state.result : self._defaultReturnValue;
}

void PopFinallyState(ExecutionContext& context, FinallyState& state)
{
    state.result = context.PopValue();
    state.saved = UnwindMode(context.PopStep(0));
    state.kept = context.PopValue();
}

/// After the guarded part: a yield leaves at once; another mode is set aside for the finally part.
bool SetAside(ExecutionContext& context, FinallyState& state, Value result)
{
    if (!context.IsUnwinding()) {
        state.result = Value();
        return false;
    }
    state.saved = context._unwinding;
    state.result = state.saved == UnwindMode::Return ? std::move(result) : Value();
    context._unwinding = UnwindMode::NotUnwinding;
    return false;
}

std::string CatchHead(Type exceptionType, const Node* catchPart, const DefineLocalVariableNode* definition)
{
    bool isDefinition = definition && catchPart == definition;
    std::string text = "} catch ";
    if (isDefinition || exceptionType != ExceptionBase())
        text += exceptionType->name + " ";
    if (isDefinition)
        return text + definition->_name + "{\n" + Indent(definition->_child);
    return text + "{\n" + Indent(catchPart);
}

} // namespace

// --- throw ---

ThrowNode::ThrowNode(Node* exceptionChild)
    : UnaryNode(exceptionChild ? NodeOwner::Current()->New<CastNode>(exceptionChild, ExceptionBase()) : exceptionChild)
{
    SetExpression(false);
    SetRunNext(false);
    _valueType = InterpreterTypes::Get().voidType;
}

Value ThrowNode::Evaluate(ExecutionContext& context)
{
    Value v = _child->Evaluate(context);
    if (context.IsUnwinding())
        return context._unwinding == UnwindMode::Return ? v : _defaultReturnValue;
    Raise(v);
}

Node* ThrowNode::Finalize()
{
    FinalizeChildren();
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (SafeToFold(_child))
        return New<ThrowConstantNode>(_child->CompileTimeEvaluate());
    return this;
}

bool ThrowNode::CanThrow(Type type, bool interpretedOnly) const
{
    return _child->CanThrow(type, interpretedOnly) || Related(type, _child->_valueType);
}

std::string ThrowNode::ToString() const
{
    return "throw " + _child->ToString() + ";\n";
}

ThrowConstantNode::ThrowConstantNode(Value e) : ConstantNode(std::move(e))
{
    if (_value.IsNull())
        Throw(ErrorKind::ArgumentNull, "Throwing null is not allowed.", "e");
    SetExpression(false);
    SetRunNext(false);
    _valueType = InterpreterTypes::Get().voidType;
}

Value ThrowConstantNode::Evaluate(ExecutionContext&)
{
    Raise(_value);
}

bool ThrowConstantNode::CanThrow(Type type, bool) const
{
    auto e = ExceptionOf(_value);
    return Catches(type, e ? &e->GetTypeInfo() : ErrorType(ErrorKind::NullReference));
}

std::string ThrowConstantNode::ToString() const
{
    return "throw " + SharedNodeFunctions::ToSourceString(_value) + ";\n";
}

RethrowNode::RethrowNode() : ReadLocalVariableNode(LocalVariableReference())
{
    SetExpression(false);
    SetRunNext(false);
    _valueType = InterpreterTypes::Get().voidType;
}

Value RethrowNode::Evaluate(ExecutionContext& context)
{
    Raise(_varRef.Read(context));
}

Node* RethrowNode::Finalize()
{
    for (Node* n = _parent; n; n = n->_parent) {
        if (auto* c = dynamic_cast<TryCatchNode*>(n)) {
            if (c->_exceptionVariableDefinitionNode)
                _varRef._localVariable = c->_exceptionVariableDefinitionNode;
            break;
        }
        if (auto* c = dynamic_cast<TryCatchFinallyNode*>(n)) {
            if (c->_exceptionVariableDefinitionNode)
                _varRef._localVariable = c->_exceptionVariableDefinitionNode;
            break;
        }
    }
    if (!_varRef.IsValid())
        Throw(ErrorKind::Exception, "\"throw;\" statement must be inside of a \"catch\" block.");
    Node* r = ReadLocalVariableNode::Finalize();
    if (r != this)
        return r;
    if (_varRef.VariableType() != ExceptionBase())
        Throw(ErrorKind::Exception, "RethrowNode node must be bound to an exception variable. Code:\n" + ToString() +
                                        "\nWas:\n" + _varRef.ToString());
    return this;
}

bool RethrowNode::CanThrow(Type type, bool) const
{
    return Related(type, _varRef.VariableType());
}

// --- try/catch ---

TryCatchNode::TryCatchNode(Node* child, Node* catchBlockChild, Type exceptionType, const std::string& exceptionName)
    : BinaryNode(child, CatchDefinition(catchBlockChild, exceptionName, exceptionType)),
      _exceptionType(exceptionType ? exceptionType : ExceptionBase()),
      _exceptionVariableDefinitionNode(static_cast<DefineLocalVariableNode*>(_child2))
{
    SetExpression(false);
    _valueType = _child1->UnwindReturnValueType();
}

TryCatchNode::TryCatchNode(Node* child, Node* catchPart, Type exceptionType, DefineLocalVariableNode* definition)
    : BinaryNode(child, catchPart),
      _exceptionType(exceptionType ? exceptionType : ExceptionBase()),
      _exceptionVariableDefinitionNode(definition)
{
    SetExpression(false);
    _valueType = _child1->UnwindReturnValueType();
}

Value TryCatchNode::Evaluate(ExecutionContext& context)
{
    int step = context._resumeStack.empty() ? -1 : context.PopStep(-1);
    std::shared_ptr<ScriptException> caught;
    if (step <= 0) {
        size_t mark = context._resumeStack.size();
        try {
            Value result = _child1->Evaluate(context);
            if (!context.IsUnwinding())
                return Value();
            return HandleUnwind(std::move(result), context, Value(int32_t(0)));
        } catch (...) {
            caught = ScriptException::From(std::current_exception());
            if (!Catches(_exceptionType, &caught->GetTypeInfo()))
                throw;
            Recover(context, mark);
            if (_child2 == _exceptionVariableDefinitionNode)
                context._pendingLocalValues.push_back(ExceptionValue(caught));
        }
    } else {
        caught = ExceptionOf(context.PopValue());
    }
    Value result = _child2->Evaluate(context);
    if (!context.IsUnwinding())
        return Value();
    return HandleUnwind(std::move(result), context, Value(int32_t(1)), ExceptionValue(caught));
}

Node* TryCatchNode::Finalize()
{
    FinalizeChildren();
    _valueType = _child1->UnwindReturnValueType();
    if (_child1->CanThrow(_exceptionType, false))
        _valueType = SharedNodeFunctions::CombineTypes(_valueType, _child2->UnwindReturnValueType());
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (!_child1->CanThrow(_exceptionType, false))
        return _child1;
    return this;
}

bool TryCatchNode::CanThrow(Type type, bool interpretedOnly) const
{
    // What the handler does not take passes through; what it takes may come out of the catch part.
    if (_child1->CanThrow(type, interpretedOnly) && !Catches(_exceptionType, type))
        return true;
    return _child1->CanThrow(_exceptionType, interpretedOnly) && _child2->CanThrow(type, interpretedOnly);
}

std::string TryCatchNode::ToString() const
{
    return "try {\n" + Indent(_child1) + CatchHead(_exceptionType, _child2, _exceptionVariableDefinitionNode) + "}\n";
}

// --- try/finally ---

TryFinallyNode::TryFinallyNode(Node* child, Node* finallyBlockChild) : BinaryNode(child, finallyBlockChild)
{
    SetExpression(false);
    _valueType = _child1->UnwindReturnValueType();
}

Value TryFinallyNode::Evaluate(ExecutionContext& context)
{
    int step = context._resumeStack.empty() ? -1 : context.PopStep(-1);
    FinallyState state;
    if (step <= 0) {
        size_t mark = context._resumeStack.size();
        try {
            Value result = _child1->Evaluate(context);
            if (context._unwinding == UnwindMode::Yield)
                return HandleUnwind(std::move(result), context, Value(int32_t(0)));
            SetAside(context, state, std::move(result));
        } catch (...) {
            state.kept = ExceptionValue(ScriptException::From(std::current_exception()));
            state.result = Value();
            Recover(context, mark);
        }
    } else {
        PopFinallyState(context, state);
    }
    return RunFinally(*this, _child2, context, state, 1);
}

Node* TryFinallyNode::Finalize()
{
    FinalizeChildren();
    _valueType = _child1->UnwindReturnValueType();
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (!_child2->DoesAnything())
        return _child1;
    return this;
}

std::string TryFinallyNode::ToString() const
{
    return "try {\n" + Indent(_child1) + "} finally {\n" + Indent(_child2) + "}\n";
}

// --- try/catch/finally ---

TryCatchFinallyNode::TryCatchFinallyNode(Node* child, Node* catchBlockChild, Node* finallyBlockChild,
                                         Type exceptionType, const std::string& exceptionName)
    : TernaryNode(child, CatchDefinition(catchBlockChild, exceptionName, exceptionType), finallyBlockChild),
      _exceptionType(exceptionType ? exceptionType : ExceptionBase()),
      _exceptionVariableDefinitionNode(static_cast<DefineLocalVariableNode*>(_child2))
{
    SetExpression(false);
    _valueType = _child1->UnwindReturnValueType();
}

Value TryCatchFinallyNode::Evaluate(ExecutionContext& context)
{
    int step = context._resumeStack.empty() ? -1 : context.PopStep(-1);
    FinallyState state;
    if (step >= 2) {
        PopFinallyState(context, state);
        return RunFinally(*this, _child3, context, state, 2);
    }
    size_t mark = context._resumeStack.size();
    try {
        std::shared_ptr<ScriptException> caught;
        bool runCatch = false;
        if (step == 1) {
            caught = ExceptionOf(context.PopValue());
            runCatch = true;
        } else {
            try {
                Value result = _child1->Evaluate(context);
                if (context._unwinding == UnwindMode::Yield)
                    return HandleUnwind(std::move(result), context, Value(int32_t(0)));
                SetAside(context, state, std::move(result));
            } catch (...) {
                caught = ScriptException::From(std::current_exception());
                if (!Catches(_exceptionType, &caught->GetTypeInfo()))
                    throw;
                Recover(context, mark);
                if (_child2 == _exceptionVariableDefinitionNode)
                    context._pendingLocalValues.push_back(ExceptionValue(caught));
                runCatch = true;
            }
        }
        if (runCatch) {
            mark = context._resumeStack.size();
            Value result = _child2->Evaluate(context);
            if (context._unwinding == UnwindMode::Yield)
                return HandleUnwind(std::move(result), context, Value(int32_t(1)), ExceptionValue(caught));
            SetAside(context, state, std::move(result));
        }
    } catch (...) {
        state.kept = ExceptionValue(ScriptException::From(std::current_exception()));
        state.result = Value();
        Recover(context, mark);
    }
    return RunFinally(*this, _child3, context, state, 2);
}

Node* TryCatchFinallyNode::Finalize()
{
    FinalizeChildren();
    _valueType = _child1->UnwindReturnValueType();
    if (_child1->CanThrow(_exceptionType, false))
        _valueType = SharedNodeFunctions::CombineTypes(_valueType, _child2->UnwindReturnValueType());
    Node* r = FinalizeSelf();
    if (r != this)
        return r;
    if (_child1->CanThrow(_exceptionType, false)) {
        if (_child3->DoesAnything())
            return this;
        auto* definition = _child2 == _exceptionVariableDefinitionNode ? _exceptionVariableDefinitionNode : nullptr;
        return New<TryCatchNode>(_child1, _child2, _exceptionType, definition);
    }
    return New<TryFinallyNode>(_child1, _child3);
}

bool TryCatchFinallyNode::CanThrow(Type type, bool interpretedOnly) const
{
    if (_child1->CanThrow(type, interpretedOnly) && !Catches(_exceptionType, type))
        return true;
    if (_child1->CanThrow(_exceptionType, interpretedOnly) && _child2->CanThrow(type, interpretedOnly))
        return true;
    return _child3->CanThrow(type, interpretedOnly);
}

std::string TryCatchFinallyNode::ToString() const
{
    return "try {\n" + Indent(_child1) + CatchHead(_exceptionType, _child2, _exceptionVariableDefinitionNode) +
           "} finally {\n" + Indent(_child3) + "}\n";
}

} // namespace zb::interpreter
