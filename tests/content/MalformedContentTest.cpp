// Broken data of every kind must come back as an error that names its place, never as a crash, and
// must leave the running scene as it was.
#include "editor/LevelFile.h"
#include "platform/animation/AnimationClip.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/CallList.h"
#include "platform/core/Files.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace ash {
namespace {

// Feeds malformed JSON, call arguments and level records to the engine's readers and checks that
// each is refused with an error naming where the bad value stands. A probe component registers
// fields of many kinds, so one template can break any of them by name. The fixture writes a small
// asset folder, restarts the engine on it and loads a one-object scene, and the template and scene
// tests compare against that scene after each failure. Most tests are tables: a fragment is
// wrapped into a full document, read, and the error searched for the expected text. One shared
// list of bad whole numbers is added to the tables for calls, clips and templates, so the same
// values are tried at different depths.
enum class ProbeMode { Calm, Angry };

// A field type whose reader does not check what it reads, as a careless component's might.
struct CarelessValue {
    int n = 0;
};

// Holds one field for each kind of reader under test, from plain numbers to nested calls and
// clips. The setters take an int, a narrow unsigned integer and a float, so that an argument can
// fail on the range of its parameter's type.
class MalformedProbe : public Component {
  public:
    int count = 0;
    float speed = 0;
    bool on = false;
    ProbeMode mode = ProbeMode::Calm;
    // Eight bits wide, so 300 and -1 are valid JSON integers and fit an int, yet must still be
    // refused here: the allowed range is 0 to 255.
    std::uint8_t level = 0;
    Vec3 offset{0, 0, 0};
    CallList onHit;
    AnimationClip clip;
    CarelessValue careless;
    void SetCount(int c) { count = c; }
    void SetLevel(std::uint8_t l) { level = l; }
    void SetSpeed(float s) { speed = s; }
};

}  // namespace

// These names and numbers are the two forms a JSON value may take for this enum: "Angry" and 1
// read the same. A number or name not listed, such as 5 or "Furious", is an error. The macro
// stands outside the unnamed namespace, as does the specialization after it.
ASH_ENUM_NAMES(ProbeMode, {0, "Calm"}, {1, "Angry"});

// Has to be declared before the registration below, which uses the traits for the careless field.
// A specialization that came after its first use would make the program ill-formed.
template <>
struct FieldTraits<CarelessValue> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "careless"; }
    static std::string ToString(const CarelessValue& v) { return std::to_string(v.n); }
    static bool FromString(std::string_view, CarelessValue&, std::string& err) {
        err = "not text";
        return false;
    }
    // Never fills the error text. A wrong type leaves as an exception from the JSON library, which
    // the code that reads components has to catch and turn into a placed error. For {"n":
    // "seven"}, at() succeeds and get<int>() throws type_error.302; for a bare 1, at() itself
    // throws. Either way v.n is not yet assigned.
    static bool FromJson(const nlohmann::json& j, CarelessValue& v, std::string&) {
        v.n = j.at("n").get<int>();  // throws on anything but {"n": <int>}
        return true;
    }
    static nlohmann::json ToJson(const CarelessValue& v) { return {{"n", v.n}}; }
    static bool FromArg(const Arg&, CarelessValue&, std::string& err) {
        err = "not an argument";
        return false;
    }
    static void Copy(const CarelessValue& s, CarelessValue& d) { d = s; }
};

// The strings given here are the keys used in the test data and also the names the errors print,
// so renaming a field means changing both the fragments and the expected places, such as
// "components[0].count".
ASH_REGISTER(MalformedProbe, Component) {
    t.Field("count", &MalformedProbe::count);
    t.Field("speed", &MalformedProbe::speed);
    t.Field("on", &MalformedProbe::on);
    t.Field("mode", &MalformedProbe::mode);
    t.Field("level", &MalformedProbe::level);
    t.Field("offset", &MalformedProbe::offset);
    t.Field("onHit", &MalformedProbe::onHit);
    t.Field("clip", &MalformedProbe::clip);
    t.Field("careless", &MalformedProbe::careless);
    t.Method("SetCount", &MalformedProbe::SetCount);
    t.Method("SetLevel", &MalformedProbe::SetLevel);
    t.Method("SetSpeed", &MalformedProbe::SetSpeed);
    t.Use(level::Record(
        990,
        [](const MalformedProbe& p, level::Attributes& a) {
            a.SetInt("Count", p.count);
            a.SetReal("Speed", p.speed);
        },
        [](MalformedProbe& p, const level::Attributes& a, std::string& err) {
            // Count is required and Speed optional, but a Speed that is present must still be
            // valid. The && stops at the first failure, so the error text belongs to the attribute
            // that failed: with only "Speed=1" the complaint is about the missing Count.
            return a.ReadInt("Count", p.count, err) && a.ReadOptionalReal("Speed", p.speed, err);
        }));
}

