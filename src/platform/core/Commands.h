#pragma once
// Automation commands: a name, a help line and a handler. Every subsystem registers its own with
// ASH_COMMAND in its own folder; a runner (the headless script runner) looks them up by name.
#include "platform/core/GameObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class Component;

// What a command receives: its words, and the ways to report what it found.
class CommandContext {
  public:
    std::vector<std::string> args;  // the words after the command (quoted words keep their spaces)
    std::string command;

    // Prints a result line (goes to stdout).
    void Print(const std::string& text);
    // Marks the command failed with what was found; returns false for `return ctx.Fail(...)`.
    bool Fail(const std::string& what);
    // Counts one expectation (passed or failed).
    bool Expect(bool ok, const std::string& found);
    // Counts the expectation `found OP expected` (Commands::Compare); a bad operator fails the
    // command. `shown` is how the found value is reported (default: the value in quotes).
    bool ExpectCompare(const std::string& found, const std::string& op, const std::string& expected,
                       const std::string& shown = "");
    // "/_ENEMY/#3" (a child by index), "/UI/MenuWindow", "/Crate[1]" (the second object of that name
    // among its siblings); null with a failure recorded when missing.
    GameObject* Object(const std::string& path);
    // The same without recording a failure.
    static GameObject* FindObject(const std::string& path);
    // "Player.hp" on the object: the component and its field or operation name.
    Component* ComponentOf(GameObject* go, const std::string& dotted, std::string& member);
    // Reads "Component.field", "Component.field.y" (one component of a vector) or the result of an
    // operation called with `callArgs` into `value`; false with the reason in `error`.
    static bool ReadMember(GameObject* go, const std::string& dotted,
                           const std::vector<std::string>& callArgs, std::string& value, std::string& error);
    // Runs frames of 1/60 s (or `dt`).
    void Step(int frames, float dt = 1.f / 60.f);
    // Steps frames until `done` holds or `seconds` of frames have run; false on time-out.
    bool StepUntil(const std::function<bool()>& done, float seconds);

    std::string failure;
    bool expectation = false;  // this command counted an expectation
    bool passed = true;
    bool expectNothing = false;  // the script declares that it checks nothing
};

using CommandHandler = std::function<bool(CommandContext&)>;

struct Command {
    std::string name;
    std::string help;  // "click PATH [mouse]: presses and releases ..."
    CommandHandler run;
    // The words the help line's forms allow ("[X]" optional, "X..." any number, forms separated by
    // ", NAME "); the runner refuses other counts before the handler runs. Set by Register.
    size_t minArgs = 0;
    size_t maxArgs = 0;  // kAnyCount: no limit
    static constexpr size_t kAnyCount = static_cast<size_t>(-1);
    // Each form's words, as the help line writes them ("PATH", "[mouse]", "[ARGS...]").
    std::vector<std::vector<std::string>> forms;
    // The help line up to its description.
    std::string Usage() const;
};

class Commands {
  public:
    static void Register(Command command);
    static const Command* Find(std::string_view name);
    // Every command, sorted by name.
    static std::vector<const Command*> All();
    // Compares `lhs OP rhs` for ==, !=, <, <=, >, >=, ~= (within 1e-4; vectors "a|b|c" too),
    // contains and !contains.
    static bool Compare(const std::string& lhs, const std::string& op, const std::string& rhs,
                        std::string& error);
};

namespace detail {
struct CommandRegistrar {
    CommandRegistrar(const char* name, const char* help, CommandHandler fn) {
        Command c;
        c.name = name;
        c.help = help;
        c.run = std::move(fn);
        Commands::Register(std::move(c));
    }
};
}  // namespace detail

}  // namespace ash

// ASH_COMMAND("expect-text", expect_text, "expect-text PATH OP VALUE: ...", ctx) { ...; return true; }
#define ASH_COMMAND(word, ident, help, ctx)                                                               \
    static bool AshCommand_##ident(::ash::CommandContext& ctx);                                           \
    [[maybe_unused]] static ::ash::detail::CommandRegistrar ash_command_reg_##ident(word, help,           \
                                                                                    &AshCommand_##ident); \
    static bool AshCommand_##ident(::ash::CommandContext& ctx)
