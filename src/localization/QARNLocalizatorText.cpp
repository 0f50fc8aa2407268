/*
 * Puts translated texts into labels and drop-downs, and holds the UTF-8 capitals conversion that
 * labels can ask for. Both components first run Initialize, which finds the localizator and the
 * widget and records the original texts, and only then overwrite what is shown. A label refreshes
 * on the LanguageChanged signal and, if autoUpdateText is set, shortly after being enabled; a
 * drop-down checks its language after being enabled. Each remembers the language it last drew, so
 * enabling it again in the same language does no work.
 */
#include "localization/QARNLocalizatorText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

namespace localization {
namespace {

// Maps one character to one character by the distance between the small and capital blocks.
// Characters outside the listed ranges come back unchanged, among them the German sharp s, whose
// capitals would be two letters.
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // é (0xE9) becomes É (0xC9). 0xF7 is the division sign, which sits among the letters but has
    // no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    // The capital of ÿ lies outside the Latin-1 block, so the distance of 0x20 does not apply.
    if (c == 0xFF) return 0x178;
    // Must come before the pair rule, which would turn the dotless ı (0x131) into the dotted İ
    // (0x130).
    if (c == 0x131) return U'I';
    // Latin Extended-A: pairs of capital and small letter, the capital first.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 1) ? c - 1 : c;
    // In these stretches the capital has the odd number: ž (0x17E) becomes Ž (0x17D).
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    // The final sigma (0x3C2) is left out because no letter stands 0x20 below it.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    // This row of Cyrillic letters is 0x50 from its capitals: ё (0x451) becomes Ё (0x401).
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// Writes the character as UTF-8, six bits to each following byte. Ж (0x416) becomes 0xD0 0x96.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ToUpper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 0xD0 starts with 110, so 2. A length of
        // 0 marks a byte that cannot start a character.
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out += s[i++];  // not UTF-8: kept byte for byte
            continue;
        }
        // The mask keeps the payload of the first byte: for length 2, 0x7F >> 2 is 0x1F, the low
        // five bits.
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            // Only the first byte is copied, so the next one is tried as a new start and a valid
            // character after a broken one is still converted.
            out += s[i++];
            continue;
        }
        Append(out, Upper(c));
        i += len;
    }
    return out;
}

}  // namespace localization

namespace {
// The delay that lets a window finish switching on before its labels ask for their texts.
constexpr float kShowDelay = 0.001f;

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    // An empty search text would match at every position and the loop would not end.
    if (what.empty()) return;
    // The search resumes after the inserted text, so replacing "a" with "aa" ends instead of
    // finding its own output.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}
}  // namespace

// ---- QARNLocalizatorText ---------------------------------------------------------------------

void QARNLocalizatorText::Initialize() {
    // A localizator or label set beforehand is kept; only empty references are looked up. The
    // label's text is then taken as the key, so this must run before the first translation is
    // written, or a translated text would become the key.
    if (!localizator) localizator = QARNLocalizator::Locate();
    if (!text) text = GetComponent<ash::Text>();
    if (ash::Text* label = text.get())
        _key = label->text;
    else
        Log::Warn("[QARNLocalizatorText] {} has no label to translate", gameObject().Path());
    _initialized = true;
}

void QARNLocalizatorText::Listen() {
    // Start and OnEnable both come here; the check keeps a single connection, so one change of
    // language redraws the label once.
    if (languageChanged_.connected()) return;
    languageChanged_ = QARNLocalizator::LanguageChanged().Connect([this](QARNLanguage) {
        if (!_initialized) Initialize();
        GetActualLanguageText();
    });
}

void QARNLocalizatorText::Start() {
    if (!_initialized) Initialize();
    Listen();
}

void QARNLocalizatorText::OnEnable() {
    Listen();
    if (autoUpdateText) StartCoroutine(RefreshWhenShown());
}