namespace {

struct Case {
    std::string data;    // the malformed part
    std::string expect;  // what the error must say, place included
};

// Joins the remembered log into one text, one entry a line, to be printed when an expectation
// about the log fails.
std::string Lines() {
    std::string s;
    for (auto& l : Log::Lines()) s += l + "\n";
    return s;
}

class MalformedContentTest : public test::EngineTest {
  protected:
    // The order matters: the base sets up first, then the files are written and assetsDir is
    // pointed at them, and only then does the engine restart. The cache is cleared before the
    // scene is loaded. If that load fails, the fatal assertion in SetUp keeps the test body from
    // running.
    void SetUp() override {
        EngineTest::SetUp();
        assets = test::MakeTempDir("ashvale-malformed");
        files::CreateDirectories(assets + "/templates");
        files::CreateDirectories(assets + "/scenes");
        Write("scenes/build.json", R"({"scenes": ["Calm"]})");
        Write("scenes/Calm.json", R"({"objects": [{"name": "Keeper"}]})");
        Write("templates/Probe.json", R"({"components": [{"type": "MalformedProbe", "count": 2}]})");
        assetsDir = assets;
        RestartEngine();
        Content::ClearCache();
        std::string err;
        ASSERT_TRUE(SceneManager::LoadSceneNow("Calm", &err)) << err;
    }
    // The engine goes down before its asset folder is deleted. The error_code form of remove_all
    // does not throw, so a file that cannot be removed does not fail the test.
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }
    // The assertion returns from this helper only; a caller carries on after a failed write,
    // though the test is already marked as failed.
    void Write(const std::string& rel, const std::string& text) {
        ASSERT_TRUE(files::WriteAtomic(assets + "/" + rel, text)) << rel;
    }
    // The running scene is exactly the calm one it was.
    void ExpectSceneUntouched(const std::string& what) {
        EXPECT_EQ(engine->activeScene().name(), "Calm") << what;
        // Keeper is the scene's single root, so a half-built object left at the top level by a
        // failed load would raise the count to 2.
        EXPECT_EQ(engine->activeScene().rootCount(), 1u) << what;
        EXPECT_NE(GameObject::Find("/Keeper"), nullptr) << what;
    }

    std::string assets;
};

// The same malformed values, wherever they stand: out-of-range and mistyped numbers, mistyped
// truth values and texts.
const std::vector<Case>& BadNumbers() {
    // Errors print the value as the JSON library writes it back, not as it was typed, which is why
    // the data 1.6e125 is expected as 1.6e+125. The "(out of range)" note appears for numbers too
    // large for the type, but not for a fraction or a value of another kind.
    static const std::string w = "expected a whole number from -2147483648 to 2147483647, got ";
    static const std::vector<Case> cases = {
        {"1.6e125", w + "1.6e+125 (out of range)"},
        {"-1e20", w + "-1e+20 (out of range)"},
        {"3.5", w + "3.5"},
        {"true", w + "true"},
        {"\"7\"", w + "\"7\""},
        {"null", w + "null"},
    };
    return cases;
}

