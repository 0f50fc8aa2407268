/*
 * Checks how LanguageEngine chooses, saves and announces one of its ten languages, and how
 * LocalizedMessage picks a text by that choice. The "Language" preference is the state they share:
 * a first start writes it from the phone's language, and a later start reads it. The saved name
 * and the engine's own index can differ, because a name outside the ten is saved without moving
 * the index. When there is no engine, messages come out in English and an error is logged.
 */
#include "LocalizationFixture.h"
#include "platform/device/Services.h"

#include "localization/LocalizedMessage.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace ash::test {
namespace {

using E = LanguageEngine::Language;

TEST_F(LocalizationTest, LanguageEngineFirstStartNames) {
    const std::tuple<SystemLanguage, const char*, E> cases[] = {
        {SystemLanguage::Ukrainian, "Russian", E::russian},
        {SystemLanguage::German, "German", E::german},
        {SystemLanguage::Korean, "Korean", E::korean},
        {SystemLanguage::Arabic, "Arabic", E::arabic},
        {SystemLanguage::Italian, "English", E::english},
        {SystemLanguage::Indonesian, "English", E::english},
        {SystemLanguage::ChineseSimplified, "English", E::english},
        {SystemLanguage::Unknown, "English", E::english},
    };
    for (auto& [phone, pref, language] : cases) {
        SCOPED_TRACE(device::SystemLanguageName(phone));
        // Each case needs a fresh engine and empty preferences, since a name saved by the case
        // before would count as the player's choice. The device must be installed before the
        // engine is added: the results are read right after that, with no Step() between.
        RestartEngine();
        Prefs::DeleteAll();
        Services::Get().Install<FixedDeviceInfo>(8, phone);
        auto* engine = AddLanguageEngine();
        EXPECT_EQ(Prefs::GetString("Language"), pref);
        EXPECT_EQ(engine->language, language);
    }
}

TEST_F(LocalizationTest, LanguageEngineKeepsItsIndexForNamesOutsideTheTen) {
    Prefs::SetString("Language", "Italian");
    auto* engine = AddLanguageEngine();
    Step();
    // "Italian" is none of the ten, so the index stays at russian and the saved name is left as it
    // was.
    EXPECT_EQ(engine->language, E::russian);
    EXPECT_EQ(Prefs::GetString("Language"), "Italian");

    std::vector<E> seen;
    Connection c = LanguageEngine::LanguageChanged().Connect([&](E l) { seen.push_back(l); });
    engine->SetGameLanguage("Japanese");
    engine->SetGameLanguage("Chinese");
    EXPECT_EQ(engine->language, E::japanese);
    EXPECT_EQ(Prefs::GetString("Language"), "Chinese");
    // "Chinese" does not move the index, yet the listeners are still called, so they get japanese
    // a second time.
    EXPECT_EQ(seen, (std::vector<E>{E::japanese, E::japanese}));
}

// Only six languages have a text of their own. Portuguese, Turkish, Arabic, Japanese and a number
// outside the enum take the English one, and so do French and Korean here, because their texts are
// empty.
TEST(LocalizedMessage, PicksByTheTenLanguageIndex) {
    // Russian, English, German, French, Spanish, Korean; French and Korean left untranslated.
    const char* texts[6] = {"Привет", "Hello", "Hallo", "", "Hola", ""};
    const std::pair<E, const char*> cases[] = {
        {E::russian, "Привет"}, {E::english, "Hello"},  {E::german, "Hallo"},          {E::french, "Hello"},
        {E::spanish, "Hola"},   {E::korean, "Hello"},   {E::portuguese, "Hello"},      {E::turkish, "Hello"},
        {E::arabic, "Hello"},   {E::japanese, "Hello"}, {static_cast<E>(77), "Hello"},
    };
    for (auto& [language, expected] : cases)
        EXPECT_EQ(
            LocalizedMessage::Pick(language, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]),
            expected)
            << static_cast<int>(language);
    // An empty Russian text is returned as it is and does not fall back to English.
    EXPECT_EQ(LocalizedMessage::Pick(E::russian, "", "Hello", "", "", "", ""), "");
    EXPECT_EQ(LocalizedMessage::Pick(E::korean, "", "Hello", "", "", "", "안녕"), "안녕");
}

TEST_F(LocalizationTest, PortugueseShowsEnglishMessagesAndItsOwnName) {
    Prefs::SetString("Language", "Portuguese");
    AddLanguageEngine();
    auto* loc = AddLocalizator();
    Step();
    // The message has no Portuguese text and gives the English one, while the localizator does
    // know Portuguese and shows its name.
    EXPECT_EQ(LocalizedMessage::Pick("Карта", "Card", "Karte", "Carte", "Tarjeta", "카드"), "Card");
    EXPECT_EQ(loc->GetCurrentLanguageName(), "PORTUGUÊS");
}

TEST_F(LocalizationTest, MessageWithoutLanguageEngineIsEnglishAndLogged) {
    EXPECT_EQ(LocalizedMessage::Pick("Да", "Yes", "Ja", "Oui", "Sí", "예"), "Yes");
    EXPECT_TRUE(Log::Contains("[LanguageEngine] error!"));
}

}  // namespace
}  // namespace ash::test
