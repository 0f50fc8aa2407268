/*
 * Checks QARNLocalizator from its first start to its text lookups, its change notices and its use
 * through the registry. The tests add a localizator, set preferences and fields, and call Step(),
 * which starts it and makes it take its language from the saved name or, with none saved, from the
 * phone. Lookups then go by id or by key through the current language and the default one. A
 * change of language is saved and then announced to the connected listeners.
 */
#include "LocalizationFixture.h"
#include "platform/device/Services.h"

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"

#include <variant>

namespace ash::test {
namespace {

using L = QARNLanguage;

TEST_F(LocalizationTest, FirstStartFollowsThePhoneWhenSupported) {
    struct Case {
        SystemLanguage phone;
        bool italianFlag;
        L defaultLanguage;
        const char* expectedPref;
        L expected;
    };
    // Ukrainian and Belarusian phones lead to Russian. Italian counts only when its flag is set,
    // so the same phone gives English without it and Italian with it. A phone language that is not
    // supported gives defaultLanguage, as Traditional Chinese does with German.
    const Case cases[] = {
        {SystemLanguage::Ukrainian, false, L::English, "Russian", L::Russian},
        {SystemLanguage::Belarusian, false, L::English, "Russian", L::Russian},
        {SystemLanguage::Italian, false, L::English, "English", L::English},
        {SystemLanguage::Italian, true, L::English, "Italian", L::Italian},
        {SystemLanguage::ChineseTraditional, false, L::German, "German", L::German},
        {SystemLanguage::Unknown, false, L::Russian, "Russian", L::Russian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(device::SystemLanguageName(c.phone));
        // A name saved by the case before would win over the phone, so every case starts from a
        // new engine and empty preferences.
        RestartEngine();
        Prefs::DeleteAll();
        Services::Get().Install<FixedDeviceInfo>(8, c.phone);
        auto* loc = AddLocalizator();
        // The flag and the default language have to be set before Step(), because the start is
        // what reads them.
        loc->Italian = c.italianFlag;
        loc->defaultLanguage = c.defaultLanguage;
        Step();
        EXPECT_EQ(Prefs::GetString("Language"), c.expectedPref);
        EXPECT_EQ(loc->currLanguage, c.expected);
    }
}

TEST_F(LocalizationTest, LanguageEngineChoosesBeforeTheLocalizatorStarts) {
    Services::Get().Install<FixedDeviceInfo>(8, SystemLanguage::Italian);
    AddLanguageEngine();
    // Italian is not one of the engine's ten, so it saves English at once. The localizator then
    // finds a saved name and no longer asks the phone.
    EXPECT_EQ(Prefs::GetString("Language"), "English");
    auto* loc = AddLocalizator();
    loc->currLanguage = L::Russian;  // so that taking English is visible
    Step();
    EXPECT_EQ(loc->currLanguage, L::English);
    EXPECT_EQ(LanguageEngine::Instance()->language, LanguageEngine::Language::english);
}

TEST_F(LocalizationTest, SavedNameIsTakenExactly) {
    Services::Get().Install<FixedDeviceInfo>(8, SystemLanguage::Russian);
    Prefs::SetString("Language", "Korean");
    auto* loc = AddLocalizator();
    Step();
    // The saved name wins over the Russian phone.
    EXPECT_EQ(loc->currLanguage, L::Korean);

    RestartEngine();
    Prefs::SetString("Language", "korean");
    loc = AddLocalizator();
    loc->currLanguage = L::Spanish;
    Step();
    // Case matters: "korean" matches no language, so the localizator keeps the one it had, and the
    // saved string is not rewritten.
    EXPECT_EQ(loc->currLanguage, L::Spanish);
    EXPECT_EQ(Prefs::GetString("Language"), "korean");
}

TEST_F(LocalizationTest, LookupsFallBackToTheDefaultLanguageThenTheKey) {
    // Id 3 and the key "twice" each stand in two records, and a lookup takes the first match. The
    // key "other" still reaches its record, although id 3 leads to the earlier one.
    auto* loc = AddLocalizator({
        Record(1, "greeting", {{L::Russian, "Привет"}, {L::English, "Hello"}}),
        Record(2, "blank", {{L::Russian, "Пусто"}}),
        Record(3, "twice", {{L::English, "first"}}),
        Record(3, "other", {{L::English, "second by id"}}),
        Record(4, "twice", {{L::English, "second by key"}}),
        Record(5, "german", {{L::German, "Deutsch"}, {L::English, "German"}}),
    });
    // This still counts, because the localizator reads the preference in the Step() that follows.
    Prefs::SetString("Language", "German");
    Step();
    ASSERT_EQ(loc->currLanguage, L::German);

    struct Case {
        L current;
        std::variant<int, std::string> lookup;
        std::string expected;
    };
    // A lookup tries the current language, then the default one, English here. "blank" has only a
    // Russian text, so in German both are empty: the lookup by key gives the key itself, and the
    // one by id gives an empty string. Language 42 does not exist and ends at the English text,
    // like Japanese, which record 5 does not have.
    const Case cases[] = {
        {L::German, "greeting", "Hello"},
        {L::German, 1, "Hello"},
        {L::German, "blank", "blank"},
        {L::German, 2, ""},
        {L::German, "nothing", "nothing"},
        {L::German, "german", "Deutsch"},
        {L::German, "twice", "first"},
        {L::German, 3, "first"},
        {L::German, "other", "second by id"},
        {L::Russian, "blank", "Пусто"},
        {L::Russian, 1, "Привет"},
        {L::Japanese, 5, "German"},
        {static_cast<L>(42), 5, "German"},
    };
    for (const Case& c : cases) {
        loc->currLanguage = c.current;
        std::string got = std::holds_alternative<int>(c.lookup)
                              ? loc->GetLocalizationText(std::get<int>(c.lookup))
                              : loc->GetLocalizationText(std::get<std::string>(c.lookup));
        // index() is 0 for a number and 1 for a string, so it tells which kind of lookup to print.
        EXPECT_EQ(got, c.expected) << "language " << static_cast<int>(c.current) << ", lookup "
                                   << (c.lookup.index() ? std::get<std::string>(c.lookup)
                                                        : std::to_string(std::get<int>(c.lookup)));
    }
    // The current language plays no part here. Record 2 has no English text, and the result is
    // empty, not the key.
    EXPECT_EQ(loc->GetDefaultLanguageText(*loc->bd.FindById(5)), "German");
    EXPECT_EQ(loc->GetDefaultLanguageText(*loc->bd.FindById(2)), "");
}

TEST_F(LocalizationTest, MissingIdGivesEmptyTextAndOneLogLine) {
    auto* loc = AddLocalizator({Record(1, "a", {{L::English, "A"}})});
    Step();
    EXPECT_EQ(loc->GetLocalizationText(777), "");
    EXPECT_EQ(Log::Count("777"), 1u);
    // For a key that is in no record the added texts are dropped too, and the key is not returned,
    // unlike with GetLocalizationText().
    EXPECT_EQ(loc->GetLocalizationTextWithAddText("absent", "<", ">"), "");
    EXPECT_EQ(Log::Count("'absent'"), 1u);
}

TEST_F(LocalizationTest, AddedTextsWrapTheTranslation) {
    auto* loc = AddLocalizator({
        Record(1, "level", {{L::English, "Level"}}),
        Record(2, "untranslated", {{L::Korean, "없음"}}),
    });
    Prefs::SetString("Language", "English");
    Step();
    // A single added text goes after the translation. With two, the first goes before it and the
    // second after, so the next line gives the same result.
    EXPECT_EQ(loc->GetLocalizationTextWithAddText("level", " 3"), "Level 3");
    EXPECT_EQ(loc->GetLocalizationTextWithAddText("level", "", " 3"), "Level 3");
    EXPECT_EQ(loc->GetLocalizationTextWithAddText("level", "[", "]"), "[Level]");
    // The record exists but has neither a current nor a default text, so the brackets close around
    // nothing. A missing record would give no brackets at all.
    EXPECT_EQ(loc->GetLocalizationTextWithAddText("untranslated", "[", "]"), "[]");
}

TEST_F(LocalizationTest, SetGameLanguageSavesAndNotifiesAfterTheChange) {
    auto* loc = AddLocalizator();
    Step();
    std::vector<std::string> seen;
    // The listener asks the localizator for its language during the call. Each entry therefore
    // shows both the value that was sent and the one already in force.
    Connection c = QARNLocalizator::LanguageChanged().Connect([&](L l) {
        seen.push_back(std::string(localization::LanguageName(l)) + "/" + loc->GetCurrentLanguageName());
    });

    loc->SetGameLanguage(L::Portuguese);
    EXPECT_EQ(Prefs::GetString("Language"), "Portuguese");
    // A number outside the enum is turned into English before it is saved and announced.
    loc->SetGameLanguage(static_cast<L>(-3));
    EXPECT_EQ(Prefs::GetString("Language"), "English");
    c.Disconnect();
    // Nobody is connected any more, so Arabic does not appear in the list.
    loc->SetGameLanguage(L::Arabic);
    EXPECT_EQ(seen, (std::vector<std::string>{"Portuguese/PORTUGUÊS", "English/ENGLISH"}));
}

TEST_F(LocalizationTest, SubscriptionEndsWithItsOwner) {
    auto* loc = AddLocalizator();
    int calls = 0;
    {
        // The subscription lives as long as this variable. It ends with the block, so only the
        // Turkish change is counted.
        Connection c = QARNLocalizator::LanguageChanged().Connect([&](L) { ++calls; });
        loc->SetGameLanguage(L::Turkish);
    }
    loc->SetGameLanguage(L::Russian);
    EXPECT_EQ(calls, 1);
}

TEST_F(LocalizationTest, DisplayNames) {
    auto* loc = AddLocalizator();
    // The languages are numbered from 0 to 12, so 13 is the first value past the end and shows the
    // English name.
    const std::pair<L, const char*> cases[] = {
        {L::Russian, "РУССКИЙ"}, {L::German, "DEUTSCHE"}, {L::Portuguese, "PORTUGUÊS"},
        {L::Arabic, "اَلْعَرَبِيَّةُ"},  {L::Chinese, "中国人"},  {static_cast<L>(13), "ENGLISH"},
    };
    for (auto& [l, name] : cases) {
        loc->currLanguage = l;
        EXPECT_EQ(loc->GetCurrentLanguageName(), name);
    }
}

TEST_F(LocalizationTest, MissingInstanceIsAWarningAndTheNamedObjectStillServes) {
    EXPECT_EQ(QARNLocalizator::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains("[QARNLocalizator] error!"));
    // The static lookups work without an instance: a key comes back unchanged, and an id gives an
    // empty string.
    EXPECT_EQ(QARNLocalizator::Text("some_key"), "some_key");
    EXPECT_EQ(QARNLocalizator::Text(5), "");

    // The newest registers; when it goes, the older one is still found by its object's name.
    auto* older = AddLocalizator();
    auto* newer = GameObject::Create("Other")->AddComponent<QARNLocalizator>();
    EXPECT_EQ(QARNLocalizator::Instance(), newer);
    Destroy(&newer->gameObject());
    // The frame lets the destruction take effect before the lookups. The older localizator does
    // not register again by itself, so InstanceOrNull() stays empty and only Locate() finds it.
    Step();
    EXPECT_EQ(QARNLocalizator::InstanceOrNull(), nullptr);
    EXPECT_EQ(QARNLocalizator::Locate(), older);
}

TEST_F(LocalizationTest, RegisteredFieldsAndOperations) {
    auto* loc = AddLocalizator({Record(109, "access_open", {{L::English, "Open"}, {L::Russian, "Открыто"}})});
    Step();
    std::string result, error;
    // The type of the argument decides which lookup runs: a number goes by id, a string by key.
    std::vector<Arg> args{109};
    ASSERT_TRUE(Registry::Invoke(*loc, "GetLocalizationText", args, result, error)) << error;
    EXPECT_EQ(result, "Open");
    args = {std::string("access_open")};
    ASSERT_TRUE(Registry::Invoke(*loc, "GetLocalizationText", args, result, error)) << error;
    EXPECT_EQ(result, "Open");
    // The language is passed by name and turned into the enum value for the call.
    args = {std::string("Russian")};
    ASSERT_TRUE(Registry::Invoke(*loc, "SetGameLanguage", args, result, error)) << error;
    EXPECT_EQ(loc->GetLocalizationText(109), "Открыто");

    const TypeInfo* type = Registry::Get().Of<QARNLocalizator>();
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindField("Japanese"), nullptr);
    // The flag is written as text, the way configuration would set it, and IsSupported() follows
    // it without a restart.
    EXPECT_TRUE(type->FindField("Japanese")->fromString(*loc, "true", error)) << error;
    EXPECT_TRUE(loc->IsSupported(L::Japanese));
    // For this field the value is the path of a table file, whose records replace the two-language
    // one given above. Russian is still current from the call before, so id 147 reads "База".
    EXPECT_TRUE(type->FindField("bd")->fromJson(*loc, "localization/texts.json", error)) << error;
    EXPECT_EQ(loc->GetLocalizationText(147), "База");
}

}  // namespace
}  // namespace ash::test