// Strict, not fussy: values at the edges of their types are still taken.
TEST(JsonReadTest, EdgeValuesThatFitAreTaken) {
    auto j = [](const char* text) { return nlohmann::json::parse(text); };
    std::string err;
    int i = 0;
    // The first element spells out std::pair because the bare braces after it cannot decide the
    // list's type. The lowest int is written as -2147483647 - 1, since 2147483648 alone is not an
    // int literal. Numbers such as 3.0 and 1e3 parse as floating point but are whole, so an
    // integer field takes them.
    for (auto [text, want] : {std::pair{"2147483647", 2147483647},
                              {"-2147483648", -2147483647 - 1},
                              {"3.0", 3},
                              {"-0.0", 0},
                              {"1e3", 1000}}) {
        EXPECT_TRUE(jsonread::Read(j(text), i, err)) << text << ": " << err;
        EXPECT_EQ(i, want) << text;
    }
    // One step past each end of int, then two values past signed 64 bits. The last would turn into
    // -1 if it were cast to a signed 64-bit integer, and -1 fits an int, so the range has to be
    // checked on the unsigned value.
    for (const char* text : {"2147483648", "-2147483649", "9223372036854775808", "18446744073709551615"})
        EXPECT_FALSE(jsonread::Read(j(text), i, err)) << text;
    std::uint8_t small = 0;
    EXPECT_TRUE(jsonread::Read(j("255"), small, err));
    EXPECT_EQ(small, 255);
    unsigned long long big = 0;
    EXPECT_TRUE(jsonread::Read(j("18446744073709551615"), big, err)) << err;
    EXPECT_EQ(big, 18446744073709551615ULL);
    // The literal is exactly 2^64 as a double. The largest unsigned 64-bit value, 2^64 - 1, rounds
    // up to that same double, so a plain "not greater than the maximum" comparison in floating
    // point would let it through.
    EXPECT_FALSE(jsonread::Read(j("1.8446744073709552e19"), big, err)) << "2^64 does not fit";
    float f = 0;
    // The largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 below does not. Between
    // them, -7 shows that a float field also takes an integer token.
    EXPECT_TRUE(jsonread::Read(j("3.4e38"), f, err)) << err;
    EXPECT_TRUE(jsonread::Read(j("-7"), f, err));
    EXPECT_EQ(f, -7.f);
    EXPECT_FALSE(jsonread::Read(j("3.5e38"), f, err));
    double d = 0;
    EXPECT_TRUE(jsonread::Read(j("1e300"), d, err)) << "a double field takes what a float field cannot";
    // JSON text has no way to write NaN, so the value is built directly instead of parsed. The
    // next line reads the message this call leaves in err, so no other read may come between them.
    EXPECT_FALSE(jsonread::Read(nlohmann::json(std::nan("")), d, err)) << "NaN is not data";
    EXPECT_EQ(err, "expected a number of size at most 1.7976931348623157e+308, got NaN");
    ProbeMode mode = ProbeMode::Calm;
    EXPECT_TRUE(FieldTraits<ProbeMode>::FromJson(j("1"), mode, err));
    EXPECT_EQ(mode, ProbeMode::Angry);
    EXPECT_TRUE(FieldTraits<ProbeMode>::FromJson(j("\"Calm\""), mode, err));
    EXPECT_EQ(mode, ProbeMode::Calm);
}

TEST_F(MalformedContentTest, ConfiguredCallsWithBadArgumentsAreRefused) {
    // Each entry is a single call; the loop wraps it in brackets to make a list of one, hence the
    // "[0]" that starts each expected place.
    std::vector<Case> cases = {
        {R"({"method": "Hit", "bool": "yes"})", "[0]: 'bool': expected true or false, got \"yes\""},
        {R"({"method": "Hit", "bool": 1})", "[0]: 'bool': expected true or false, got 1"},
        {R"({"method": "Hit", "float": 1e300})", "[0]: 'float': expected a number of size at most"},
        {R"({"method": "Hit", "float": "fast"})", "[0]: 'float': expected a number"},
        {R"({"method": "Hit", "text": 5})", "[0]: 'text': expected a text, got 5"},
        {R"({"method": 5})", "[0]: 'method': expected a text"},
        {R"({"component": "X"})", "[0]: 'method' is required"},
        {R"({"method": "Hit", "component": ["X"]})", "[0]: 'component': expected a text"},
        {R"({"method": "Hit", "dynamic": "yes"})", "[0]: 'dynamic': expected true or false"},
        {R"({"method": "Hit", "target": 4})", "[0]: 'target': expected an object path"},
        {R"({"method": "Hit", "object": 4})", "[0]: 'object': expected an object path"},
        {R"(7)", "[0]: expected an object"},
    };
    // The number's text is pasted in as raw JSON. The entry "7" brings its own quotes and so
    // arrives as a text, while true and null arrive as bare words.
    for (auto& n : BadNumbers())
        cases.push_back({R"({"method": "Hit", "int": )" + n.data + "}", "[0]: 'int': " + n.expect});
    for (auto& c : cases) {
        CallList list;
        // The list starts with one call so that a reader that cleared it, or appended to it before
        // failing, would show in the size.
        list.Add(nullptr, "Kept", "Kept");
        std::string err;
        EXPECT_FALSE(FieldTraits<CallList>::FromJson(nlohmann::json::parse("[" + c.data + "]"), list, err))
            << c.data;
        EXPECT_THAT(err, ::testing::HasSubstr(c.expect)) << c.data;
        EXPECT_EQ(list.calls.size(), 1u) << c.data << ": a refused list keeps what it had";
    }
}

