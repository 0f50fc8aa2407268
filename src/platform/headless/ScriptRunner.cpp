#include "platform/headless/ScriptRunner.h"

#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>

namespace ash {
namespace {

std::map<std::string, ScriptCommand, std::less<>>& Commands() {
    static std::map<std::string, ScriptCommand, std::less<>> m;
    return m;
}

// Words separated by spaces; "double quotes" keep spaces, \" inside them is a quote.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

bool ParseVector(const std::string& s, std::vector<double>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        size_t bar = s.find('|', start);
        double d;
        if (!NumberFormat::ParseDouble(s.substr(start, bar - start), d)) return false;
        out.push_back(d);
        if (bar == std::string::npos) return true;
        start = bar + 1;
    }
}

Arg ToArg(const std::string& word) {
    return word;
}

// "/data/..." is the data folder, "/assets/..." the assets folder; nothing else is reachable.
bool MapFilePath(const std::string& p, std::string& out) {
    if (p.find("..") != std::string::npos) return false;
    auto under = [&](const char* prefix, const std::string& base) {
        std::string pre = prefix;
        if (p.rfind(pre, 0) != 0) return false;
        out = files::Join(base, p.substr(pre.size()));
        return true;
    };
    return under("/data/", Engine::Get().dataDir()) || under("/assets/", Engine::Get().assetsDir());
}

bool ReadMember(ScriptContext& ctx, const std::string& path, const std::string& dotted, std::string& value) {
    GameObject* go = ctx.Object(path);
    if (!go) return false;
    std::string member;
    Component* c = ctx.ComponentOf(go, dotted, member);
    if (!c) return false;
    const FieldInfo* f = c->typeInfo()->FindField(member);
    if (f) {
        value = f->toString(*c);
        return true;
    }
    // A getter-like operation with no arguments reads too.
    std::string error;
    if (!c->typeInfo()->FindMethods(member).empty() && Registry::Invoke(*c, member, {}, value, error))
        return true;
    return ctx.Fail("'" + std::string(c->typeName()) + "' has no field '" + member + "'");
}

}  // namespace

void ScriptContext::Print(const std::string& text) {
    std::cout << text << std::endl;
}

bool ScriptContext::Fail(const std::string& what) {
    if (failure.empty()) failure = what;
    passed = false;
    return false;
}

bool ScriptContext::Expect(bool ok, const std::string& found) {
    expectation = true;
    if (!ok) {
        passed = false;
        if (failure.empty()) failure = "found " + found;
    }
    return true;
}

bool ScriptContext::ExpectCompare(const std::string& found, const std::string& op,
                                  const std::string& expected, const std::string& shown) {
    std::string err;
    bool ok = ScriptRunner::Compare(found, op, expected, err);
    if (!err.empty()) return Fail(err);
    return Expect(ok, shown.empty() ? "'" + found + "'" : shown);
}

GameObject* ScriptContext::Object(const std::string& path) {
    GameObject* g = GameObject::Find(path);
    if (!g) Fail("no object at '" + path + "'");
    return g;
}

Component* ScriptContext::ComponentOf(GameObject* go, const std::string& dotted, std::string& member) {
    auto dot = dotted.find('.');
    if (dot == std::string::npos) {
        Fail("expected Component.member, got '" + dotted + "'");
        return nullptr;
    }
    std::string type = dotted.substr(0, dot);
    member = dotted.substr(dot + 1);
    Component* c = type == "Transform" ? &go->transform() : go->GetComponentByTypeName(type);
    if (!c) Fail("'" + go->Path() + "' has no component '" + type + "'");
    return c;
}

void ScriptContext::Step(int frames, float dt) {
    for (int i = 0; i < frames && !Engine::Get().quitRequested(); ++i) Engine::Get().Step(dt);
}

void ScriptRunner::RegisterCommand(std::string name, ScriptCommand fn) {
    Commands()[std::move(name)] = std::move(fn);
}

