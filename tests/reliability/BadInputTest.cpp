// Bad input at every door, as tables generated from what is registered: every automation command with
// no words, too many and a wrong kind of word; every command-line option with a missing or malformed
// value; every configured call in every template and scene with arguments of the wrong type. Each
// case must end in one clear error that says where, a failed run, and no crash.
#include "support/TestEngine.h"

#include "platform/content/Content.h"
#include "platform/core/Commands.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/headless/ScriptRunner.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <regex>

namespace ash::test {
namespace {

namespace fs = std::filesystem;

// ---- automation commands ----------------------------------------------------------------------

// A word the help line names as a number ("N", "X1", "SECONDS") or as one of a few choices
// ("true|false", "down|up|press"): the places where a word of the wrong kind can be given.
std::string WrongWordFor(const std::string& word) {
    static const std::regex number(
        R"(\[?(N|X|Y|Z|X\d|Y\d|DT|SECONDS|FRAMES|SLOT|COUNT|HEIGHT|DISTANCE|X\|Y\|Z)\]?)");
    static const std::regex choice(R"(\[?[a-z]+(\|[a-z]+)+\]?)");
    if (std::regex_match(word, number)) return "seven";
    if (std::regex_match(word, choice)) return "neither";
    return {};
}

struct CommandCase {
    std::string line, what;
};

std::vector<CommandCase> CommandCases() {
    std::vector<CommandCase> out;
    for (const Command* c : Commands::All()) {
        if (c->minArgs > 0) out.push_back({c->name, "no words"});
        if (c->maxArgs != Command::kAnyCount) {
            std::string line = c->name;
            for (size_t i = 0; i <= c->maxArgs; ++i) line += " x";
            out.push_back({line, "too many words"});
        }
        for (const auto& form : c->forms)
            for (size_t at = 0; at < form.size(); ++at) {
                std::string wrong = WrongWordFor(form[at]);
                if (wrong.empty()) continue;
                // The form's own leading words (a sub-command such as "pref get") stay; the others are
                // plain words, the one under test of the wrong kind.
                std::string line = c->name;
                for (size_t i = 0; i <= at; ++i) {
                    const std::string& w = form[i];
                    bool literal = i == 0 && WrongWordFor(w).empty() &&
                                   std::islower(static_cast<unsigned char>(w[0])) &&
                                   w.find('|') == std::string::npos;
                    line += " " + (i == at ? wrong : literal ? w : std::string("x"));
                }
                for (size_t i = at + 1; i < form.size(); ++i)
                    if (form[i].front() != '[' && form[i].find("...") == std::string::npos) line += " x";
                out.push_back({line, "a wrong word for " + form[at]});
            }
    }
    return out;
}

class BadInput : public EngineTest {};

TEST_F(BadInput, EveryCommandRefusesMissingExtraAndWrongWordsClearly) {
    Log::SetConsoleLevel(LogLevel::Error);
    const auto cases = CommandCases();
    ASSERT_FALSE(cases.empty());
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.line + " (" + c.what + ")");
        testing::internal::CaptureStdout();
        int rc = ScriptRunner::RunText(c.line + "\n", "bad.ash");
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, 1) << out;
        // "bad.ash:1: LINE" and then the reason, on a line of its own.
        const std::string where = "bad.ash:1: " + c.line + "\n  ";
        size_t at = out.find(where);
        ASSERT_NE(at, std::string::npos) << out;
        std::string reason =
            out.substr(at + where.size(), out.find('\n', at + where.size()) - at - where.size());
        EXPECT_NE(reason, "failed") << "the reason must say what is wrong";
        EXPECT_EQ(reason.find("threw"), std::string::npos) << reason;
        EXPECT_EQ(out.find("bad.ash:1:", at + 1), std::string::npos) << "one error per line: " << out;
        // Every case starts from an empty scene again.
        ASSERT_TRUE(engine);
        RestartEngine();
    }
}

// ---- command-line options ---------------------------------------------------------------------

struct GameRun {
    int status = -1;  // exit status; -1 when it died of a signal
    std::string output;
};

GameRun RunGame(const std::vector<std::string>& args) {
    std::string cmd = std::string(ASH_GAME_BINARY);
    for (const std::string& a : args) {
        std::string quoted = "'";
        for (char ch : a) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        cmd += " " + quoted + "'";
    }
    cmd += " 2>&1";
    GameRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Option {
    std::string name, type;  // "--seed", "UINT" (empty for a flag)
};

// The options as the game's own --help lists them.
std::vector<Option> Options() {
    std::vector<Option> out;
    static const std::regex line(R"(^\s+(?:-\w,)?(--[\w-]+)\s+([A-Z][A-Z:]*)?\s)");
    std::string help = RunGame({"--help"}).output;
    std::istringstream in(help);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line) && m[1] != "--help") out.push_back({m[1], m[2]});
    }
    return out;
}

// Values of the wrong form for an option's type as --help writes it: "UINT", "TEXT:FILE",
// "INT:NONNEGATIVE". Every text value must be refused when empty.
std::vector<std::string> MalformedValuesFor(const std::string& type) {
    const std::string base = type.substr(0, type.find(':'));
    std::vector<std::string> out;
    if (base == "INT" || base == "UINT") out = {"seven", "1.5", "99999999999999999999"};
    if (base == "UINT" || type.ends_with(":NONNEGATIVE")) out.push_back("-1");
    if (base == "TEXT") out.push_back("");
    if (type.ends_with(":FILE")) out.push_back("/nonexistent/ashvale-file");
    if (type.ends_with(":DIR")) out.push_back("/nonexistent/ashvale-dir");
    return out;
}