// Arguments reach operations from calls, clip events and the runner; out of range they are refused.
TEST_F(MalformedContentTest, OperationArgumentsOutOfRangeAreRefused) {
    auto* probe = GameObject::Find("/Keeper")->AddComponent<MalformedProbe>();
    struct ArgCase {
        const char* method;
        Arg arg;
        bool taken;
    } cases[] = {
        {"SetCount", 1e30f, false},
        {"SetCount", std::nanf(""), false},
        {"SetCount", std::string("5000000000"), false},
        {"SetCount", 2.75f, true},  // integer parameters drop the fraction
        {"SetLevel", 256, false},
        {"SetLevel", -1, false},
        {"SetLevel", std::string("300"), false},
        {"SetLevel", 255, true},
        {"SetSpeed", std::string("1e300"), false},
        {"SetSpeed", std::string("1e30"), true},
    };
    for (auto& c : cases) {
        std::string result, error;
        // The argument is passed as a span of one element over the table's own entry. The return
        // value says whether the method was invoked, and error is examined only for refused rows.
        EXPECT_EQ(Registry::Invoke(*probe, c.method, std::span<const Arg>(&c.arg, 1), result, error), c.taken)
            << c.method << " " << ArgToString(c.arg) << ": " << error;
        if (!c.taken) {
            EXPECT_THAT(error, ::testing::HasSubstr("out of range")) << c.method << " " << ArgToString(c.arg);
        }
    }
    // The fraction of 2.75 was cut off, not rounded, which would have given 3. The level is the
    // top value its type can hold.
    EXPECT_EQ(probe->count, 2);
    EXPECT_EQ(probe->level, 255);
}

TEST_F(MalformedContentTest, ClipsWithBadValuesAreRefused) {
    // Places inside a clip are given from the clip's own root, such as tracks[0] or events[0]. In
    // the key [0, [1, 1e300]] the first number is the time and the inner list the value, so "[1]"
    // after tracks[0] points at the second part of that value.
    std::vector<Case> cases = {
        {R"({"length": 1e300})", "'length': expected a number of size at most"},
        {R"({"length": -1})", "'length' must be a number of seconds"},
        {R"({"length": "long"})", "'length': expected a number"},
        {R"({"name": 3})", "'name': expected a text"},
        {R"({"wrapMode": 9})", "no enumeration value 9"},
        {R"({"wrapMode": 1e20})", "expected an enumeration name or number, got 1e+20"},
        {R"({"tracks": [{"property": "active", "path": 3, "keys": [[0, true]]}]})", "tracks[0]: 'path'"},
        {R"({"tracks": [{"property": "localScale", "keys": [[0, 1e300]]}]})", "tracks[0]: expected a number"},
        {R"({"tracks": [{"property": "localScale", "keys": [[1e39, 1]]}]})", "tracks[0]: key time:"},
        {R"({"tracks": [{"property": "localScale", "keys": [[0, [1, 1e300]]]}]})", "tracks[0]: [1]:"},
        {R"({"events": [{"function": "Hit", "time": 1e300}]})", "events[0]: 'time'"},
        {R"({"events": [{"function": "Hit", "float": -1e300}]})", "events[0]: 'float'"},
        {R"({"events": [{"function": "Hit", "bool": "yes"}]})", "events[0]: 'bool': expected true or false"},
        {R"({"events": [{"function": "Hit", "text": false}]})", "events[0]: 'text': expected a text"},
        {R"({"events": [{"function": "Hit", "receiver": 7}]})", "events[0]: no enumeration value 7"},
    };
    for (auto& n : BadNumbers())
        cases.push_back(
            {R"({"events": [{"function": "Hit", "int": )" + n.data + "}]}", "events[0]: 'int': " + n.expect});
    for (auto& c : cases) {
        AnimationClip clip;
        // A value from before the read, which must survive each refusal, including the case where
        // the name itself is the broken field.
        clip.name = "kept";
        std::string err;
        EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(c.data), clip, err)) << c.data;
        EXPECT_THAT(err, ::testing::HasSubstr(c.expect)) << c.data;
        EXPECT_EQ(clip.name, "kept") << c.data;
    }
}

