// Automation commands of the engine itself: frames and time, objects and their members, preferences,
// data files and the log.
#include "platform/core/Commands.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"

#include <algorithm>

namespace ash {
namespace {

// "/data/..." is the data folder, "/assets/..." the assets folder; nothing else is reachable.
bool MapFilePath(const std::string& p, std::string& out, bool writable) {
    // Checked before any joining, because the remainder is appended to the base folder as it
    // stands. Two dots in a row are refused anywhere, even inside a file name such as "a..b".
    if (p.find("..") != std::string::npos || p.find('\\') != std::string::npos) return false;
    auto under = [&](const char* prefix, const std::string& base) {
        std::string pre = prefix;
        // rfind from position 0 can match only at the start, so this is a prefix test. A bare
        // "/data/" is refused too, since nothing is left to name a file.
        if (p.rfind(pre, 0) != 0 || p.size() == pre.size()) return false;
        out = files::Join(base, p.substr(pre.size()));
        return true;
    };
    // With `writable` set only the data folder is tried, so an "/assets/" path fails for commands
    // that write or delete.
    return under("/data/", Engine::Get().dataDir()) ||
           (!writable && under("/assets/", Engine::Get().assetsDir()));
}

// PATH Component.member [ARGS...] followed by `tail` more words: the read value, or a failure.
bool ReadFromArgs(CommandContext& ctx, size_t tail, std::string& value) {
    auto& a = ctx.args;
    GameObject* go = ctx.Object(a[0]);
    if (!go) return false;
    // The caller must have checked that there are at least 2 + `tail` words, or this range would
    // run backwards. For "/P Player.Has key == true" with a tail of 2 it holds just "key".
    std::vector<std::string> callArgs(a.begin() + 2, a.end() - static_cast<std::ptrdiff_t>(tail));
    std::string error;
    if (!CommandContext::ReadMember(go, a[1], callArgs, value, error)) return ctx.Fail(error);
    return true;
}

// Only the exact lower-case words are accepted; on anything else `out` is left unset, so callers
// must test the result first.
bool ParseBool(const std::string& s, bool& out) {
    if (s != "true" && s != "false") return false;
    out = s == "true";
    return true;
}

}  // namespace

ASH_COMMAND("seed", seed, "seed N: seeds the random numbers", ctx) {
    int s;
    if (ctx.args.size() != 1 || !NumberFormat::ParseInt(ctx.args[0], s)) return ctx.Fail("usage: seed N");
    // A negative seed is accepted and wraps: -1 becomes 4294967295.
    Random::Seed(static_cast<uint32_t>(s));
    return true;
}

ASH_COMMAND(
    "pref", pref,
    "pref int|float|text KEY VALUE, pref get KEY, pref delete KEY: writes, prints or deletes a preference",
    ctx) {
    auto& a = ctx.args;
    // The word count and the keyword together choose the form, so "get" or "delete" with three
    // words falls through to the usage failure at the end.
    if (a.size() == 2 && a[0] == "get") {
        ctx.Print("pref " + a[1] + " = " + Prefs::GetAsText(a[1]));
        return true;
    }
    if (a.size() == 2 && a[0] == "delete") {
        Prefs::DeleteKey(a[1]);
        return true;
    }
    if (a.size() != 3) return ctx.Fail("usage: pref int|float|text KEY VALUE, or pref get KEY");
    // The text is parsed before anything is stored, so a bad number leaves the preference as it
    // was.
    if (a[0] == "int") {
        int v;
        if (!NumberFormat::ParseInt(a[2], v)) return ctx.Fail("not an int: " + a[2]);
        Prefs::SetInt(a[1], v);
    } else if (a[0] == "float") {
        float v;
        if (!NumberFormat::ParseFloat(a[2], v)) return ctx.Fail("not a number: " + a[2]);
        Prefs::SetFloat(a[1], v);
    } else if (a[0] == "text") {
        Prefs::SetString(a[1], a[2]);
    } else {
        return ctx.Fail("usage: pref int|float|text KEY VALUE");
    }
    return true;
}

ASH_COMMAND("expect-pref", expect_pref, "expect-pref KEY OP VALUE: checks a preference", ctx) {
    if (ctx.args.size() != 3) return ctx.Fail("usage: expect-pref KEY OP VALUE");
    // The preference is compared through its text, yet two numbers still match by value, as "5"
    // does with "5.0".
    return ctx.ExpectCompare(Prefs::GetAsText(ctx.args[0]), ctx.args[1], ctx.args[2]);
}

ASH_COMMAND("step", step, "step [N] [DT]: runs N frames (default 1) of DT seconds (default 1/60)", ctx) {
    int n = 1;
    float dt = 1.f / 60.f;
    // The size tests come first in each condition, so a missing word is not read and its default
    // stays in place.
    if (ctx.args.size() > 2 || (ctx.args.size() >= 1 && !NumberFormat::ParseInt(ctx.args[0], n)) ||
        (ctx.args.size() >= 2 && !NumberFormat::ParseFloat(ctx.args[1], dt)))
        return ctx.Fail("usage: step N [DT]");
    // Zero frames is accepted and runs nothing, but a zero time step is refused.
    if (n < 0 || dt <= 0) return ctx.Fail("step needs a positive count and dt");
    ctx.Step(n, dt);
    return true;
}

ASH_COMMAND("wait", wait, "wait SECONDS: runs frames until that much game time has passed", ctx) {
    float s;
    if (ctx.args.size() != 1 || !NumberFormat::ParseFloat(ctx.args[0], s))
        return ctx.Fail("usage: wait SECONDS");
    double until = Engine::Get().time().time + s;
    // The small slack keeps a rounding error from costing one more frame. Whole frames are run, so
    // the wait can end slightly past the target, and zero or negative seconds end at once.
    for (int guard = 0; Engine::Get().time().time + 1e-6 < until; ++guard) {
        // Catches time that stands still although the scale is positive, for example once quitting
        // was requested and Step no longer runs frames.
        if (guard > 1000000) return ctx.Fail("game time does not advance (time scale 0?)");
        // Tested on every round, because any frame may set the time scale to 0.
        if (Engine::Get().time().timeScale <= 0) return ctx.Fail("game time is stopped (time scale 0)");
        ctx.Step(1);
    }
    return true;
}

// Running out of time is a failed expectation, so the handler still returns true; wrong words or
// an unknown operator fail the command itself. The limit is the last word in both forms and is
// therefore parsed before the form is chosen.
ASH_COMMAND(
    "wait-until", wait_until,
    "wait-until PATH Component.member [ARGS...] OP VALUE SECONDS, wait-until scene NAME SECONDS: runs "
    "frames until the condition holds; fails after SECONDS of frames",
    ctx) {
    auto& a = ctx.args;
    float limit;
    if (a.size() < 3 || !NumberFormat::ParseFloat(a.back(), limit) || limit < 0)
        return ctx.Fail(
            "usage: wait-until PATH Component.member OP VALUE SECONDS, or wait-until scene NAME SECONDS");
    // The literal first word picks this form, so an object addressed as just "scene" cannot be
    // waited for.
    if (a[0] == "scene") {
        if (a.size() != 3) return ctx.Fail("usage: wait-until scene NAME SECONDS");
        auto running = [&] {
            Scene& s = Engine::Get().activeScene();
            // The name alone is not enough: a scene that has the right name but is not live does
            // not end the wait.
            return s.live() && s.name() == a[1];
        };
        bool ok = ctx.StepUntil(running, limit);
        return ctx.Expect(ok, "the running scene is still '" + Engine::Get().activeScene().name() + "'");
    }
    if (a.size() < 5) return ctx.Fail("usage: wait-until PATH Component.member [ARGS...] OP VALUE SECONDS");
    // These are counted from the end because the number of call arguments varies. In "/P
    // Player.Has key == true 2" there are 6 words, so the operator is word 3 and the wanted value
    // word 4, counting from 0, and "key" is the one call argument.
    const std::string &op = a[a.size() - 3], &want = a[a.size() - 2];
    std::vector<std::string> callArgs(a.begin() + 2, a.end() - 3);
    // `last` keeps the newest reading or reason, so a time-out can report what was found at the
    // end.
    std::string last = "nothing yet", compareError;
    // The object may not exist yet (a scene still loading): that is "not yet", not a failure.
    auto holds = [&] {
        GameObject* go = CommandContext::FindObject(a[0]);
        if (!go) {
            last = "no object at '" + a[0] + "'";
            return false;
        }
        std::string value, error;
        // A failed read also counts as "not yet", so a misspelled member waits out the full limit
        // and then appears in the report.
        if (!CommandContext::ReadMember(go, a[1], callArgs, value, error)) {
            last = error;
            return false;
        }
        last = "'" + value + "'";
        bool ok = Commands::Compare(value, op, want, compareError);
        // An operator error will not go away with more frames, so it ends the wait by pretending
        // that the condition holds.
        return ok || !compareError.empty();
    };
    bool ok = ctx.StepUntil(holds, limit);
    // Must come before Expect, which would otherwise count the early end above as a passed check.
    if (!compareError.empty()) return ctx.Fail(compareError);
    return ctx.Expect(ok, last + " after " + a.back() + " s");
}

ASH_COMMAND("get", get, "get PATH Component.member [ARGS...]: prints a field, a vector component or a result",
            ctx) {
    if (ctx.args.size() < 2) return ctx.Fail("usage: get PATH Component.member [ARGS...]");
    std::string v;
    // With a tail of 0, every word after the member is a call argument.
    if (!ReadFromArgs(ctx, 0, v)) return false;
    ctx.Print(ctx.args[0] + " " + ctx.args[1] + " = " + v);
    return true;
}

ASH_COMMAND("set", set, "set PATH Component.field VALUE: writes a field", ctx) {
    if (ctx.args.size() != 3) return ctx.Fail("usage: set PATH Component.field VALUE");
    GameObject* go = ctx.Object(ctx.args[0]);
    if (!go) return false;
    std::string member, err;
    Component* c = ctx.ComponentOf(go, ctx.args[1], member);
    if (!c) return false;
    // The text after the first dot is looked up whole as a field name; the axis splitting that
    // reads allow is not applied to writes.
    const FieldInfo* f = c->typeInfo()->FindField(member);
    if (!f) return ctx.Fail("'" + std::string(c->typeName()) + "' has no field '" + member + "'");
    if (!f->fromString(*c, ctx.args[2], err)) return ctx.Fail(err);
    return true;
}

ASH_COMMAND("call", call, "call PATH Component.operation [ARGS...]: calls an operation and prints its result",
            ctx) {
    if (ctx.args.size() < 2) return ctx.Fail("usage: call PATH Component.operation [ARGS...]");
    GameObject* go = ctx.Object(ctx.args[0]);
    if (!go) return false;
    std::string member;
    Component* c = ctx.ComponentOf(go, ctx.args[1], member);
    if (!c) return false;
    std::vector<Arg> args(ctx.args.begin() + 2, ctx.args.end());
    std::string result, error;
    // Goes straight to the operations, so unlike "get" it does not read a field of the same name
    // when there are no arguments.
    if (!Registry::Invoke(*c, member, args, result, error)) return ctx.Fail(error);
    // An operation with an empty result prints nothing and still succeeds.
    if (!result.empty()) ctx.Print(ctx.args[0] + " " + ctx.args[1] + " = " + result);
    return true;
}

ASH_COMMAND(
    "expect", expect,
    "expect PATH Component.member [ARGS...] OP VALUE: checks a field, a vector component (.x .y .z .w) "
    "or the result of an operation called with ARGS",
    ctx) {
    // Four words are the least that leave a valid, possibly empty, range of call arguments once
    // the operator and value are set aside.
    if (ctx.args.size() < 4) return ctx.Fail("usage: expect PATH Component.member [ARGS...] OP VALUE");
    std::string v;
    if (!ReadFromArgs(ctx, 2, v)) return false;
    return ctx.ExpectCompare(v, ctx.args[ctx.args.size() - 2], ctx.args.back());
}

ASH_COMMAND("active", active, "active PATH: prints whether an object is active in the hierarchy", ctx) {
    if (ctx.args.size() != 1) return ctx.Fail("usage: active PATH");
    GameObject* g = ctx.Object(ctx.args[0]);
    if (!g) return false;
    ctx.Print(ctx.args[0] + " active = " + (g->activeInHierarchy() ? "true" : "false"));
    return true;
}

ASH_COMMAND("expect-active", expect_active,
            "expect-active PATH true|false: checks that an object is (in)active", ctx) {
    bool want;
    if (ctx.args.size() != 2 || !ParseBool(ctx.args[1], want))
        return ctx.Fail("usage: expect-active PATH true|false");
    GameObject* g = ctx.Object(ctx.args[0]);
    if (!g) return false;
    // The second argument is the actual state, since it is shown only when the check fails.
    return ctx.Expect(g->activeInHierarchy() == want, g->activeInHierarchy() ? "active" : "inactive");
}

ASH_COMMAND("set-active", set_active, "set-active PATH true|false: switches an object on or off", ctx) {
    bool on;
    if (ctx.args.size() != 2 || !ParseBool(ctx.args[1], on))
        return ctx.Fail("usage: set-active PATH true|false");
    GameObject* g = ctx.Object(ctx.args[0]);
    if (!g) return false;
    g->SetActive(on);
    return true;
}

ASH_COMMAND("file", file, "file /data/PATH|/assets/PATH exists|missing: checks that a file is there or not",
            ctx) {
    if (ctx.args.size() != 2 || (ctx.args[1] != "exists" && ctx.args[1] != "missing"))
        return ctx.Fail("usage: file /data/PATH exists|missing");
    std::string real;
    if (!MapFilePath(ctx.args[0], real, false))
        return ctx.Fail("paths start with /data/ or /assets/ and have no '..'");
    bool exists = files::Exists(real);
    // Comparing the two truths covers both words: a file that is absent while "missing" was asked
    // gives false == false, which passes.
    return ctx.Expect(exists == (ctx.args[1] == "exists"), exists ? "it exists" : "no such file");
}

ASH_COMMAND("write-file", write_file, "write-file /data/PATH \"TEXT\": replaces a data-folder file with TEXT",
            ctx) {
    if (ctx.args.size() != 2) return ctx.Fail("usage: write-file /data/PATH \"TEXT\"");
    std::string real, error;
    if (!MapFilePath(ctx.args[0], real, true))
        return ctx.Fail("only files under /data/ can be written, without '..'");
    // The reason comes back through the pointer, and the message shows the script's path rather
    // than the mapped one.
    if (!files::WriteAtomic(real, ctx.args[1], &error))
        return ctx.Fail("cannot write " + ctx.args[0] + ": " + error);
    return true;
}

ASH_COMMAND("delete-file", delete_file, "delete-file /data/PATH: deletes a data-folder file (it must exist)",
            ctx) {
    if (ctx.args.size() != 1) return ctx.Fail("usage: delete-file /data/PATH");
    std::string real;
    if (!MapFilePath(ctx.args[0], real, true))
        return ctx.Fail("only files under /data/ can be deleted, without '..'");
    // Tested separately so that a missing file gets its own message instead of a general delete
    // failure.
    if (!files::Exists(real)) return ctx.Fail("no file " + ctx.args[0]);
    if (!files::Delete(real)) return ctx.Fail("cannot delete " + ctx.args[0]);
    return true;
}

ASH_COMMAND("log-contains", log_contains, "log-contains \"TEXT\": checks that a log line contains TEXT",
            ctx) {
    if (ctx.args.size() != 1) return ctx.Fail("usage: log-contains \"TEXT\"");
    // The text is reported only when no line matches, so it can state the failure outright.
    return ctx.Expect(Log::Contains(ctx.args[0]), "no such log line");
}

ASH_COMMAND("print", print, "print WORDS...: prints the words", ctx) {
    std::string s;
    // Words are joined by one space whatever the spacing was in the script; spaces inside a quoted
    // word are kept.
    for (auto& a : ctx.args) s += (s.empty() ? "" : " ") + a;
    ctx.Print(s);
    return true;
}

ASH_COMMAND("expect-nothing", expect_nothing,
            "expect-nothing: the script checks nothing on purpose (otherwise a run without checks fails)",
            ctx) {
    if (!ctx.args.empty()) return ctx.Fail("usage: expect-nothing");
    // Only raises a flag on the context and counts no expectation, so `expectation` stays false.
    ctx.expectNothing = true;
    return true;
}

ASH_COMMAND("help", help, "help: lists every command with its help line", ctx) {
    // Reads the shared table, so commands registered by other subsystems are listed along with
    // these.
    for (const Command* c : Commands::All()) ctx.Print(c->help);
    return true;
}

}  // namespace ash