Task QARNLocalizatorText::RefreshWhenShown() {
    // The comparison with the current language comes after the wait, so it sees a language chosen
    // in the meantime.
    co_await WaitForSecondsRealtime(kShowDelay);
    if (!_initialized) Initialize();
    if (!localizator) localizator = QARNLocalizator::Locate();
    if (QARNLocalizator* l = localizator.get(); l && _lastTranslatedLanguage != l->currLanguage)
        GetActualLanguageText();
}

// Builds the text in a fixed order: look up, capitals, added texts, replacement.
std::string QARNLocalizatorText::Translated() {
    if (!localizator) localizator = QARNLocalizator::Locate();
    QARNLocalizator* l = localizator.get();
    QARNLanguage current = l ? l->currLanguage : QARNLanguage::English;
    std::string out;
    if (GetFromBD) {
        // From the table, by key or by id; without a localizator a key label shows its key and an
        // id label nothing. Otherwise the component's own texts are used, where an empty current
        // text falls back to the default language.
        if (l)
            out = bDType == BDType::Key ? l->GetLocalizationText(_key) : l->GetLocalizationText(bdID);
        else
            out = bDType == BDType::Key ? _key : std::string();
    } else {
        out = Text(localization::Normalize(current));
        if (out.empty()) out = Text(localization::Normalize(l ? l->defaultLanguage : QARNLanguage::English));
    }
    // Capitals first, so the added texts keep their own case.
    if (UpperText) out = localization::ToUpper(out);
    if (!addBeforeTranslate.empty()) out = addBeforeTranslate + out;
    if (!addAfterTranslate.empty()) out += addAfterTranslate;
    // Runs last, so it also changes the added texts. With UpperText on, the search text must be in
    // capitals to match the translated part.
    ReplaceAll(out, textForAutoCorrect, valueForAutoCorrect);
    return out;
}

void QARNLocalizatorText::GetActualLanguageText() {
    if (!_initialized) Initialize();
    std::string shown = Translated();
    if (ash::Text* label = text.get()) label->SetText(std::move(shown));
    // Not recorded without a localizator, so the check on the next enabling does not take the
    // label as drawn in a language.
    if (QARNLocalizator* l = localizator.get()) _lastTranslatedLanguage = l->currLanguage;
}

// ---- QARNLocalizatorDropdown -----------------------------------------------------------------

void QARNLocalizatorDropdown::Initialize() {
    if (!localizator) localizator = QARNLocalizator::Locate();
    if (!dropdown) dropdown = GetComponent<Dropdown>();
    // Cleared first, so a repeated call does not add the options twice.
    _keys.clear();
    if (Dropdown* d = dropdown.get())
        for (const OptionData& o : d->options) _keys.push_back(o.text);
    else
        Log::Warn("[QARNLocalizatorDropdown] {} has no drop-down to translate", gameObject().Path());
    _initialized = true;
}

void QARNLocalizatorDropdown::Start() {
    if (!_initialized) Initialize();
}

void QARNLocalizatorDropdown::OnEnable() {
    StartCoroutine(Delayed(true));
}

Task QARNLocalizatorDropdown::Delayed(bool onlyIfChanged) {
    co_await WaitForSecondsRealtime(kShowDelay);
    if (!_initialized) Initialize();
    if (!localizator) localizator = QARNLocalizator::Locate();
    QARNLocalizator* l = localizator.get();
    // Enabling passes true and stops here if nothing changed or no localizator exists; an explicit
    // request passes false and goes on.
    if (onlyIfChanged && (!l || _lastTranslatedLanguage == l->currLanguage)) co_return;
    // Adds a second wait on enabling only. The explicit request has had its single wait above.
    if (onlyIfChanged && useDelayForTranslate) co_await WaitForSecondsRealtime(kShowDelay);
    UpdateText();
}

void QARNLocalizatorDropdown::GetActualLanguageText() {
    if (useDelayForTranslate)
        StartCoroutine(Delayed(false));
    else
        UpdateText();
}