// Each broken template is instantiated into the running scene: nothing joins it, and the log names
// the file, the object path and the field.
TEST_F(MalformedContentTest, BrokenTemplatesLogTheirPlaceAndAddNothing) {
    // Each expected text begins with the colon that follows the file name, because the loop joins
    // the two: the first case looks for "templates/Bad0.json: 'name': expected a text". This ties
    // the file and the place to a single log entry.
    std::vector<Case> cases = {
        {R"({"name": 3})", ": 'name': expected a text"},
        {R"({"tag": {}})", ": 'tag': expected a text"},
        {R"({"active": "yes"})", ": 'active': expected true or false"},
        {R"({"transform": 5})", ": transform: must be an object"},
        {R"({"transform": {"position": [1e300, 0, 0]}})", ": transform.position: [0]: expected a number"},
        {R"({"transform": {"scale": [1, 2]}})", ": transform.scale: expected a list of 3 numbers"},
        {R"({"components": {}})", ": components: must be a list"},
        {R"({"components": [{"type": 5}]})", ": components[0]: a component needs a \"type\""},
        {R"({"components": [{"type": "MalformedProbe", "count": 1.6e125}]})",
         ": components[0].count: expected a whole number"},
        {R"({"components": [{"type": "MalformedProbe", "speed": 1e300}]})",
         ": components[0].speed: expected a number"},
        {R"({"components": [{"type": "MalformedProbe", "on": 2}]})",
         ": components[0].on: expected true or false"},
        {R"({"components": [{"type": "MalformedProbe", "mode": 5}]})",
         ": components[0].mode: no enumeration value 5"},
        {R"({"components": [{"type": "MalformedProbe", "mode": "Furious"}]})",
         ": components[0].mode: unknown value 'Furious'"},
        {R"({"components": [{"type": "MalformedProbe", "level": 300}]})",
         ": components[0].level: expected a whole number from 0 to 255"},
        {R"({"components": [{"type": "MalformedProbe", "level": -1}]})",
         ": components[0].level: expected a whole number from 0 to 255"},
        {R"({"components": [{"type": "MalformedProbe", "offset": [0, "up", 0]}]})",
         ": components[0].offset: [1]: expected a number"},
        {R"({"components": [{"type": "MalformedProbe", "onHit": [{"method": "Hit", "bool": "yes"}]}]})",
         ": components[0].onHit: [0]: 'bool': expected true or false"},
        {R"({"components": [{"type": "MalformedProbe", "clip": {"events": [{"function": "Hit", "int": 1.6e125}]}}]})",
         ": components[0].clip: events[0]: 'int': expected a whole number"},
        {R"({"components": [{"type": "MalformedProbe", "careless": {"n": "seven"}}]})",
         ": components[0].careless: [json.exception.type_error.302]"},
        {R"({"components": [{"type": "Dropdown", "options": ["a", {"text": 5}]}]})",
         ": components[0].options: [1]: 'text': expected a text"},
        {R"({"children": [{"name": "A"}, {"children": [{"layer": 3.5}]}]})",
         ": children[1]/children[0]: 'layer': expected a whole number"},
        {R"({"template": 4})", ": template: expected a text"},
        {R"({"template": "Probe", "overrides": {"Nowhere": {}}})", ": overrides/Nowhere: names no object"},
        {R"({"template": "Probe", "components": [{"type": "MalformedProbe", "count": true}]})",
         ": components[0].count: expected a whole number"},
    };
    for (auto& n : BadNumbers()) cases.push_back({R"({"layer": )" + n.data + "}", ": 'layer': " + n.expect});
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // A name of its own for each case keeps an earlier template, or one already read, from
        // answering for this one.
        std::string name = "Bad" + std::to_string(i);
        Write("templates/" + name + ".json", c.data);
        // Without this, a matching line logged before this case could satisfy the checks below.
        Log::ClearMemory();
        EXPECT_EQ(Content::Instantiate(name), nullptr) << c.data;
        EXPECT_TRUE(Log::Contains("templates/" + name + ".json" + c.expect)) << c.data << "\n" << Lines();
        ExpectSceneUntouched(c.data);
        // A template that names a broken one fails too, and says which it needed.
        Write("templates/Uses" + name + ".json", R"({"children": [{"template": ")" + name + R"("}]})");
        EXPECT_EQ(Content::Instantiate("Uses" + name), nullptr) << c.data;
        EXPECT_TRUE(
            Log::Contains("Uses" + name + ".json: children[0]: template '" + name + "' is missing or broken"))
            << Lines();
    }
    // Has to come after the loop: this adds an object to the scene, and the root count would no
    // longer be 1 for the cases that follow.
    ASSERT_NE(Content::Instantiate("Probe"), nullptr) << "good templates still build: " << Lines();
}

