/*
 * Exercises a record of thirteen translations: choosing a text by language with fallbacks,
 * reaching the texts by index, and saving and loading them as JSON. Tests that need every slot
 * filled start from AllThirteen(), and they use SaveListToJson() as a snapshot to show that a
 * refused call left the whole list unchanged.
 */
#include "localization/QARNLocalizatorTextList.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ash {
namespace {

using L = QARNLanguage;

// Each slot gets a different text, so two swapped slots would show up, and the non-ASCII
// characters carry UTF-8 through the JSON tests. Slot 10, for example, holds "t10 «ü»".
QARNLocalizatorTextList AllThirteen() {
    QARNLocalizatorTextList list;
    for (int i = 0; i < localization::kLanguageCount; ++i)
        list.SetTextViaIndex(i, "t" + std::to_string(i) + " «ü»");
    return list;
}

TEST(QARNLocalizatorTextList, PicksWithItsOwnFallbacks) {
    QARNLocalizatorTextList list;
    list.rusText = "Русский";
    list.engText = "English";
    list.gerText = "Deutsch";
    list.turText = "";
    list.korText = "한국어";
    // Turkish is empty and Italian was not filled, so both fall back to English, as does the value
    // 40. Korean answers in English even though korText has a text.
    const std::pair<L, const char*> cases[] = {
        {L::Russian, "Русский"}, {L::German, "Deutsch"},  {L::Turkish, "English"},
        {L::Korean, "English"},  {L::Italian, "English"}, {static_cast<L>(40), "English"},
    };
    for (auto& [language, expected] : cases)
        EXPECT_EQ(list.GetLocalizationText(language), expected) << static_cast<int>(language);

    // Russian is the next fallback once English is empty, and when both are empty the result is an
    // empty string.
    list.engText.clear();
    EXPECT_EQ(list.GetLocalizationText(L::Japanese), "Русский");
    list.rusText.clear();
    EXPECT_EQ(list.GetLocalizationText(L::Russian), "");
}

TEST(QARNLocalizatorTextList, IndexesOutsideTheThirteenDoNothing) {
    QARNLocalizatorTextList list = AllThirteen();
    EXPECT_EQ(list.GetTextFromIndex(12), list.jpnText);
    EXPECT_EQ(list.GetTextFromIndex(0), list.rusText);
    EXPECT_EQ(list.GetTextFromIndex(13), "");
    EXPECT_EQ(list.GetTextFromIndex(-1), "");
    // Valid indexes run from 0 to 12. The copy lets the two writes just outside that range be
    // checked against every slot at once.
    QARNLocalizatorTextList before = list;
    list.SetTextViaIndex(13, "x");
    list.SetTextViaIndex(-1, "x");
    EXPECT_EQ(list.SaveListToJson(), before.SaveListToJson());
}

TEST(QARNLocalizatorTextList, JsonRoundTrip) {
    QARNLocalizatorTextList list = AllThirteen();
    std::string json = list.SaveListToJson();
    auto j = nlohmann::json::parse(json);
    ASSERT_EQ(j.size(), 13u);
    EXPECT_EQ(j["rusText"], "t0 «ü»");
    EXPECT_EQ(j["zhoText"], "t10 «ü»");

    QARNLocalizatorTextList copy;
    // Old content in the target shows that loading overwrites it instead of filling gaps.
    copy.engText = "old";
    ASSERT_TRUE(copy.LoadListFromJson(json));
    for (int i = 0; i < localization::kLanguageCount; ++i)
        EXPECT_EQ(copy.GetTextFromIndex(i), list.GetTextFromIndex(i));

    // A key missing from the JSON clears its slot: rusText held "t0 «ü»" from the previous load
    // and is empty after this one.
    ASSERT_TRUE(copy.LoadListFromJson(R"({"engText": "only"})"));
    EXPECT_EQ(copy.engText, "only");
    EXPECT_EQ(copy.rusText, "");
}

TEST(QARNLocalizatorTextList, BadJsonChangesNothing) {
    QARNLocalizatorTextList list = AllThirteen();
    std::string before = list.SaveListToJson();
    // The four inputs fail at different points: two do not parse, one is an array instead of an
    // object, and the last is an object whose value has the wrong type. The same list is used
    // throughout, so a partial write by any of them would show.
    for (const char* bad : {"", "not json", "[1, 2]", R"({"rusText": 5})"}) {
        EXPECT_FALSE(list.LoadListFromJson(bad)) << bad;
        EXPECT_EQ(list.SaveListToJson(), before);
    }
}

TEST(QARNLocalizatorTextList, BrokenUtf8IsReplacedNotFatal) {
    QARNLocalizatorTextList list;
    // 0xC3 opens a two-byte UTF-8 sequence that is cut off here. The JSON library throws on such
    // text by default when it writes, so saving has to ask for replacement. The test leaves open
    // what stands in for the bad byte.
    list.engText = std::string("ab\xC3", 3);
    QARNLocalizatorTextList back;
    ASSERT_TRUE(back.LoadListFromJson(list.SaveListToJson()));
    EXPECT_EQ(back.engText.substr(0, 2), "ab");
}

}  // namespace
}  // namespace ash