void QARNLocalizatorDropdown::UpdateText() {
    if (!_initialized) Initialize();
    if (!localizator) localizator = QARNLocalizator::Locate();
    QARNLocalizator* l = localizator.get();
    Dropdown* d = dropdown.get();
    // Leaves _lastTranslatedLanguage untouched, so a later enabling can try again.
    if (!l || !d) return;
    // An option without an id keeps its own text: the list may be longer than the ids given.
    for (size_t i = 0; i < d->options.size(); ++i) {
        // With five options and three ids, options 0 to 2 are translated; option 3 is logged once
        // and the loop ends, leaving 3 and 4 alone.
        if (i >= bdIDs.size()) {
            Log::Warn("[QARNLocalizatorDropdown] {}: option {} has no table id; its text stays",
                      gameObject().Path(), i);
            break;
        }
        // Looked up by id, so an id absent from the table sets an empty option text.
        d->options[i].text = l->GetLocalizationText(bdIDs[i]);
    }
    // Called after the option texts have changed, so that the shown value is taken from the new
    // ones.
    d->RefreshShownValue();
    _lastTranslatedLanguage = l->currLanguage;
}

ASH_REGISTER(QARNLocalizatorText, Component) {
    using T = QARNLocalizatorText;
    // These thirteen names match the ones TextFieldName returns; a rename must be made in both
    // places.
    t.template Field<std::string>("rusText", &T::rusText);
    t.template Field<std::string>("engText", &T::engText);
    t.template Field<std::string>("gerText", &T::gerText);
    t.template Field<std::string>("freText", &T::freText);
    t.template Field<std::string>("spaText", &T::spaText);
    t.template Field<std::string>("porText", &T::porText);
    t.template Field<std::string>("turText", &T::turText);
    t.template Field<std::string>("itaText", &T::itaText);
    t.template Field<std::string>("araText", &T::araText);
    t.template Field<std::string>("indText", &T::indText);
    t.template Field<std::string>("zhoText", &T::zhoText);
    t.template Field<std::string>("korText", &T::korText);
    t.template Field<std::string>("jpnText", &T::jpnText);
    t.Field("GetFromBD", &T::GetFromBD);
    t.Field("bDType", &T::bDType);
    t.Field("bdID", &T::bdID);
    t.Field("autoUpdateText", &T::autoUpdateText);
    t.Field("UpperText", &T::UpperText);
    t.Field("addBeforeTranslate", &T::addBeforeTranslate);
    t.Field("addAfterTranslate", &T::addAfterTranslate);
    t.Field("textForAutoCorrect", &T::textForAutoCorrect);
    t.Field("valueForAutoCorrect", &T::valueForAutoCorrect);
    t.Field("localizator", &T::localizator);
    t.Field("_key", &T::_key, kRuntime);
    t.Field("text", &T::text);
    t.Field("_lastTranslatedLanguage", &T::_lastTranslatedLanguage, kRuntime);
    t.Field("_initialized", &T::_initialized, kRuntime);
    t.Method("GetActualLanguageText", &T::GetActualLanguageText);
    t.Method("UpdateText", &T::UpdateText);
}

ASH_REGISTER(QARNLocalizatorDropdown, Component) {
    using T = QARNLocalizatorDropdown;
    t.Field("useDelayForTranslate", &T::useDelayForTranslate);
    t.Field("bdIDs", &T::bdIDs);
    t.Field("localizator", &T::localizator);
    t.Field("_keys", &T::_keys, kRuntime);
    t.Field("dropdown", &T::dropdown);
    t.Field("_lastTranslatedLanguage", &T::_lastTranslatedLanguage, kRuntime);
    t.Field("_initialized", &T::_initialized, kRuntime);
    // GetActualLanguageText follows useDelayForTranslate and may finish later; UpdateText has the
    // new texts in place on return.
    t.Method("GetActualLanguageText", &T::GetActualLanguageText);
    t.Method("UpdateText", &T::UpdateText);
}

}  // namespace ash
