// Scripts that yield run on as routines of the coroutine manager; a tree runs again and again.
#include <gtest/gtest.h>

#include "ScriptTable.h"
#include "framework/FrameworkFixture.h"
#include "framework/routines/CoroutineMgr.h"
#include "interpreter/CSharpParser.h"
#include "interpreter/InterpreterTypes.h"

namespace zb::interpreter {
namespace {

class YieldTest : public test::FrameworkTest {
protected:
    /// Runs the script's routine to its end (at most `frames` frames) and returns its result.
    Value Finish(const Value& started, int frames = 50)
    {
        CoroutineHandle handle = HandleFromValue(started);
        EXPECT_FALSE(handle.IsNull()) << "the script did not yield";
        for (int i = 0; i < frames && !handle.IsDone(); ++i)
            Step(0.1);
        EXPECT_TRUE(handle.IsDone());
        return handle.ResultOr<Value>(Value::Marker());
    }
};

TEST_F(YieldTest, ValueOfAYieldIsComputedBeforeTheRunSuspends)
{
    ScriptFunction f = CSharpCompiler::Compile("int i = 3; yield return i * 2; return 9;");
    Value result = Finish(f());
    EXPECT_EQ(test::PrintedValue(result), "9");
    EXPECT_EQ(NewExceptions(), 0);
}

TEST_F(YieldTest, LoopsAndDeclarationsResumeWhereTheyYielded)
{
    struct Case {
        const char* source;
        const char* result;
        int framesAtLeast;
    } cases[] = {
        {"int i = 0; while (i < 3) { yield return null; i++; } return i;", "3", 3},
        {"int s = 0; int i = 0; while (i < 4) { int sq = i * i; yield return null; s += sq; i++; } return s;", "14", 4},
        {"int n = 0; if (n == 0) { yield return null; n = 7; } else { n = 8; } return n;", "7", 1},
        {"string t = \"a\"; yield return null; t = t + \"b\"; yield return null; return t + \"c\";", "abc", 2},
        {"int x = 1; yield return null; yield break; return 5;", "", 1},
    };
    for (const Case& c : cases) {
        ScriptFunction f = CSharpCompiler::Compile(c.source);
        Value started = f();
        CoroutineHandle handle = HandleFromValue(started);
        ASSERT_FALSE(handle.IsNull()) << c.source;
        int frames = 0;
        while (!handle.IsDone() && frames < 50) {
            Step(0.1);
            ++frames;
        }
        EXPECT_GE(frames, c.framesAtLeast) << c.source;
        EXPECT_EQ(test::PrintedValue(handle.ResultOr<Value>(Value::Marker())), c.result) << c.source;
    }
    EXPECT_EQ(NewExceptions(), 0);
}

TEST_F(YieldTest, AFloatIsAWaitInSecondsAndADoubleIsNot)
{
    ScriptFunction waits = CSharpCompiler::Compile("yield return 0.5f; return 1;");
    CoroutineHandle handle = HandleFromValue(waits());
    Steps(3, 0.1);
    EXPECT_FALSE(handle.IsDone());
    Steps(5, 0.1);
    EXPECT_TRUE(handle.IsDone());

    ScriptFunction nextPass = CSharpCompiler::Compile("yield return 0.5; return 1;");
    CoroutineHandle other = HandleFromValue(nextPass());
    Steps(2, 0.01);
    EXPECT_TRUE(other.IsDone());
}

TEST_F(YieldTest, OneTreeRunsAgainWhileAnEarlierRunIsSuspended)
{
    ScriptFunction f = CSharpCompiler::Compile("int n = 0; while (n < 2) { yield return null; n++; } return n + 40;");
    Value first = f();
    Step(0.1);
    Value second = f();
    EXPECT_EQ(test::PrintedValue(Finish(first)), "42");
    EXPECT_EQ(test::PrintedValue(Finish(second)), "42");

    ScriptFunction plain = CSharpCompiler::Compile("int a = 2; a = a * a; return a;");
    EXPECT_EQ(test::PrintedValue(plain()), "4");
    EXPECT_EQ(test::PrintedValue(plain()), "4");
}

TEST_F(YieldTest, AnErrorAfterAYieldStopsTheRoutineAndIsLogged)
{
    ScriptFunction f = CSharpCompiler::Compile("int d = 0; yield return null; return 1 / d;");
    CoroutineHandle handle = HandleFromValue(f());
    Steps(3);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(NewExceptions(), 1);
}

TEST_F(YieldTest, AStoppedRunGivesItsContextBack)
{
    ScriptFunction f = CSharpCompiler::Compile("while (true) { yield return null; }");
    CoroutineHandle handle = HandleFromValue(f());
    Steps(3);
    EXPECT_FALSE(handle.IsDone());
    CoroutineMgr::StopCoroutine(handle);
    ExecutionContext* context = ExecutionContext::Create();
    EXPECT_EQ(context->_loopTimeout, 1.0f);
    EXPECT_TRUE(context->_locals.empty() && context->_resumeStack.empty());
    ExecutionContext* again = context;
    context->Dispose();
    EXPECT_EQ(ExecutionContext::Create(), again);
    again->Dispose();
}

} // namespace
} // namespace zb::interpreter
