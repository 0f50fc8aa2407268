#include "platform/core/Commands.h"
#include "platform/core/Files.h"
#include "platform/core/Prefs.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/ui/Selectable.h"
#include "support/TestEngine.h"
#include "ui/UiFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"

#include <fstream>

namespace ash {
namespace {

class RunnerTestCounter : public Component {
  public:
    int hp = 100;
    Vec3 spot{1, 2, 3};
    int Add(int v) { return hp += v; }
    bool Over(int limit) { return hp > limit; }
};

}  // namespace

ASH_REGISTER(RunnerTestCounter, Component) {
    t.Field("hp", &RunnerTestCounter::hp);
    t.Field("spot", &RunnerTestCounter::spot);
    t.Method("Add", &RunnerTestCounter::Add);
    t.Method("Over", &RunnerTestCounter::Over);
}

namespace {

class ScriptRunnerTest : public test::UiTest {
  protected:
    // Runs the script; returns what it printed.
    std::string Run(const std::string& text, int& rc) {
        testing::internal::CaptureStdout();
        rc = ScriptRunner::RunText(text, "t.ash");
        return testing::internal::GetCapturedStdout();
    }
    GameObject* Player() {
        GameObject* g = GameObject::Create("Player");
        g->AddComponent<RunnerTestCounter>();
        return g;
    }
};

TEST_F(ScriptRunnerTest, CommandsReadWriteCallAndCount) {
    Player();
    int rc;
    std::string out = Run(R"(
# a comment
expect /Player RunnerTestCounter.hp == 100
set /Player RunnerTestCounter.hp 40
call /Player RunnerTestCounter.Add 2
expect /Player RunnerTestCounter.hp == 42
expect /Player RunnerTestCounter.spot ~= 1|2|3.00001
expect /Player RunnerTestCounter.spot.y == 2
expect /Player RunnerTestCounter.Over 41 == true
expect /Player RunnerTestCounter.Over 42 == false
expect /Player Transform.position == 0|0|0
pref text Language "Russian"
expect-pref Language == Russian
expect-pref Language !contains English
step 60
file /data/prefs.xml exists
)",
                          rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("/Player RunnerTestCounter.Add = 42"), std::string::npos) << out;
    EXPECT_NE(out.find("10 passed, 0 failed"), std::string::npos) << out;
}

TEST_F(ScriptRunnerTest, FailuresNameTheLine) {
    Player();
    int rc;
    std::string out =
        Run("expect /Player RunnerTestCounter.hp == 99\n"
            "expect /Nobody RunnerTestCounter.hp == 1\n"
            "fly away\n"
            "file /etc/passwd exists\n"
            "expect /Player RunnerTestCounter.spot.q == 1\n"
            "expect /Player RunnerTestCounter.hp.x == 1\n"
            "set /Nobody RunnerTestCounter.hp 1\n"
            "call /Player RunnerTestCounter.Jump\n"
            "write-file /assets/x.txt \"no\"\n"
            "delete-file /data/../prefs.xml\n",
            rc);
    EXPECT_NE(rc, 0);
    EXPECT_NE(out.find("t.ash:1: expect /Player RunnerTestCounter.hp == 99"), std::string::npos) << out;
    EXPECT_NE(out.find("found '100'"), std::string::npos) << out;
    EXPECT_NE(out.find("unknown command 'fly'"), std::string::npos) << out;
    for (int line = 2; line <= 10; ++line)
        EXPECT_NE(out.find("t.ash:" + std::to_string(line) + ":"), std::string::npos) << line << "\n" << out;
    EXPECT_NE(out.find("0 passed, 10 failed"), std::string::npos) << out;
}

TEST_F(ScriptRunnerTest, AScriptThatChecksNothingFailsUnlessItSaysSo) {
    Player();
    int rc;
    std::string out = Run("step 2\nget /Player RunnerTestCounter.hp\n", rc);
    EXPECT_NE(rc, 0) << out;
    EXPECT_NE(out.find("0 passed, 0 failed"), std::string::npos) << out;
    EXPECT_NE(out.find("checked nothing"), std::string::npos) << out;
    out = Run("expect-nothing\nstep 2\n", rc);
    EXPECT_EQ(rc, 0) << out;
}

TEST_F(ScriptRunnerTest, WaitUntilStepsUntilTheConditionOrTheLimit) {
    int rc;
    std::string out = Run("wait-until /Player RunnerTestCounter.hp == 100 0.5\n", rc);
    EXPECT_NE(rc, 0) << "no such object within the limit: " << out;
    EXPECT_NE(out.find("no object at '/Player'"), std::string::npos) << out;
    EXPECT_GE(engine->time().frameCount, 30) << "it ran the frames of its limit";

    Player();
    int64_t before = engine->time().frameCount;
    out = Run("wait-until /Player RunnerTestCounter.hp >= 100 5\nwait-until scene " +
                  engine->activeScene().name() + " 1\n",
              rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(engine->time().frameCount, before) << "a condition that already holds waits for nothing";
    out = Run("wait-until /Player RunnerTestCounter.hp < 100 0.2\nwait-until scene Elsewhere 0.2\n", rc);
    EXPECT_NE(out.find("t.ash:1:"), std::string::npos) << out;
    EXPECT_NE(out.find("found '100' after 0.2 s"), std::string::npos) << out;
    EXPECT_NE(out.find("t.ash:2:"), std::string::npos) << out;
}

TEST_F(ScriptRunnerTest, ObjectsOfTheSameNameSwitchingAndDataFiles) {
    Player();
    GameObject* second = Player();
    second->GetComponent<RunnerTestCounter>()->hp = 7;
    GameObject* child = GameObject::Create("Crate", second);
    int rc;
    std::string out = Run(R"(
expect /Player[0] RunnerTestCounter.hp == 100
expect /Player[1] RunnerTestCounter.hp == 7
expect /Player[1]/Crate Transform.position == 0|0|0
set-active /Player[1]/Crate false
expect-active /Player[1]/Crate false
write-file /data/notes/a.txt "one two"
file /data/notes/a.txt exists
delete-file /data/notes/a.txt
file /data/notes/a.txt missing
)",
                          rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_FALSE(child->activeSelf());
    out = Run("expect /Player[2] RunnerTestCounter.hp == 7\ndelete-file /data/notes/a.txt\n", rc);
    EXPECT_NE(out.find("no object at '/Player[2]'"), std::string::npos) << out;
    EXPECT_NE(out.find("0 passed, 2 failed"), std::string::npos) << out;
}

TEST_F(ScriptRunnerTest, PointerCommandsFailWhenTheyReachNothing) {
    // A canvas that takes the pointer, and one whose raycaster is off, so nothing reaches its elements.
    GameObject* reachable = MakeCanvas("Reachable");
    MakeRect(reachable, "Button", {100, 100}, {80, 40})->AddComponent<Button>()->interactable = false;
    GameObject* field = MakeRect(reachable, "Field", {300, 300}, {200, 30});
    field->AddComponent<InputField>();
    GameObject* unreachable = GameObject::Create("Unreachable");
    unreachable->AddComponent<Canvas>();
    unreachable->AddComponent<GraphicRaycaster>()->SetEnabled(false);
    MakeRect(unreachable, "Button", {600, 400}, {80, 40})->AddComponent<Button>();
    int rc;
    std::string out = Run(R"(
click /Reachable/Button
tap 100 100
drag 100 100 300 300
type "no"
click /Reachable/Field
type "typed"
expect-text /Reachable/Field == typed
)",
                          rc);
    EXPECT_NE(out.find("t.ash:5: type \"no\"\n  no input field has the focus"), std::string::npos) << out;
    EXPECT_NE(out.find("1 passed, 1 failed"), std::string::npos)
        << "a button that cannot be pressed is still there to be clicked: " << out;
    out = Run("click /Unreachable/Button\ntap 600 400\ndrag 600 400 100 100\nclick /Nowhere\n", rc);
    EXPECT_NE(rc, 0);
    EXPECT_NE(out.find("t.ash:1: click /Unreachable/Button\n  the pointer landed on nothing"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("0 passed, 4 failed"), std::string::npos) << out;
}

TEST(CommandCompareTest, Operators) {
    struct Case {
        const char *l, *op, *r;
        bool result;
    };
    for (auto c :
         {Case{"10", "<", "9.5", false}, Case{"10", ">=", "10", true}, Case{"1|2", "==", "1|2", true},
          Case{"abc", "contains", "b", true}, Case{"abc", "!contains", "b", false},
          Case{"abc", "!contains", "x", true}, Case{"0.30001", "~=", "0.3", true},
          Case{"0.3002", "~=", "0.3", false}, Case{"True", "==", "True", true}, Case{"b", ">", "a", true}}) {
        std::string err;
        EXPECT_EQ(Commands::Compare(c.l, c.op, c.r, err), c.result) << c.l << c.op << c.r;
    }
    std::string err;
    Commands::Compare("1", "=>", "1", err);
    EXPECT_NE(err.find("unknown operator"), std::string::npos);
}

// Every command a script can use is in the README's list, so the list stays complete.
TEST(CommandHelpTest, EveryCommandHasAHelpLineAndIsInTheReadme) {
    std::ifstream in(std::string(ASH_SOURCE_DIR) + "/README.md");
    std::string readme((std::istreambuf_iterator<char>(in)), {});
    auto start = readme.find("## Automation scripts");
    ASSERT_NE(start, std::string::npos);
    auto end = readme.find("\n## ", start + 1);
    std::string section = readme.substr(start, end - start);
    for (const Command* c : Commands::All()) {
        EXPECT_EQ(c->help.rfind(c->name, 0), 0u)
            << "the help line of '" << c->name << "' starts with its name";
        bool listed = section.find("`" + c->name + " ") != std::string::npos ||
                      section.find("`" + c->name + "`") != std::string::npos;
        EXPECT_TRUE(listed) << "README lacks `" << c->name << "`";
    }
}

}  // namespace
}  // namespace ash
