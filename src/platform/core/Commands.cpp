/*
 * Keeps the table of automation commands and gives their handlers the means to find objects, read
 * members, advance frames and record an outcome. Registration parses the usage part of a help line
 * into forms and word limits, so help text is data here as well as documentation. A member read
 * goes from path to object to component to a registered field or operation and ends as text, which
 * Compare turns back into numbers where it can. Static helpers hand back an error string, and the
 * context methods record it as the command's failure.
 */
#include "platform/core/Commands.h"

#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Registry.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

namespace ash {
namespace {

// A function-local static is built on first use, so commands registered during static
// initialization in any source file find it ready. The transparent comparator lets Find search
// with a string_view without building a string.
std::map<std::string, Command, std::less<>>& Table() {
    static std::map<std::string, Command, std::less<>> m;
    return m;
}

// Every part between bars must parse: "1|2.5" gives {1, 2.5} and a plain number gives one element.
// On failure `out` still holds the parts read before the bad one.
bool ParseVector(const std::string& s, std::vector<double>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        size_t bar = s.find('|', start);
        double d;
        // For the last part `bar` is npos, so the count is huge and substr clamps it to the end of
        // the string.
        if (!NumberFormat::ParseDouble(s.substr(start, bar - start), d)) return false;
        out.push_back(d);
        if (bar == std::string::npos) return true;
        start = bar + 1;
    }
}

// "Crate[1]" -> ("Crate", 1); a part without a subscript is the first of its name.
bool SplitIndex(std::string_view part, std::string_view& name, int& index) {
    index = 0;
    name = part;
    if (part.empty() || part.back() != ']') return true;
    auto open = part.rfind('[');
    if (open == std::string_view::npos) return true;
    // For "Crate[12]" `open` is 5 and the size is 9, so 9 - 5 - 2 = 2 characters, "12", are
    // parsed. A subscript that is negative or not a number makes the whole path fail instead of
    // becoming part of the name.
    if (!NumberFormat::ParseInt(part.substr(open + 1, part.size() - open - 2), index) || index < 0)
        return false;
    name = part.substr(0, open);
    return true;
}

// The index-th object named `name` in `list`.
template <class List>
GameObject* Nth(const List& list, std::string_view name, int& index) {
    // Only name matches count `index` down, and the caller sees the reduced value, so a search can
    // go on in a second list where the first one ended.
    for (auto& g : list)
        if (g->name == name && index-- == 0) return g.get();
    return nullptr;
}

int ComponentIndex(std::string_view axis) {
    if (axis == "x" || axis == "r") return 0;
    if (axis == "y" || axis == "g") return 1;
    if (axis == "z" || axis == "b") return 2;
    if (axis == "w" || axis == "a") return 3;
    return -1;
}

bool ReadPlain(Component& c, const std::string& member, const std::vector<std::string>& callArgs,
               std::string& value, std::string& error) {
    // A field is considered only when there are no call arguments. With arguments, or when no
    // field has the name, the member is looked up as an operation.
    if (callArgs.empty())
        if (const FieldInfo* f = c.typeInfo()->FindField(member)) {
            value = f->toString(c);
            return true;
        }
    if (!c.typeInfo()->FindMethods(member).empty()) {
        std::vector<Arg> args(callArgs.begin(), callArgs.end());
        return Registry::Invoke(c, member, args, value, error);
    }
    error = "'" + std::string(c.typeName()) + "' has no " + (callArgs.empty() ? "field" : "operation") +
            " '" + member + "'";
    return false;
}

}  // namespace

void CommandContext::Print(const std::string& text) {
    std::cout << text << std::endl;
}

// The first failure text is kept, because later ones are often only consequences of it.
bool CommandContext::Fail(const std::string& what) {
    if (failure.empty()) failure = what;
    passed = false;
    return false;
}

// The return value says that the check was carried out, not that it held. A handler can return it
// directly, and a failed check shows only in `passed`.
bool CommandContext::Expect(bool ok, const std::string& found) {
    expectation = true;
    if (!ok) {
        passed = false;
        if (failure.empty()) failure = "found " + found;
    }
    return true;
}

