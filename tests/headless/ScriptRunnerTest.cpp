/*
 * Runs short automation scripts through ScriptRunner and checks the exit code and the printed
 * report, then tests the comparison operators on their own. Scripts reach a component through its
 * registered names, so a small registered component serves as their target. Output is captured
 * around each run because the report goes to stdout.
 */
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/headless/ScriptRunner.h"
#include "support/TestEngine.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {
namespace {

class TestCounter : public Component {
  public:
    int hp = 100;
    Vec3 spot{1, 2, 3};
    // Returns the new total, which lets the script's call command print a result: 40 + 2 gives "=
    // 42".
    int Add(int v) { return hp += v; }
};
ASH_REGISTER(TestCounter, Component) {
    t.Field("hp", &TestCounter::hp);
    t.Field("spot", &TestCounter::spot);
    t.Method("Add", &TestCounter::Add);
}

using ScriptRunnerTest = test::EngineTest;

// Only the five expectations and the file check count towards the 6 passed; set, call, pref and
// step add nothing.
TEST_F(ScriptRunnerTest, CommandsReadWriteCallAndCount) {
    GameObject::Create("Player")->AddComponent<TestCounter>();
    testing::internal::CaptureStdout();
    int rc = ScriptRunner::RunText(R"(
# a comment
expect /Player TestCounter.hp == 100
set /Player TestCounter.hp 40
call /Player TestCounter.Add 2
expect /Player TestCounter.hp == 42
expect /Player TestCounter.spot ~= 1|2|3.00001
expect /Player Transform.position == 0|0|0
pref text Language "Russian"
expect-pref Language == Russian
step 60
file /data/prefs.xml exists
)",
                                   "t.ash");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("/Player TestCounter.Add = 42"), std::string::npos) << out;
    EXPECT_NE(out.find("6 passed, 0 failed"), std::string::npos) << out;
}

// A failure does not stop the script: all four lines run, and an unknown command counts as a
// failure like a false expectation.
TEST_F(ScriptRunnerTest, FalseExpectationAndBadCommandsFailNamingTheLine) {
    GameObject::Create("Player")->AddComponent<TestCounter>();
    testing::internal::CaptureStdout();
    int rc = ScriptRunner::RunText(
        "expect /Player TestCounter.hp == 99\nexpect /Nobody TestCounter.hp == 1\nfly away\nfile /etc/passwd "
        "exists\n",
        "bad.ash");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(rc, 0);
    EXPECT_NE(out.find("bad.ash:1: expect /Player TestCounter.hp == 99"), std::string::npos) << out;
    EXPECT_NE(out.find("found '100'"), std::string::npos) << out;
    EXPECT_NE(out.find("bad.ash:2:"), std::string::npos) << out;
    EXPECT_NE(out.find("unknown command 'fly'"), std::string::npos) << out;
    EXPECT_NE(out.find("bad.ash:4:"), std::string::npos) << "only /data and /assets are reachable: " << out;
    EXPECT_NE(out.find("0 passed, 4 failed"), std::string::npos) << out;
}

TEST(ScriptCompareTest, Operators) {
    struct Case {
        const char *l, *op, *r;
        bool result;
    };
    // Numbers compare by value: as text, "10" would sort before "9.5". The ~= tolerance lies
    // between 0.00001, which passes, and 0.0002, which does not.
    for (auto c :
         {Case{"10", "<", "9.5", false}, Case{"10", ">=", "10", true}, Case{"1|2", "==", "1|2", true},
          Case{"abc", "contains", "b", true}, Case{"0.30001", "~=", "0.3", true},
          Case{"0.3002", "~=", "0.3", false}, Case{"True", "==", "True", true}, Case{"b", ">", "a", true}}) {
        std::string err;
        EXPECT_EQ(ScriptRunner::Compare(c.l, c.op, c.r, err), c.result) << c.l << c.op << c.r;
    }
}

}  // namespace
}  // namespace ash