bool ScriptRunner::Compare(const std::string& lhs, const std::string& op, const std::string& rhs,
                           std::string& error) {
    if (op == "contains") return lhs.find(rhs) != std::string::npos;
    std::vector<double> a, b;
    bool numeric = ParseVector(lhs, a) && ParseVector(rhs, b) && a.size() == b.size();
    if (op == "~=") {
        if (!numeric) {
            error = "'~=' compares numbers";
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i] - b[i]) > 1e-4) return false;
        return true;
    }
    auto cmp = [&](auto&& x, auto&& y) -> bool {
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
        error = "unknown operator '" + op + "'";
        return false;
    };
    if (numeric && a.size() == 1) return cmp(a[0], b[0]);
    if (numeric && (op == "==" || op == "!=")) return cmp(a, b);
    return cmp(lhs, rhs);
}

// ---- the built-in commands ------------------------------------------------------------------

ASH_SCRIPT_COMMAND_NAMED("seed", seed, ctx) {
    int s;
    if (ctx.args.size() != 1 || !NumberFormat::ParseInt(ctx.args[0], s)) return ctx.Fail("usage: seed N");
    Random::Seed(static_cast<uint32_t>(s));
    return true;
}

ASH_SCRIPT_COMMAND_NAMED("pref", pref, ctx) {
    auto& a = ctx.args;
    if (a.size() == 2 && a[0] == "get") {
        ctx.Print("pref " + a[1] + " = " + Prefs::GetAsText(a[1]));
        return true;
    }
    if (a.size() == 2 && a[0] == "delete") {
        Prefs::DeleteKey(a[1]);
        return true;
    }
    if (a.size() != 3) return ctx.Fail("usage: pref int|float|text KEY VALUE, or pref get KEY");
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

ASH_SCRIPT_COMMAND_NAMED("expect-pref", expect_pref, ctx) {
    if (ctx.args.size() != 3) return ctx.Fail("usage: expect-pref KEY OP VALUE");
    return ctx.ExpectCompare(Prefs::GetAsText(ctx.args[0]), ctx.args[1], ctx.args[2]);
}

ASH_SCRIPT_COMMAND_NAMED("scene", scene, ctx) {
    if (ctx.args.size() != 1) return ctx.Fail("usage: scene NAME");
    auto op = SceneManager::LoadSceneAsync(ctx.args[0]);
    for (int i = 0; i < 3600 && !op->isDone(); ++i) ctx.Step(1);
    if (op->failed()) return ctx.Fail("scene '" + ctx.args[0] + "' failed to load: " + op->error());
    if (!op->isDone()) return ctx.Fail("scene '" + ctx.args[0] + "' still loading after 60 s");
    ctx.Step(1);  // let it start
    return true;
}

ASH_SCRIPT_COMMAND_NAMED("step", step, ctx) {
    int n = 1;
    float dt = 1.f / 60.f;
    if (ctx.args.size() >= 1 && !NumberFormat::ParseInt(ctx.args[0], n))
        return ctx.Fail("usage: step N [DT]");
    if (ctx.args.size() >= 2 && !NumberFormat::ParseFloat(ctx.args[1], dt))
        return ctx.Fail("usage: step N [DT]");
    if (n < 0 || dt <= 0) return ctx.Fail("step needs a positive count and dt");
    ctx.Step(n, dt);
    return true;
}

ASH_SCRIPT_COMMAND_NAMED("wait", wait, ctx) {
    float s;
    if (ctx.args.size() != 1 || !NumberFormat::ParseFloat(ctx.args[0], s))
        return ctx.Fail("usage: wait SECONDS");
    double until = Engine::Get().time().time + s;
    for (int guard = 0; Engine::Get().time().time + 1e-6 < until; ++guard) {
        if (guard > 1000000) return ctx.Fail("game time does not advance (time scale 0?)");
        if (Engine::Get().time().timeScale <= 0) return ctx.Fail("game time is stopped (time scale 0)");
        ctx.Step(1);
    }
    return true;
}

ASH_SCRIPT_COMMAND_NAMED("get", get, ctx) {
    if (ctx.args.size() != 2) return ctx.Fail("usage: get PATH Component.field");
    std::string v;
    if (!ReadMember(ctx, ctx.args[0], ctx.args[1], v)) return false;
    ctx.Print(ctx.args[0] + " " + ctx.args[1] + " = " + v);
    return true;
}

ASH_SCRIPT_COMMAND_NAMED("set", set, ctx) {
    if (ctx.args.size() != 3) return ctx.Fail("usage: set PATH Component.field VALUE");
    GameObject* go = ctx.Object(ctx.args[0]);
    if (!go) return false;
    std::string member, err;
    Component* c = ctx.ComponentOf(go, ctx.args[1], member);
    if (!c) return false;
    const FieldInfo* f = c->typeInfo()->FindField(member);
    if (!f) return ctx.Fail("'" + std::string(c->typeName()) + "' has no field '" + member + "'");
    if (!f->fromString(*c, ctx.args[2], err)) return ctx.Fail(err);
    return true;
}

ASH_SCRIPT_COMMAND_NAMED("call", call, ctx) {
    if (ctx.args.size() < 2) return ctx.Fail("usage: call PATH Component.operation [ARGS...]");
    GameObject* go = ctx.Object(ctx.args[0]);
    if (!go) return false;
    std::string member;
    Component* c = ctx.ComponentOf(go, ctx.args[1], member);
    if (!c) return false;
    std::vector<Arg> args;
    for (size_t i = 2; i < ctx.args.size(); ++i) args.push_back(ToArg(ctx.args[i]));
    std::string result, error;
    if (!Registry::Invoke(*c, member, args, result, error)) return ctx.Fail(error);
    if (!result.empty()) ctx.Print(ctx.args[0] + " " + ctx.args[1] + " = " + result);
    return true;
}

ASH_SCRIPT_COMMAND_NAMED("expect", expect, ctx) {
    if (ctx.args.size() != 4) return ctx.Fail("usage: expect PATH Component.field OP VALUE");
    std::string v;
    if (!ReadMember(ctx, ctx.args[0], ctx.args[1], v)) return false;
    return ctx.ExpectCompare(v, ctx.args[2], ctx.args[3]);
}

ASH_SCRIPT_COMMAND_NAMED("file", file, ctx) {
    if (ctx.args.size() != 2 || (ctx.args[1] != "exists" && ctx.args[1] != "missing"))
        return ctx.Fail("usage: file /data/PATH exists|missing");
    std::string real;
    if (!MapFilePath(ctx.args[0], real))
        return ctx.Fail("paths start with /data/ or /assets/ and have no '..'");
    bool exists = files::Exists(real);
    return ctx.Expect(exists == (ctx.args[1] == "exists"), exists ? "it exists" : "no such file");
}

ASH_SCRIPT_COMMAND_NAMED("log-contains", log_contains, ctx) {
    if (ctx.args.size() != 1) return ctx.Fail("usage: log-contains \"TEXT\"");
    return ctx.Expect(Log::Contains(ctx.args[0]), "no such log line");
}

ASH_SCRIPT_COMMAND_NAMED("print", print, ctx) {
    std::string s;
    for (auto& a : ctx.args) s += (s.empty() ? "" : " ") + a;
    ctx.Print(s);
    return true;
}

int ScriptRunner::RunText(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0, passed = 0, failed = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ScriptContext ctx;
        ctx.line = lineNo;
        std::string err;
        std::vector<std::string> words;
        if (!Tokenize(line, words, err)) {
            std::cout << name << ":" << lineNo << ": " << line << "\n  " << err << std::endl;
            ++failed;
            continue;
        }
        if (words.empty()) continue;
        ctx.command = words[0];
        ctx.args.assign(words.begin() + 1, words.end());
        auto it = Commands().find(ctx.command);
        if (it == Commands().end()) {
            std::cout << name << ":" << lineNo << ": " << line << "\n  unknown command '" << ctx.command
                      << "'" << std::endl;
            ++failed;
            continue;
        }
        bool ok = it->second(ctx) && ctx.passed;
        if (ctx.expectation && ok) ++passed;
        if (!ok) {
            ++failed;
            std::cout << name << ":" << lineNo << ": " << line << "\n  "
                      << (ctx.failure.empty() ? "failed" : ctx.failure) << std::endl;
        }
        if (Engine::Get().quitRequested()) break;
    }
    std::cout << passed << " passed, " << failed << " failed" << std::endl;
    return failed == 0 ? 0 : 1;
}

int ScriptRunner::RunFile(const std::string& path) {
    auto text = files::ReadAll(path);
    if (!text) {
        std::cout << path << ": cannot read the script\n0 passed, 1 failed" << std::endl;
        return 1;
    }
    return RunText(*text, path);
}

}  // namespace ash