TEST_F(BadInput, EveryOptionRefusesAMissingOrMalformedValueClearly) {
    const auto options = Options();
    ASSERT_GE(options.size(), 5u) << "the option list could not be read from --help";
    const std::string data = dataDir + "/options";
    for (const Option& o : options) {
        std::vector<std::vector<std::string>> runs;
        if (o.type.empty()) {
            runs.push_back({o.name + "=maybe"});
        } else {
            runs.push_back({o.name});  // the value is missing
            for (const std::string& v : MalformedValuesFor(o.type)) runs.push_back({o.name, v});
            EXPECT_FALSE(MalformedValuesFor(o.type).empty()) << "no malformed values known for " << o.type;
        }
        for (auto args : runs) {
            // Headless and brief, so that a value taken by mistake shows as a run that succeeds; the
            // option under test comes last, so a missing value is not taken from the next option.
            if (o.name != "--frames") args.insert(args.begin(), {"--frames", "1"});
            if (o.name != "--headless") args.insert(args.begin(), "--headless");
            if (o.name != "--data-dir") args.insert(args.begin(), {"--data-dir", data});
            std::string shown;
            for (auto& a : args) shown += " '" + a + "'";
            SCOPED_TRACE("ashvale" + shown);
            GameRun r = RunGame(args);
            EXPECT_NE(r.status, -1) << "died of a signal:\n" << r.output;
            EXPECT_NE(r.status, 0) << "accepted:\n" << r.output;
            EXPECT_NE(r.output.find(o.name), std::string::npos) << "the error must name the option:\n"
                                                                << r.output;
        }
    }
}

// ---- configured calls in templates and scenes --------------------------------------------------

// Each wrong value for an argument or setting of a configured call.
const std::vector<std::pair<std::string, nlohmann::json>>& WrongCallValues() {
    static const std::vector<std::pair<std::string, nlohmann::json>> v = {
        {"bool", "yes"}, {"int", "seven"}, {"int", 1.6e125}, {"float", "fast"},    {"text", 5},
        {"object", 7},   {"method", 5},    {"target", 7},    {"component", false}, {"dynamic", "yes"}};
    return v;
}

// Every configured call (an object with a "method") anywhere in `j`, by JSON pointer.
void FindCalls(const nlohmann::json& j, const nlohmann::json::json_pointer& at,
               std::vector<nlohmann::json::json_pointer>& out) {
    if (j.is_object()) {
        if (j.contains("method") && j.contains("target") + j.contains("component") + j.contains("bool") +
                                            j.contains("int") + j.contains("float") + j.contains("text") >
                                        0)
            out.push_back(at);
        for (auto& [k, v] : j.items()) FindCalls(v, at / k, out);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) FindCalls(j[i], at / i, out);
    }
}

// Builds a template file, or each object of a scene file, as the game does; the first error.
std::string BuildAll(const nlohmann::json& doc, const std::string& file) {
    std::string error;
    if (doc.contains("objects")) {
        for (size_t i = 0; i < doc["objects"].size() && error.empty(); ++i)
            Content::BuildNode(doc["objects"][i], file, "objects[" + std::to_string(i) + "]", error);
    } else {
        Content::BuildNode(doc, file, "", error);
    }
    return error;
}

TEST_F(BadInput, EveryConfiguredCallRefusesArgumentsOfTheWrongType) {
    Log::SetConsoleLevel(LogLevel::Error);
    size_t calls = 0;
    for (const char* folder : {"templates", "scenes"})
        for (const std::string& path : files::List(assetsDir + "/" + folder, "*.json", true)) {
            auto doc = nlohmann::json::parse(*files::ReadAll(path), nullptr, false);
            if (doc.is_discarded()) continue;
            std::vector<nlohmann::json::json_pointer> found;
            FindCalls(doc, nlohmann::json::json_pointer(), found);
            if (found.empty()) continue;
            const std::string file = fs::relative(path, assetsDir).string();
            ASSERT_EQ(BuildAll(doc, file), "") << file << " must build as it is";
            for (const auto& at : found) {
                ++calls;
                for (const auto& [key, wrong] : WrongCallValues()) {
                    // An argument is only changed where the call has one of that kind.
                    bool argument =
                        key == "bool" || key == "int" || key == "float" || key == "text" || key == "object";
                    if (argument && !doc[at].contains(key)) continue;
                    nlohmann::json bad = doc;
                    bad[at][key] = wrong;
                    SCOPED_TRACE(file + " " + at.to_string() + " \"" + key + "\": " + wrong.dump());
                    std::string error;
                    EXPECT_NO_THROW(error = BuildAll(bad, file));
                    EXPECT_NE(error.find(file + ": "), std::string::npos) << "names the file: " << error;
                    EXPECT_NE(error.find("'" + key + "'"), std::string::npos) << "names the field: " << error;
                }
            }
        }
    EXPECT_GT(calls, 0u) << "no configured calls found in the assets";
}

}  // namespace
}  // namespace ash::test
