// Labels, lists, pictures and materials that follow the language.
#include "LocalizationFixture.h"

#include "localization/QARNLocalizatorText.h"
#include "localization/QARNLocalizatorTexture.h"
#include "localization/SetLanguage.h"
#include "platform/core/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"

namespace ash::test {
namespace {

using L = QARNLanguage;

// Gives each test a started localizator in English with three records. Record 40 has no English
// text, so it shows what happens when both the current and the default language are empty.
class LocalizedTest : public LocalizationTest {
  protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        // Saved before the first Step(), which is when the localizator takes its language.
        Prefs::SetString("Language", "English");
        loc = AddLocalizator(
            {Record(35, "language", {{L::Russian, "Язык"}, {L::English, "Language"}, {L::German, "Sprache"}}),
             Record(36, "version", {{L::Russian, "Версия"}, {L::English, "Version"}}),
             Record(40, "only_russian", {{L::Russian, "Только"}})});
        Step();
    }
    // A label with `design` as its own text and a table id, shown after the short wait.
    QARNLocalizatorText* Label(const std::string& design, int id, bool start = true) {
        // With start set to false no frame runs, so a test can change the label's settings first
        // and then call GetActualLanguageText() itself.
        GameObject* g = GameObject::Create("Label");
        g->AddComponent<Text>()->text = design;
        auto* t = g->AddComponent<QARNLocalizatorText>();
        t->bdID = id;
        if (start) Step(2);
        return t;
    }
    static std::string Shown(const QARNLocalizatorText* t) { return t->GetComponent<Text>()->text; }
    QARNLocalizator* loc = nullptr;
};

TEST_F(LocalizedTest, ALabelRedrawsWhenTheLanguageChanges) {
    auto* label = Label("design", 35);
    EXPECT_EQ(Shown(label), "Language");
    loc->SetGameLanguage(L::German);
    EXPECT_EQ(Shown(label), "Sprache") << "at once, without waiting for the label to be shown again";
    // A hidden label catches up when it is shown again.
    label->gameObject().SetActive(false);
    loc->SetGameLanguage(L::English);
    // The text is already English while the label is still hidden, and showing it again leaves it
    // so.
    EXPECT_EQ(Shown(label), "Language");
    label->gameObject().SetActive(true);
    Step(2);
    EXPECT_EQ(Shown(label), "Language");
}

TEST_F(LocalizedTest, ALabelFirstShownInRussianKeepsItsDesignUntilTheLanguageChanges) {
    loc->SetGameLanguage(L::Russian);
    auto* label = Label("Язык (макет)", 35);
    // The table does hold a Russian text for id 35, but the first showing in Russian leaves the
    // label's own text alone.
    EXPECT_EQ(Shown(label), "Язык (макет)");
    loc->SetGameLanguage(L::English);
    // Going to English and back makes two real changes, and the second one draws the Russian text
    // from the table.
    loc->SetGameLanguage(L::Russian);
    EXPECT_EQ(Shown(label), "Язык");
}

TEST_F(LocalizedTest, CapitalsComeBeforeTheAddedTextsAndTheReplacementAfter) {
    struct Case {
        bool upper;
        const char *before, *after, *what, *with;
        const char* expected;
    };
    // In the last row "Language" gets its brackets and "gua" becomes "-", which gives "(Lan-ge)".
    // An empty search text leaves the label as it is.
    const Case cases[] = {
        {false, "", "", "", "", "Language"},
        {true, "", "", "", "", "LANGUAGE"},
        {true, "> ", ":", "", "", "> LANGUAGE:"},
        {false, "(", ")", "gua", "-", "(Lan-ge)"},
    };
    for (const Case& c : cases) {
        auto* label = Label("x", 35, false);
        label->UpperText = c.upper;
        label->addBeforeTranslate = c.before;
        label->addAfterTranslate = c.after;
        label->textForAutoCorrect = c.what;
        label->valueForAutoCorrect = c.with;
        // Called directly, so the text is there at once and no frame has to pass.
        label->GetActualLanguageText();
        EXPECT_EQ(Shown(label), c.expected) << c.before << "|" << c.after << "|" << c.upper;
    }
    loc->SetGameLanguage(L::Russian);
    auto* russian = Label("x", 35, false);
    russian->UpperText = true;
    russian->GetActualLanguageText();
    EXPECT_EQ(Shown(russian), "ЯЗЫК") << "capitals in every script of the table";
}

TEST_F(LocalizedTest, KeysOwnTextsAndFallbacks) {
    auto* byKey = Label("version", 0, false);
    // With this type the label looks up its record by key. bdID is 0 here and plays no part.
    byKey->bDType = QARNLocalizatorText::BDType::Key;
    byKey->Start();
    byKey->GetActualLanguageText();
    EXPECT_EQ(Shown(byKey), "Version");

    auto* unknownKey = Label("no_such_key", 0, false);
    unknownKey->bDType = QARNLocalizatorText::BDType::Key;
    unknownKey->GetActualLanguageText();
    // A key that is in no record is shown as it stands.
    EXPECT_EQ(Shown(unknownKey), "no_such_key");

    // Only a Russian text: English current falls back to the default language, which has none.
    auto* onlyRussian = Label("x", 40, false);
    onlyRussian->GetActualLanguageText();
    EXPECT_EQ(Shown(onlyRussian), "");

    auto* own = Label("x", 0, false);
    // The label now uses its own texts and not the table, with the same fallback: an empty German
    // text gives way to the English one.
    own->GetFromBD = false;
    own->engText = "Mine";
    own->gerText = "";
    own->GetActualLanguageText();
    EXPECT_EQ(Shown(own), "Mine");
    loc->SetGameLanguage(L::German);
    EXPECT_EQ(Shown(own), "Mine") << "no German text: the default language's";
    own->gerText = "Meins";
    // Changing the field alone draws nothing; this call puts the new text on the label.
    own->GetActualLanguageText();
    EXPECT_EQ(Shown(own), "Meins");
}

TEST_F(LocalizedTest, ADropdownTranslatesItsOptionsWhenShownAfterAChange) {
    GameObject* g = GameObject::Create("List");
    auto* d = g->AddComponent<Dropdown>();
    d->options = {{"a", {}}, {"b", {}}, {"c", {}}};
    auto* tr = g->AddComponent<QARNLocalizatorDropdown>();
    tr->bdIDs = {35, 36};  // the third option has no id
    Step(2);
    // The first texts of the options are kept in _keys, since the translations overwrite the ones
    // in the list.
    EXPECT_EQ(tr->_keys, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(d->options[0].text, "Language");
    EXPECT_EQ(d->options[1].text, "Version");
    EXPECT_EQ(d->options[2].text, "c") << "an option without an id keeps its text";
    loc->SetGameLanguage(L::German);
    EXPECT_EQ(d->options[0].text, "Language") << "a visible list does not redraw by itself";
    // Hiding and showing the list is what makes it translate again, and the two frames cover its
    // wait.
    g->SetActive(false);
    g->SetActive(true);
    Step(2);
    EXPECT_EQ(d->options[0].text, "Sprache");
}

// There are just two pictures: Russian gets its own, and the other languages share the English
// one. The change shows at once, without a frame in between.
TEST_F(LocalizedTest, PicturesFollowRussianOrEverythingElse) {
    GameObject* g = GameObject::Create("Poster");
    auto* img = g->AddComponent<Image>();
    auto* tex = g->AddComponent<QARNLocalizatorTexture>();
    tex->rusTexture = "posters/ru";
    tex->engTexture = "posters/en";
    Step();
    EXPECT_EQ(img->sprite.name, "posters/en");
    loc->SetGameLanguage(L::Russian);
    EXPECT_EQ(img->sprite.name, "posters/ru");
    loc->SetGameLanguage(L::German);
    EXPECT_EQ(img->sprite.name, "posters/en");
}

TEST_F(LocalizedTest, TenLanguageLabelsAndMaterialsUseTheSingleEngine) {
    LanguageEngine* engine = AddLanguageEngine();
    GameObject* g = GameObject::Create("Notice");
    auto* text = g->AddComponent<Text>();
    auto* label = g->AddComponent<SetLanguage>();
    label->russian = "Привет";
    label->english = "Hello";
    label->german = "Hallo";
    GameObject* sign = GameObject::Create("Sign");
    auto* renderer = sign->AddComponent<MeshRenderer>();
    // The translated material takes the place of this first one, so "keep" must be gone after the
    // start.
    renderer->materials = {"keep"};
    auto* mat = sign->AddComponent<SetLanguageMaterial>();
    mat->ruMat = "sign_ru";
    mat->engMat = "sign_en";
    Step(3);
    EXPECT_EQ(text->text, "Hello");
    EXPECT_EQ(renderer->materials[0], "sign_en");

    struct Case {
        const char* language;
        const char* label;
        const char* material;
    };
    // The rows run one after another on the same objects, so their order matters. "Italian"
    // expects the Russian text and material only because the Russian row came just before it.
    const Case cases[] = {{"Korean", "Hello", "sign_en"},  // no Korean text: English; material kept
                          {"German", "Hallo", "sign_en"},
                          {"Russian", "Привет", "sign_ru"},
                          {"Italian", "Привет", "sign_ru"}};  // outside the ten: nothing changes
    for (const Case& c : cases) {
        engine->SetGameLanguage(c.language);
        // The material is told of the change by hand, while the label gets no call of its own.
        mat->OnLanguage();
        Step(3);
        EXPECT_EQ(text->text, c.label) << c.language;
        EXPECT_EQ(renderer->materials[0], c.material) << c.language;
    }
}

TEST(LocalizedUpper, ScriptsOfTheTable) {
    // The letter ß stays as it is, because its usual capital form is two letters.
    EXPECT_EQ(localization::ToUpper("straße ça ñ ü ğ ş"), "STRAßE ÇA Ñ Ü Ğ Ş");
    EXPECT_EQ(localization::ToUpper("ёлка и щи"), "ЁЛКА И ЩИ");
    // Chinese and Korean signs have no capitals and pass through unchanged.
    EXPECT_EQ(localization::ToUpper("漢字 한국어 abc"), "漢字 한국어 ABC");
    // The byte 0xFF is not valid UTF-8 and has to come through untouched, with the letters around
    // it still raised. The literal is split because b is a hex digit and would otherwise be read
    // as part of the escape.
    EXPECT_EQ(localization::ToUpper(std::string("a\xff"
                                                "b")),
              std::string("A\xff"
                          "B"));
}

}  // namespace
}  // namespace ash::test