bool CommandContext::ExpectCompare(const std::string& found, const std::string& op,
                                   const std::string& expected, const std::string& shown) {
    std::string err;
    bool ok = Commands::Compare(found, op, expected, err);
    // Compare returns false both for a comparison that does not hold and for one it cannot make;
    // only `err` tells them apart. The second case is not counted as an expectation.
    if (!err.empty()) return Fail(err);
    return Expect(ok, shown.empty() ? "'" + found + "'" : shown);
}

GameObject* CommandContext::FindObject(const std::string& path) {
    if (path.find('[') == std::string::npos) return GameObject::Find(path);
    std::string_view rest = path;
    if (rest.empty() || rest.front() != '/') return nullptr;  // subscripts need a full path
    rest.remove_prefix(1);
    Engine& e = Engine::Get();
    GameObject* cur = nullptr;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        // Without another slash the rest becomes empty, which ends the loop after this part.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        std::string_view name;
        int index;
        if (!SplitIndex(part, name, index)) return nullptr;
        if (!cur) {
            cur = Nth(e.activeScene().roots(), name, index);
            // `index` carries on from the active scene's roots: with one Crate there, "/Crate[2]"
            // arrives here as 1 and picks the second Crate among the persistent roots.
            if (!cur) cur = Nth(e.persistentScene().roots(), name, index);
        } else if (name.size() > 1 && name.front() == '#') {
            cur = cur->FindChild(name);
        } else {
            cur = Nth(cur->children(), name, index);
        }
        if (!cur) return nullptr;
    }
    return cur;
}

GameObject* CommandContext::Object(const std::string& path) {
    GameObject* g = FindObject(path);
    if (!g) Fail("no object at '" + path + "'");
    return g;
}

namespace {
// "Player.hp" on the object: the component and the rest after the first dot, or null with `error`.
Component* FindComponent(GameObject* go, const std::string& dotted, std::string& member, std::string& error) {
    // Splitting at the first dot leaves "position.y" as the member of "Transform.position.y";
    // ReadMember splits off the axis later.
    auto dot = dotted.find('.');
    if (dot == std::string::npos) {
        error = "expected Component.member, got '" + dotted + "'";
        return nullptr;
    }
    std::string type = dotted.substr(0, dot);
    member = dotted.substr(dot + 1);
    Component* c = type == "Transform" ? &go->transform() : go->GetComponentByTypeName(type);
    if (!c) error = "'" + go->Path() + "' has no component '" + type + "'";
    return c;
}
}  // namespace

Component* CommandContext::ComponentOf(GameObject* go, const std::string& dotted, std::string& member) {
    std::string error;
    Component* c = FindComponent(go, dotted, member, error);
    if (!c) Fail(error);
    return c;
}

bool CommandContext::ReadMember(GameObject* go, const std::string& dotted,
                                const std::vector<std::string>& callArgs, std::string& value,
                                std::string& error) {
    std::string member;
    Component* c = FindComponent(go, dotted, member, error);
    if (!c) return false;
    // With call arguments the whole member is taken as an operation name, so an axis can be picked
    // only from a field or an operation called without arguments.
    auto last = member.rfind('.');
    if (last == std::string::npos || callArgs.size() > 0)
        return ReadPlain(*c, member, callArgs, value, error);
    // "position.y": one component of a vector value.
    int axis = ComponentIndex(std::string_view(member).substr(last + 1));
    if (axis < 0) {
        error = "'" + member.substr(last + 1) + "' is not x, y, z or w";
        return false;
    }
    std::string whole;
    if (!ReadPlain(*c, member.substr(0, last), {}, whole, error)) return false;
    std::vector<double> parts;
    // The axis must exist in the value that was read: "z" is 2, so it is refused for "1|2", which
    // has two parts.
    if (!ParseVector(whole, parts) || static_cast<size_t>(axis) >= parts.size()) {
        error = "'" + member.substr(0, last) + "' is '" + whole + "', which has no component '" +
                member.substr(last + 1) + "'";
        return false;
    }
    value = NumberFormat::Invariant(static_cast<float>(parts[static_cast<size_t>(axis)]));
    return true;
}

void CommandContext::Step(int frames, float dt) {
    // Quitting is tested before each frame, so a quit raised during one frame prevents the next.
    for (int i = 0; i < frames && !Engine::Get().quitRequested(); ++i) Engine::Get().Step(dt);
}

