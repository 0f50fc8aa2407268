#pragma once
// The automation runner: `ashvale --headless --script FILE`. One command per line; '#' starts a comment.
// Subsystems add commands with ASH_SCRIPT_COMMAND in their own folders.
#include "platform/core/GameObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class ScriptContext {
  public:
    std::vector<std::string> args;  // the words after the command (quoted words keep their spaces)
    int line = 0;
    std::string command;

    // Prints a result line (goes to stdout).
    void Print(const std::string& text);
    // Marks the command failed with what was found; returns false for `return ctx.Fail(...)`.
    bool Fail(const std::string& what);
    // Counts one expectation (passed or failed).
    bool Expect(bool ok, const std::string& found);
    // Counts the expectation `found OP expected` (ScriptRunner::Compare); a bad operator fails the
    // command. `shown` is how the found value is reported (default: the value in quotes).
    bool ExpectCompare(const std::string& found, const std::string& op, const std::string& expected,
                       const std::string& shown = "");
    // "/_ENEMY/#3", "/UI/MenuWindow"; null with a failure recorded when missing.
    GameObject* Object(const std::string& path);
    // "Player.hp" on the object: the component and its field or operation name.
    Component* ComponentOf(GameObject* go, const std::string& dotted, std::string& member);
    // Runs frames of 1/60 s (or `dt`).
    void Step(int frames, float dt = 1.f / 60.f);

    std::string failure;
    bool expectation = false;  // this command counted an expectation
    bool passed = true;
};

using ScriptCommand = std::function<bool(ScriptContext&)>;

class ScriptRunner {
  public:
    static void RegisterCommand(std::string name, ScriptCommand fn);
    // Compares `lhs OP rhs` for ==, !=, <, <=, >, >=, ~= (within 1e-4; vectors "a|b|c" too), contains.
    static bool Compare(const std::string& lhs, const std::string& op, const std::string& rhs,
                        std::string& error);
    // Runs a whole script; prints "N passed, N failed" last. Returns the process exit code.
    static int RunFile(const std::string& path);
    static int RunText(const std::string& text, const std::string& name);
};

namespace detail {
struct ScriptCommandRegistrar {
    ScriptCommandRegistrar(const char* name, ScriptCommand fn) {
        ScriptRunner::RegisterCommand(name, std::move(fn));
    }
};
}  // namespace detail

}  // namespace ash

// ASH_SCRIPT_COMMAND(click, ctx) { ... return true; }   (the name is the command word; '-' becomes '_')
#define ASH_SCRIPT_COMMAND_NAMED(word, ident, ctx)                                        \
    static bool AshScript_##ident(::ash::ScriptContext& ctx);                             \
    [[maybe_unused]] static ::ash::detail::ScriptCommandRegistrar ash_script_reg_##ident( \
        word, &AshScript_##ident);                                                        \
    static bool AshScript_##ident(::ash::ScriptContext& ctx)
