// Nodes that no source text reaches, built by hand: try, foreach, the for builder, function nodes.
#include <memory>

#include <gtest/gtest.h>

#include "ScriptTable.h"
#include "framework/FrameworkFixture.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/LogicNodes.h"
#include "interpreter/OperatorNodes.h"
#include "interpreter/ScriptError.h"
#include "interpreter/TryNodes.h"

namespace zb::interpreter {
namespace {

/// A tree under construction: its owner is current while the test builds.
struct Tree {
    std::shared_ptr<NodeOwner> owner = std::make_shared<NodeOwner>();
    // Declared after owner because members are initialized in order and this one needs
    // owner.get(). Destruction runs in reverse, so the scope ends before this struct lets go of
    // the owner.
    NodeOwner::Scope scope{owner.get()};
    const InterpreterTypes& t = InterpreterTypes::Get();

    template <class T, class... A>
    T* N(A&&... args)
    {
        return owner->New<T>(std::forward<A>(args)...);
    }
    Node* C(Value v) { return N<ConstantNode>(std::move(v)); }
    LocalVariableReference Var(const char* name) { return LocalVariableReference::FromName(name); }
    Node* Read(const char* name) { return N<ReadLocalVariableNode>(Var(name)); }
    Node* Set(const char* name, Node* value) { return N<WriteLocalVariableNode>(value, Var(name), false); }
    Node* Seq(std::vector<Node*> nodes) { return N<SequenceNode>(nodes); }
    Node* Declare(const char* name, Type type, Node* scopeNode)
    {
        return N<DefineLocalVariableNode>(scopeNode, name, type);
    }
    // Builds the exception without raising it; ThrowConstantNode raises it once the tree runs.
    Value Error(ErrorKind kind, const char* message)
    {
        return Value(std::shared_ptr<Reflected>(ScriptException::Make(kind, message)));
    }
    /// Finalizes and runs; an error becomes its type's short name and message.
    std::string Run(Node* root)
    {
        // Finalization is inside the try as well, so an error it raises becomes text just like one
        // from the run.
        try {
            // FinalizeRoot may return a different node, as when a whole handler folds into a
            // constant, so the returned pointer is the one to run.
            Node* finalized = root->FinalizeRoot();
            return test::PrintedValue(RunTree(finalized, owner));
        } catch (const ScriptError& e) {
            return e.Exception()->GetTypeInfo().name + ": " + e.what();
        }
    }
};

TEST(Trees, TryCatchTakesWhatItsTypeAcceptsAndPassesTheRest)
{
    {
        Tree x;
        // int r = 0; try { throw InvalidCast; } catch (InvalidCastException e) { r = 5; } return r;
        Node* handler = x.N<TryCatchNode>(x.N<ThrowConstantNode>(x.Error(ErrorKind::InvalidCast, "bad")),
                                          x.Set("r", x.C(5)), ErrorType(ErrorKind::InvalidCast), "e");
        EXPECT_EQ(x.Run(x.Declare("r", x.t.intType, x.Seq({handler, x.N<ReturnNode>(x.Read("r"))}))), "5");
    }
    {
        Tree x;
        Node* handler = x.N<TryCatchNode>(x.N<ThrowConstantNode>(x.Error(ErrorKind::Timeout, "late")), x.C(1),
                                          ErrorType(ErrorKind::InvalidCast), "e");
        EXPECT_EQ(x.Run(handler), "TimeoutException: late");
    }
    {
        Tree x;
        // The caught error is the catch variable's start value; throw; raises it again.
        Node* inner = x.N<TryCatchNode>(x.N<ThrowConstantNode>(x.Error(ErrorKind::Argument, "first")),
                                        x.N<RethrowNode>(), ErrorType(ErrorKind::Exception), "e");
        // A null catch type sets no limit here: the outer handler takes the ArgumentException that
        // the inner one rethrows.
        Node* outer = x.N<TryCatchNode>(inner, x.N<ReturnNode>(x.Read("f")), nullptr, "f");
        std::string text = x.Run(outer);
        // Run prints short type names for errors that escape, so the System. prefix shows that the
        // outer handler caught this one and returned it as a value.
        EXPECT_EQ(text, "System.ArgumentException: first");
    }
}

TEST(Trees, HandlersThatCannotTriggerFoldAwayButCastsAndHostCallsCanThrow)
{
    Tree x;
    // A constant cannot throw, so finalization removes the handler and leaves a bare constant.
    Node* quiet = x.N<TryCatchNode>(x.C(1), x.C(2), nullptr, "e");
    EXPECT_EQ(quiet->FinalizeRoot()->ClassName(), std::string("ConstantNode"));

    Tree y;
    // A cast of text to int may fail: its handler stays and catches the failure.
    Node* cast = y.N<CastNode>(y.Read("s"), y.t.intType);
    Node* body =
        y.N<TryCatchNode>(y.N<ReturnNode>(cast), y.N<ReturnNode>(y.C(-1)), ErrorType(ErrorKind::InvalidCast), "e");
    // The variable holds the text x, which is no number, so the cast throws InvalidCast and the
    // handler returns -1.
    Node* root = y.Declare("s", y.t.stringType, y.Seq({y.Set("s", y.C("x")), body}));
    EXPECT_EQ(y.Run(root), "-1");

    Tree w;
    // int i = 300; byte b; try { b = i; } catch (InvalidCastException e) { return -1; } return b;
    // Only the assignment's conversion can fail, and its handler stays too.
    Node* write =
        w.N<TryCatchNode>(w.Set("b", w.Read("i")), w.N<ReturnNode>(w.C(-1)), ErrorType(ErrorKind::InvalidCast), "e");
    // 300 does not fit a byte, whose largest value is 255, so the write throws before b can be
    // returned.
    Node* bytes = w.Declare("b", w.t.byteType, w.Seq({write, w.N<ReturnNode>(w.Read("b"))}));
    EXPECT_EQ(w.Run(w.Declare("i", w.t.intType, w.Seq({w.Set("i", w.C(300)), bytes}))), "-1");

    Tree z;
    // The divisor d is never assigned and reads as 0, so the division throws and the handler,
    // which names no type, returns 0.
    Node* divide = z.N<DivideNode>(z.C(1), z.Read("d"));
    Node* guarded = z.N<TryCatchNode>(z.N<ReturnNode>(divide), z.N<ReturnNode>(z.C(0)), nullptr, "e");
    EXPECT_EQ(z.Run(z.Declare("d", z.t.intType, guarded)), "0");
}

TEST(Trees, FinallyRunsWholeBehindATravellingReturnOrBreak)
{
    // One counter serves all three trees, so the expected totals run on: 2, then 4, then 5.
    auto counter = std::make_shared<int>(0);
    auto delegate = std::make_shared<DelegateValue>();
    delegate->call = [counter](std::vector<Value>&) {
        ++*counter;
        return Value();
    };
    Value count(delegate);
    {
        Tree x;
        // Two calls are needed to tell a whole finally from one cut short: if the pending return
        // stopped the sequence after its first node, the counter would read 1.
        Node* finallyPart = x.Seq({x.N<ZeroArgFunctionNode>(count, "Count", Pure::Full),
                                   x.N<ZeroArgFunctionNode>(count, "Count", Pure::Full)});
        Node* root = x.N<TryFinallyNode>(x.N<ReturnNode>(x.C(7)), finallyPart);
        EXPECT_EQ(x.Run(root), "7");
        EXPECT_EQ(*counter, 2);
    }
    {
        Tree x;
        // while (true) { try { break; } finally { Count(); Count(); } } return 3;
        Node* finallyPart = x.Seq({x.N<ZeroArgFunctionNode>(count, "Count", Pure::Full),
                                   x.N<ZeroArgFunctionNode>(count, "Count", Pure::Full)});
        Node* loop = x.N<WhileNode>(x.C(true), x.N<TryFinallyNode>(x.N<BreakNode>(), finallyPart));
        // The loop condition is constantly true, so reaching 3 proves that the break outlived the
        // finally and ended the loop.
        EXPECT_EQ(x.Run(x.Seq({loop, x.N<ReturnNode>(x.C(3))})), "3");
        EXPECT_EQ(*counter, 4);
    }
    {
        Tree x;
        Node* finallyPart = x.N<ZeroArgFunctionNode>(count, "Count", Pure::Full);
        // The catch type does not match Timeout, so the finally runs once and the error then
        // continues outward.
        Node* root = x.N<TryCatchFinallyNode>(x.N<ThrowConstantNode>(x.Error(ErrorKind::Timeout, "t")), x.C(1),
                                              finallyPart, ErrorType(ErrorKind::InvalidCast), "e");
        EXPECT_EQ(x.Run(root), "TimeoutException: t");
        EXPECT_EQ(*counter, 5);
    }
}

// The pass with i == 2 is skipped, and the sum is 0 + 1 + 3 + 4 = 8. If continue passed over i++
// as well, i would stay at 2 and the loop would never end.
TEST(Trees, ContinueInABuiltForRunsTheStep)
{
    Tree x;
    // int i; int s; for (i = 0; i < 5; i++) { if (i == 2) continue; s += i; } return s;
    Node* body = x.Seq({x.N<IfThenNode>(x.N<EqualToNode>(x.Read("i"), x.C(2)), x.N<ContinueNode>()),
                        x.Set("s", x.N<AddNode>(x.Read("s"), x.Read("i")))});
    Node* loop = ForNode::Create(x.Set("i", x.C(0)), x.N<LessThanNode>(x.Read("i"), x.C(5)),
                                 PostIncrementNode::Create(x.Var("i"), false), body);
    Node* root = x.Declare("i", x.t.intType, x.Declare("s", x.t.intType, x.Seq({loop, x.N<ReturnNode>(x.Read("s"))})));
    EXPECT_EQ(x.Run(root), "8");
}

TEST(Trees, ForeachWalksListsAndTexts)
{
    {
        Tree x;
        Node* body = x.Set("s", x.N<AddNode>(x.Read("s"), x.Read("v")));
        Node* loop = ForEachNode::Create(x.C(Value(ValueList{Value(1), Value(2), Value(3)})), body, "v", x.t.intType);
        EXPECT_EQ(x.Run(x.Declare("s", x.t.intType, x.Seq({loop, x.N<ReturnNode>(x.Read("s"))}))), "6");
    }
    {
        Tree x;
        Node* body = x.Set("s", x.N<AddNode>(x.Read("s"), x.Read("c")));
        // Without a declared element type the characters are still joined as text, and s, never
        // assigned, adds nothing in front.
        Node* loop = ForEachNode::Create(x.C("ab"), body, "c", nullptr);
        EXPECT_EQ(x.Run(x.Declare("s", x.t.stringType, x.Seq({loop, x.N<ReturnNode>(x.Read("s"))}))), "ab");
    }
    {
        Tree x;
        // A loop variable that nothing reads is dropped; the body still runs once per element.
        Node* loop = ForEachNode::Create(x.C(Value(ValueList{Value(1), Value(2)})),
                                         x.Set("n", x.N<AddNode>(x.Read("n"), x.C(1))), "unused", x.t.intType);
        EXPECT_EQ(x.Run(x.Declare("n", x.t.intType, x.Seq({loop, x.N<ReturnNode>(x.Read("n"))}))), "2");
    }
    {
        Tree x;
        // The variable v belongs to the loop, and the return that follows reads it outside, which
        // raises the error.
        Node* loop = ForEachNode::Create(x.Read("o"), x.N<EmptyNode>(), "v", nullptr);
        EXPECT_EQ(x.Run(x.Declare("o", x.t.object, x.Seq({loop, x.N<ReturnNode>(x.Read("v"))}))),
                  "InvalidOperationException: Can't access local variable that isn't in scope: var v");
    }
}

TEST(Trees, ConstructorsRefuseBadChildren)
{
    Tree x;
    Node* a = x.C(1);
    // Passing the construction as a callable makes its throw happen inside this try. A constructor
    // that accepts its children gives "no error", which fails the comparison.
    auto message = [](auto&& make) {
        try {
            make();
        } catch (const ScriptError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { x.N<AddNode>(a, a); }), "A single node should not be passed in as multiple child nodes.");
    EXPECT_EQ(message([&] { x.N<AddNode>(a, nullptr); }), "Child node may not be null.");
    // The brackets give positions in the list: the node is first seen at 0 and again at 2.
    EXPECT_EQ(message([&] { x.Seq({a, x.C(2), a}); }),
              "A single node [0] should not be passed in as multiple child nodes [2]. (1)");
    EXPECT_EQ(message([&] { x.N<CastNode>(x.C(1), nullptr); }), "Casting to \"null\" type is not allowed.");
    EXPECT_EQ(message([&] { x.N<CastNode>(x.C(1), x.t.node); }),
              "cannot cast System.Int32 (result of 1) to Zentho.Framework.Internal.Interpreter.Node");
    EXPECT_EQ(message([&] { x.N<LenientCastNode>(x.C(1), x.t.node); }),
              "Casting to Node is disallowed in order to avoid internal logic errors. This type shouldn't be exposed "
              "to the executing code.");
    EXPECT_EQ(message([&] { x.N<OneArgFunctionNode>(x.C(1), Value(3), "f", Pure::Full); }),
              "func must be convertible to Func<object,object>. was: 3");
    EXPECT_EQ(message([&] { x.N<ThrowConstantNode>(Value()); }), "Throwing null is not allowed.");
    EXPECT_EQ(message([&] { x.N<DefineLocalVariableNode>(x.C(1), "v", x.t.voidType); }),
              "Declared variable type may not be void.");
}

TEST(Trees, UnwindingTwiceNamesBothModes)
{
    ExecutionContext* context = ExecutionContext::Create();
    // Return puts the context into unwinding, and a second mode may not replace it, so the Break
    // must throw and name both.
    context->Return(Value(1));
    try {
        context->Break();
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "It is invalid to call Break while already unwinding from a Return");
    }
    context->Dispose();
}

TEST(Trees, DynamicConversionAndTreeQueries)
{
    {
        Tree x;
        // A type operand known at finalization becomes a static cast.
        Node* convert = x.N<DynamicConvertNode>(x.Read("s"), x.C(MakeTypeValue(x.t.intType)));
        Node* root = x.Declare("s", x.t.stringType, x.Seq({x.Set("s", x.C("12")), x.N<ReturnNode>(convert)}));
        EXPECT_EQ(x.Run(root), "12");
    }
    {
        Tree x;
        // Here the type operand is a variable, so the target is known only when the tree runs. The
        // text is read before t is declared, so display needs no finalized tree.
        Node* convert = x.N<DynamicConvertNode>(x.C(3), x.Read("t"));
        EXPECT_EQ(convert->ToString(), "ReflectionUtil.CastToType(Object, (Type)t)");
        Node* root = x.Declare("t", x.t.object,
                               x.Seq({x.Set("t", x.C(MakeTypeValue(x.t.stringType))), x.N<ReturnNode>(convert)}));
        EXPECT_EQ(x.Run(root), "3");
    }
    {
        Tree x;
        Node* sum = x.N<AddNode>(x.Read("a"), x.C(1));
        // A comma node yields its last part: a becomes 4 and a + 1 gives 5.
        Node* comma = CommaNode::Create({x.Set("a", x.C(4)), sum});
        Node* root = x.Declare("a", x.t.intType, x.N<ReturnNode>(comma));
        // These queries look through descendants, not just the root, and come before Run, because
        // finalization may replace or fold the nodes being counted.
        EXPECT_TRUE(root->HasNodeOfType<ReadLocalVariableNode>());
        std::vector<ConstantNode*> constants;
        root->GatherNodes(constants);
        EXPECT_EQ(constants.size(), 2u);
        std::string name;
        Type defining = nullptr;
        EXPECT_TRUE(FunctionNodeHelper::GetNodeFunctionInfo(sum, name, defining));
        EXPECT_EQ(name, "Impl");
        EXPECT_FALSE(FunctionNodeHelper::GetNodeFunctionInfo(comma, name, defining));
        // A failed lookup must leave no defining type behind, even though the same variable was
        // passed to the successful one.
        EXPECT_EQ(defining, nullptr);
        EXPECT_EQ(x.Run(root), "5");
    }
}

class TreeYieldTest : public test::FrameworkTest {};

TEST_F(TreeYieldTest, ArgumentsAreNotEvaluatedAgainAfterTheSecondYields)
{
    auto counter = std::make_shared<int>(0);
    auto delegate = std::make_shared<DelegateValue>();
    // The calls return 10, then 20, and so on, so a repeated call shows in the sum.
    delegate->call = [counter](std::vector<Value>&) { return Value(++*counter * 10); };
    Tree x;
    Node* first = x.N<ZeroArgFunctionNode>(Value(delegate), "Next", Pure::None | Pure::Valid);
    Node* second = x.N<SequenceNode>(true, std::vector<Node*>{x.N<YieldReturnNode>(x.C(Value())), x.C(5)});
    // The first operand is 10, and the second yields before giving 5. The resumed addition must
    // reuse the 10: calling again would give 20 + 5 = 25 and a counter of 2.
    Node* root = x.N<ReturnNode>(x.N<AddNode>(x.N<CastNode>(first, x.t.intType), x.N<CastNode>(second, x.t.intType)));
    Value started = RunTree(root->FinalizeRoot(), x.owner);
    CoroutineHandle handle = HandleFromValue(started);
    // A tree that yields returns a coroutine handle in place of its result; the value is read from
    // the handle once it is done.
    ASSERT_FALSE(handle.IsNull());
    Steps(3);
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(test::PrintedValue(handle.ResultOr<Value>(Value())), "15");
    EXPECT_EQ(*counter, 1);
}

TEST_F(TreeYieldTest, AYieldInsideAFinallyKeepsTheErrorToRaise)
{
    Tree x;
    // The Timeout error is pending when the finally suspends. After resuming it must still be
    // raised, and it is looked for in the log because RunTree has already returned by then.
    Node* root = x.N<TryFinallyNode>(x.N<ThrowConstantNode>(x.Error(ErrorKind::Timeout, "kept")),
                                     x.N<YieldReturnNode>(x.Read("n")));
    root = x.Declare("n", x.t.object, root);
    Value started = RunTree(root->FinalizeRoot(), x.owner);
    CoroutineHandle handle = HandleFromValue(started);
    ASSERT_FALSE(handle.IsNull());
    Steps(3);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(log.Contains("kept"));
}

TEST_F(TreeYieldTest, ForeachResumesAtTheElementThatYielded)
{
    Tree x;
    // The sum is updated before the yield, so resuming at the start of the body or of the list
    // would add an element twice and exceed 6.
    Node* body = x.Seq({x.Set("s", x.N<AddNode>(x.Read("s"), x.Read("v"))), x.N<YieldReturnNode>(x.Read("v"))});
    Node* loop = ForEachNode::Create(x.C(Value(ValueList{Value(1), Value(2), Value(3)})), body, "v", x.t.intType);
    Node* root = x.Declare("s", x.t.intType, x.Seq({loop, x.N<ReturnNode>(x.Read("s"))}));
    CoroutineHandle handle = HandleFromValue(RunTree(root->FinalizeRoot(), x.owner));
    ASSERT_FALSE(handle.IsNull());
    Steps(5);
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(test::PrintedValue(handle.ResultOr<Value>(Value())), "6");
}

} // namespace
} // namespace zb::interpreter