// The limit counts frames rather than game time, so the wait ends even if game time stands still.
// For 0.02 s, 0.02 * 60 = 1.2 rounds up to 2 frames. `done` is tested before the first frame and
// after the last, up to 3 times here, and once for a limit of 0.
bool CommandContext::StepUntil(const std::function<bool()>& done, float seconds) {
    const float dt = 1.f / 60.f;
    int frames = static_cast<int>(std::ceil(seconds / dt));
    for (int i = 0; i <= frames; ++i) {
        if (done()) return true;
        if (i == frames || Engine::Get().quitRequested()) break;
        Engine::Get().Step(dt);
    }
    return false;
}

namespace {

// Words of a signature; "quoted words" stay one word.
std::vector<std::string> SignatureWords(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        if (i >= s.size()) break;
        size_t end = s[i] == '"' ? s.find('"', i + 1) : s.find(' ', i);
        // A quoted word ends just past its closing quote and keeps both quotes; without a closing
        // quote it runs to the end of the signature.
        end = end == std::string_view::npos ? s.size() : end + (s[i] == '"' ? 1 : 0);
        out.emplace_back(s.substr(i, end - i));
        i = end;
    }
    return out;
}

// The limits span all forms: the three forms of "pref" have 3, 2 and 2 words, which gives minArgs
// 2 and maxArgs 3. A count inside the range may still fit no single form, so handlers check their
// words themselves.
void DescribeArity(Command& c) {
    std::string usage = c.Usage();
    // "pref int|float|text KEY VALUE, pref get KEY": a new form starts where ", NAME " does.
    const std::string next = ", " + c.name + " ";
    // These views point into `usage`, which must stay unchanged while they are in use.
    std::vector<std::string_view> forms;
    std::string_view rest = usage;
    for (size_t at; (at = rest.find(next)) != std::string_view::npos; rest.remove_prefix(at + 2))
        forms.push_back(rest.substr(0, at));
    forms.push_back(rest);
    c.minArgs = Command::kAnyCount;
    c.maxArgs = 0;
    c.forms.clear();
    for (std::string_view f : forms) {
        std::vector<std::string> words = SignatureWords(f);
        if (!words.empty()) words.erase(words.begin());  // the command's name
        size_t required = 0, most = 0;
        for (const std::string& w : words) {
            // kAnyCount is the largest size_t, so adding one more word to it would wrap to 0; the
            // else branch prevents that.
            if (w.find("...") != std::string::npos)
                most = Command::kAnyCount;
            else if (most != Command::kAnyCount)
                ++most;
            // A "..." word may stand for no words at all, so "print WORDS..." requires none.
            if (w.front() != '[' && w.find("...") == std::string::npos) ++required;
        }
        c.minArgs = std::min(c.minArgs, required);
        c.maxArgs = std::max(c.maxArgs, most);
        c.forms.push_back(std::move(words));
    }
}

}  // namespace

std::string Command::Usage() const {
    size_t colon = help.find(": ");
    if (colon == std::string::npos) colon = help.back() == ':' ? help.size() - 1 : help.size();
    return help.substr(0, colon);
}

void Commands::Register(Command command) {
    // The limits are derived while `command` still owns its help text, before it is moved into the
    // table. Registering a name again replaces the earlier command.
    DescribeArity(command);
    std::string name = command.name;
    Table()[std::move(name)] = std::move(command);
}

// The pointer leads into the map's own node, so it stays valid when other commands are registered
// later.
const Command* Commands::Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<const Command*> Commands::All() {
    std::vector<const Command*> out;
    for (auto& [name, c] : Table()) out.push_back(&c);
    return out;
}

bool Commands::Compare(const std::string& lhs, const std::string& op, const std::string& rhs,
                       std::string& error) {
    if (op == "contains") return lhs.find(rhs) != std::string::npos;
    if (op == "!contains") return lhs.find(rhs) == std::string::npos;
    std::vector<double> a, b;
    // Both sides must parse and have the same number of parts; otherwise they are compared as
    // text.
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
    // Single numbers compare by value, so "10" > "9" holds although the text order is the reverse.
    // Vectors get only equality this way; ordering them falls through to text.
    if (numeric && a.size() == 1) return cmp(a[0], b[0]);
    if (numeric && (op == "==" || op == "!=")) return cmp(a, b);
    return cmp(lhs, rhs);
}

}  // namespace ash
