/*
 * Reads and changes texts and visibility of window parts found by path; a part that isn't found is
 * skipped or reported through the return value, so callers can share one routine across differing
 * layouts.
 */
#include "progression/WindowText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Graphic.h"

namespace ash {

namespace {
GameObject* At(GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    return path.empty() ? root : root->FindChild(path);
}
}  // namespace

bool SetTextAt(GameObject* root, const std::string& path, const std::string& value) {
    GameObject* go = At(root, path);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    if (t) t->SetText(value);
    return t != nullptr;
}

// An empty result can mean no object, no Text component or a text that is itself empty.
std::string TextAt(GameObject* root, const std::string& path) {
    GameObject* go = At(root, path);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

void SetLabelAt(GameObject* root, const std::string& path, const std::string& text) {
    if (!text.empty()) SetTextAt(root, path, text);
}

bool SetShownAt(GameObject* root, const std::string& path, bool shown) {
    GameObject* go = At(root, path);
    if (go) go->SetActive(shown);
    return go != nullptr;
}

void LightIndicators(GameObject* container, int lit) {
    if (!container) return;
    // The cast keeps the comparison signed: with lit = 2, children 0 and 1 light up, while zero or
    // a negative count darkens them all.
    for (size_t i = 0; i < container->childCount(); ++i)
        if (GameObject* light = container->GetChild(i)->GetChild(0))
            light->SetActive(static_cast<int>(i) < lit);
}

LanguageEngine::Language CurrentLanguage() {
    if (LanguageEngine* le = LanguageEngine::InstanceOrNull()) return le->language;
    // English results both when nothing is stored and when the stored name isn't recognised.
    return LanguageEngine::FromPreferenceName(Prefs::GetString(LanguageEngine::kPrefKey, "English"))
        .value_or(LanguageEngine::Language::english);
}

}  // namespace ash