TEST_F(MalformedContentTest, BrokenScenesFailTheirLoadAndKeepTheRunningScene) {
    // Places start at the scene's objects list and go down through children and components. The
    // careless case stops at the exception prefix, since a bare 1 fails in at() with a different
    // number than a wrong type inside "n" does. The last case is cut off in the middle of the
    // list, so it fails as JSON before any object is looked at.
    std::vector<Case> cases = {
        {R"({"objects": [{"name": "ok"}, {"layer": 1.6e125}]})",
         "objects[1]: 'layer': expected a whole number"},
        {R"({"objects": [{"components": [{"type": "MalformedProbe", "onHit": [{"method": "Hit", "bool": "yes"}]}]}]})",
         "objects[0]/components[0].onHit: [0]: 'bool': expected true or false"},
        {R"({"objects": [{"children": [{"components": [{"type": "MalformedProbe", "careless": 1}]}]}]})",
         "objects[0]/children[0]/components[0].careless: [json.exception."},
        {R"({"objects": [{"template": "Probe", "components": [{"type": "MalformedProbe", "speed": "x"}]}]})",
         "objects[0]/components[0].speed: expected a number"},
        {R"({"objects": {"a": 1}})", "'objects' must be a list"},
        {R"([1, 2])", "a scene file is a JSON object"},
        {R"({"objects": [)", "parse error"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        std::string name = "Broken" + std::to_string(i);
        Write("scenes/" + name + ".json", c.data);
        Log::ClearMemory();
        std::string err;
        EXPECT_FALSE(SceneManager::LoadSceneNow(name, &err)) << c.data;
        // The file and the place are searched for separately in the returned error; the place must
        // also have reached the log, for callers that do not pass an error string.
        EXPECT_THAT(err, ::testing::HasSubstr(name + ".json")) << c.data;
        EXPECT_THAT(err, ::testing::HasSubstr(c.expect)) << c.data;
        EXPECT_TRUE(Log::Contains(c.expect)) << c.data << "\n" << Lines();
        ExpectSceneUntouched(c.data);
        Step();  // the running scene keeps running
    }
}

TEST_F(MalformedContentTest, LevelRecordsWithBadAttributesAreRefused) {
    const std::string head = R"(<Level><Technical Version="1" CameraPos="0|0|0" CameraRot="0|0|0"/>)";
    const std::string good =
        R"(<EnvironmentObject ObjName="Probe" posX="0" posY="0" posZ="0" rotX="0" rotY="0" rotZ="0"/>)";
    // Each fragment is placed after the head and one good record, so the error has to count past
    // the good one and name record 2. The rows cover different ways to fail: 1000001 is just over
    // the limit, -1e39 fits a double but not a float, 1e400 overflows a double too, and an empty
    // attribute is no number. The last row leaves its element open, so the closing Level tag no
    // longer matches.
    std::vector<Case> parse = {
        {R"(<ItemObject ObjName="Probe" posX="1e300" posY="0" posZ="0" rotX="0" rotY="0" rotZ="0"/>)",
         "record 2 (ItemObject \"Probe\"): attribute \"posX\" is not a number within ±1000000: '1e300'"},
        // Far out of any level, or no number at all: the physics cannot hold such a place.
        {R"(<ItemObject ObjName="Probe" posX="2e30" posY="0" posZ="0" rotX="0" rotY="0" rotZ="0"/>)",
         "\"posX\" is not a number within ±1000000: '2e30'"},
        {R"(<ItemObject ObjName="Probe" posX="0" posY="nan" posZ="0" rotX="0" rotY="0" rotZ="0"/>)",
         "\"posY\" is not a number"},
        {R"(<ItemObject ObjName="Probe" posX="0" posY="0" posZ="-Infinity" rotX="0" rotY="0" rotZ="0"/>)",
         "\"posZ\" is not a number"},
        {R"(<ItemObject ObjName="Probe" posX="0" posY="0" posZ="0" rotX="0" rotY="NaN" rotZ="0"/>)",
         "\"rotY\" is not a number"},
        {R"(<ItemObject ObjName="Probe" posX="0" posY="0" posZ="0" rotX="0" rotY="0" rotZ="1000001"/>)",
         "\"rotZ\" is not a number within ±1000000"},
        {R"(<ItemObject ObjName="Probe" posX="0" posY="-1e39" posZ="0" rotX="0" rotY="0" rotZ="0"/>)",
         "\"posY\" is not a number"},
        {R"(<ItemObject ObjName="Probe" posX="0" posY="0" posZ="1e400" rotX="0" rotY="0" rotZ="0"/>)",
         "\"posZ\" is not a number"},
        {R"(<ItemObject ObjName="Probe" posX="0" posY="0" posZ="0" rotX="" rotY="0" rotZ="0"/>)",
         "\"rotX\" is not a number"},
        {R"(<ItemObject ObjName="" posX="0" posY="0" posZ="0" rotX="0" rotY="0" rotZ="0"/>)",
         "\"ObjName\" is missing"},
        {R"(<ItemObject ObjName="Probe" posX="0" posY="0" posZ="0" rotX="0" rotY="0" rotZ="0">)",
         "not a level file"},
    };
    for (auto& c : parse) {
        level::LevelDocument doc;
        std::string err;
        EXPECT_FALSE(level::Parse(head + good + c.data + "</Level>", doc, err)) << c.data;
        EXPECT_THAT(err, ::testing::HasSubstr(c.expect)) << c.data;
    }
    // Bad component attributes: the record is not rebuilt and nothing is left in the container.
    GameObject* container = GameObject::Create("Item");
    // Each text is a list of key=value pairs split at spaces, so a value cannot hold a space.
    // 3000000000 is whole but too large for an int, and "Count=" gives an attribute that is
    // present but empty, which is a different error from a missing one.
    std::vector<Case> rebuild = {
        {"Count=1.6e125", "MalformedProbe: attribute \"Count\" is not an integer: '1.6e125'"},
        {"Count=3000000000", "\"Count\" is not an integer"},
        {"Count=3.5", "\"Count\" is not an integer"},
        {"Count=", "\"Count\" is not an integer"},
        {"Count=1 Speed=1e300", "\"Speed\" is not a number: '1e300'"},
        {"Speed=1", "\"Count\" is missing"},
    };
    for (auto& c : rebuild) {
        // "Probe" is the template written in SetUp, whose component starts with a count of 2; the
        // attributes are applied on top of that.
        level::LevelRecord r{level::Container::Item, "Probe", {0, 0, 0}, {0, 0, 0}, {}};
        std::istringstream in(c.data);
        for (std::string pair; in >> pair;) {
            auto eq = pair.find('=');
            r.components.Set(pair.substr(0, eq), pair.substr(eq + 1));
        }
        std::string err;
        EXPECT_EQ(level::Rebuild(r, *container, err), nullptr) << c.data;
        EXPECT_THAT(err, ::testing::HasSubstr(c.expect)) << c.data;
        // The container is shared by the whole loop, so an object left behind by one case would
        // also fail the ones after it.
        EXPECT_EQ(container->childCount(), 0u) << c.data;
    }
    level::LevelRecord ok{level::Container::Item, "Probe", {0, 0, 0}, {0, 0, 0}, {}};
    ok.components.SetInt("Count", 7);
    std::string err;
    GameObject* g = level::Rebuild(ok, *container, err);
    ASSERT_NE(g, nullptr) << err;
    // 7 comes from the record and not from the template's 2, which shows that the attribute was
    // applied and that the container still works after the refusals.
    EXPECT_EQ(g->GetComponent<MalformedProbe>()->count, 7);
}

}  // namespace
}  // namespace ash
