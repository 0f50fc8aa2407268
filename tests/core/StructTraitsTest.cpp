// Plain structs read and write through the one member list.
#include "platform/core/FieldTraits.h"
#include "platform/core/FieldTraitsJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ash {
namespace {
// The defaults are not zero, so a test can tell an untouched member from one that was cleared.
struct TestKick {
    float amount = 3;
    std::string label = "kick";
    std::vector<int32_t> steps;
    float phase = 0;  // not listed: working state
};
struct TestOption {
    std::string text;
    float weight = 1;
};
}  // namespace

// The unnamed namespace is closed around these two lines so that the macros expand directly in
// ash. They must come after the structs and before the first use of FieldTraits on them. A member
// left out here, such as phase, is refused as a JSON key and skipped by Copy.
ASH_STRUCT_FIELDS(TestKick, amount, label, steps);
ASH_STRUCT_FIELDS_SHORT(TestOption, text, weight);

namespace {

using KickTraits = FieldTraits<TestKick>;

TEST(StructTraitsTest, ReadsListedMembersAndRefusesTheRest) {
    struct Case {
        const char* json;
        bool ok;
        float amount;
        const char* label;
        const char* error;
    };
    // The failing rows expect 3 and "kick", the starting values: a read applies completely or not
    // at all. In the fourth row the valid label comes before the bad amount and still must not
    // stick. Errors name the member, and for a list also the index, counted from 0.
    const Case cases[] = {
        {R"({"amount": 5})", true, 5, "kick", ""},  // absent keys keep their value
        {R"({"amount": 5, "label": "big", "steps": [1, 2]})", true, 5, "big", ""},
        {R"({"amount": 5, "phase": 1})", false, 3, "kick", "no member 'phase'"},
        {R"({"label": "x", "amount": "loud"})", false, 3, "kick", "amount: "},  // nothing half-read
        {R"({"steps": [1, "two"]})", false, 3, "kick", "steps: [1]"},
        {R"([1, 2])", false, 3, "kick", "expected an object"},
    };
    for (const Case& c : cases) {
        TestKick k;
        std::string err;
        EXPECT_EQ(KickTraits::FromJson(nlohmann::json::parse(c.json), k, err), c.ok) << c.json;
        EXPECT_EQ(k.amount, c.amount) << c.json;
        EXPECT_EQ(k.label, c.label) << c.json;
        EXPECT_NE(err.find(c.error), std::string::npos) << c.json << ": " << err;
    }
}

TEST(StructTraitsTest, TextRoundTripsAndCopyLeavesWorkingState) {
    TestKick k;
    k.amount = 0.5f;
    k.steps = {4, 5};
    // A value that would show up in the text or in the copy if an unlisted member leaked through.
    k.phase = 9;
    const std::string text = KickTraits::ToString(k);
    EXPECT_EQ(text, R"({"amount":0.5,"label":"kick","steps":[4,5]})");
    TestKick back;
    std::string err;
    ASSERT_TRUE(KickTraits::FromArg(Arg(text), back, err)) << err;
    EXPECT_EQ(back.steps, k.steps);
    EXPECT_FALSE(KickTraits::FromString("{not json", back, err));

    TestKick copy;
    KickTraits::Copy(k, copy);
    EXPECT_EQ(copy.amount, 0.5f);
    EXPECT_EQ(copy.phase, 0);
}

TEST(StructTraitsTest, ShortFormStandsForTheFirstMember) {
    using O = FieldTraits<TestOption>;
    TestOption o;
    std::string err;
    ASSERT_TRUE(O::FromJson("Easy", o, err)) << err;
    EXPECT_EQ(o.text, "Easy");
    // The weight still has its default of 1, so the short form loses nothing. With a weight of 2
    // the full object is written below, though ToString gives just the text.
    EXPECT_EQ(O::ToJson(o), nlohmann::json("Easy"));
    ASSERT_TRUE(O::FromJson(nlohmann::json::parse(R"({"text": "Hard", "weight": 2})"), o, err)) << err;
    EXPECT_EQ(O::ToJson(o), nlohmann::json::parse(R"({"text": "Hard", "weight": 2.0})"));
    EXPECT_EQ(O::ToString(o), "Hard");
    // A number is accepted for a text member and becomes "7". The weight of 2 left by the previous
    // read goes back to 1.
    ASSERT_TRUE(O::FromArg(Arg(7), o, err)) << err;
    EXPECT_EQ(o.text, "7");
    EXPECT_EQ(o.weight, 1) << "a bare value resets the rest";
}

}  // namespace
}  // namespace ash
