/*
 * Shows literal texts and swaps materials according to the language held by LanguageEngine. For
 * the label, Start applies the text at once and subscribes to changes; enabling and language
 * changes instead start a short wait that ends in the same Apply. The material component makes no
 * subscription of its own here: it acts at Start and whenever OnLanguage is called. Both do
 * nothing while the engine or the thing they dress cannot be found.
 */
#include "localization/SetLanguage.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

std::optional<std::string> SetLanguage::TextFor(LanguageEngine::Language l) const {
    using L = LanguageEngine::Language;
    // An empty german with english "Play" gives "Play"; if english is empty as well, the result is
    // an empty string, not a missing one.
    auto orEnglish = [this](const std::string& s) { return s.empty() ? english : s; };
    switch (l) {
        case L::russian:
            return russian;
        case L::english:
            return english;
        case L::german:
            return orEnglish(german);
        case L::french:
            return orEnglish(french);
        case L::korean:
            return orEnglish(korean);
        case L::spanish:
            return orEnglish(spanish);
        case L::portuguese:
            return orEnglish(portuguese);
        case L::turkish:
            return orEnglish(turkish);
        case L::arabic:
            return orEnglish(arabic);
        case L::japanese:
            return orEnglish(japanese);
    }
    // Reached only by a value outside the enumeration; Apply then leaves the label as it stands.
    return std::nullopt;
}

void SetLanguage::Apply() {
    // The single instance: menus have no "_ENGINE_" object to take it from.
    language = LanguageEngine::InstanceOrNull();
    if (!text) text = GetComponent<Text>();
    LanguageEngine* engine = language.get();
    Text* label = text.get();
    if (!engine || !label) return;
    if (auto chosen = TextFor(engine->language)) label->SetText(*chosen);
}

void SetLanguage::Start() {
    languageChanged_ =
        LanguageEngine::LanguageChanged().Connect([this](LanguageEngine::Language) { OnLanguage(); });
    Apply();
}

// Changes that arrive while the label is inactive are dropped by OnLanguage, so becoming visible
// has to re-read the text.
void SetLanguage::OnEnable() {
    StartCoroutine(Later());
}

void SetLanguage::OnLanguage() {
    if (isActiveAndEnabled()) StartCoroutine(Later());
}

Task SetLanguage::Later() {
    // The wait runs on real time, so a changed game time scale does not stretch it. The language
    // is read after the wait, so two quick changes both end in the latest one.
    co_await WaitForSecondsRealtime(kDelay);
    Apply();
}

void SetLanguageMaterial::Awake() {
    language = LanguageEngine::InstanceOrNull();
}

void SetLanguageMaterial::OnLanguage() {
    // Awake may have run before an engine existed, so the lookup is tried again here.
    if (!language) language = LanguageEngine::InstanceOrNull();
    LanguageEngine* engine = language.get();
    auto* r = GetComponent<MeshRenderer>();
    if (!engine || !r) return;
    const std::string* chosen = nullptr;
    if (engine->language == LanguageEngine::Language::russian) chosen = &ruMat;
    if (engine->language == LanguageEngine::Language::english) chosen = &engMat;
    // No match or an unnamed material keeps what the renderer already has.
    if (!chosen || chosen->empty()) return;
    // Slot 0 must exist before it is compared and written; any further slots are left untouched.
    if (r->materials.empty()) r->materials.resize(1);
    if (r->materials[0] == *chosen) return;
    r->materials[0] = *chosen;
}

ASH_REGISTER(SetLanguage, Component) {
    using T = SetLanguage;
    t.Field("russian", &T::russian);
    t.Field("english", &T::english);
    t.Field("german", &T::german);
    t.Field("french", &T::french);
    t.Field("korean", &T::korean);
    t.Field("spanish", &T::spanish);
    t.Field("portuguese", &T::portuguese);
    t.Field("turkish", &T::turkish);
    t.Field("arabic", &T::arabic);
    t.Field("japanese", &T::japanese);
    t.Field("text", &T::text);
    t.Field("language", &T::language, kRuntime);
    t.Method("OnLanguage", &T::OnLanguage);
}

ASH_REGISTER(SetLanguageMaterial, Component) {
    t.Field("ruMat", &SetLanguageMaterial::ruMat);
    t.Field("engMat", &SetLanguageMaterial::engMat);
    t.Field("language", &SetLanguageMaterial::language, kRuntime);
    t.Method("OnLanguage", &SetLanguageMaterial::OnLanguage);
}

}  // namespace ash
