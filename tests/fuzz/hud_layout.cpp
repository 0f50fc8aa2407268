// The HUD layout the editor keeps in the preference "InterfaceCustomPosition", the way a restart meets
// it: stored, written to the preferences file and read back, then applied by the HUD at its start. A
// layout that is taken must leave every control on the screen; confirming it in the editor must write a
// preference that reads back to the very same places.
#include "FuzzSupport.h"

#include "hud/EditInterfaceScreen.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace ash;

struct Hud {
    EditInterfaceScreen* editor = nullptr;
    std::vector<RectTransform*> controls;
    std::vector<Vec2> defaults;
};

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "hud_layout: %s\n", what);
    __builtin_trap();
}

Hud& TheHud() {
    static Hud hud = [] {
        fuzz::Env();
        Hud h;
        // The HUD as a level scene holds it (its links name it from the scene's root).
        fuzz::Put(files::Join(fuzz::AssetsDir(), "scenes/FuzzHud.json"), R"({"objects": [{"template": "HUD"}]})");
        if (!SceneManager::LoadSceneNow("FuzzHud")) Broken("the HUD does not build");
        Engine::Get().Step(1.f / 60.f);
        GameObject* window = GameObject::Find("/UI/EDIT_INTERFACE_WINDOW");
        h.editor = window ? window->GetComponent<EditInterfaceScreen>() : nullptr;
        if (!h.editor || h.editor->synchronizeElements.empty()) Broken("the HUD has no layout editor");
        for (auto& pair : h.editor->synchronizeElements) {
            if (!pair.originElement || !pair.editElement) Broken("a pair of the layout editor is not linked");
            h.controls.push_back(pair.originElement.get());
            h.defaults.push_back(pair.originElement->anchoredPosition);
        }
        return h;
    }();
    return hud;
}

void Restart() {
    Prefs::Save();
    Prefs::Close();
    Prefs::Open(fuzz::DataDir());
}

std::vector<Vec2> Places(const Hud& h) {
    std::vector<Vec2> out;
    for (RectTransform* rt : h.controls) out.push_back(rt->anchoredPosition);
    return out;
}

void ExpectOnScreen(const Hud& h) {
    const float w = static_cast<float>(Screen::width()), ht = static_cast<float>(Screen::height());
    constexpr float kSlack = 0.5f;
    for (RectTransform* rt : h.controls) {
        Vec2 p = rt->anchoredPosition;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) __builtin_trap();
        Rect r = rt->screenRect();
        if (r.width < w && (r.x < -kSlack || r.x + r.width > w + kSlack)) __builtin_trap();
        if (r.height < ht && (r.y < -kSlack || r.y + r.height > ht + kSlack)) __builtin_trap();
    }
}

bool Near(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].x - b[i].x) > 0.01f || std::abs(a[i].y - b[i].y) > 0.01f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Hud& h = TheHud();
    for (size_t i = 0; i < h.controls.size(); ++i) h.controls[i]->anchoredPosition = h.defaults[i];
    Prefs::SetString(EditInterfaceScreen::kPrefKey, fuzz::Text(data, size));
    Restart();
    // As the HUD does at its start: only a layout that is there is applied.
    if (!Prefs::GetString(EditInterfaceScreen::kPrefKey).empty()) h.editor->LoadInterface();
    ExpectOnScreen(h);

    // Open the editor and confirm without moving anything: the places are what is remembered.
    const std::vector<Vec2> applied = Places(h);
    h.editor->ShowScreen();
    h.editor->ConfirmButton();
    if (Places(h) != applied) __builtin_trap();
    std::string error;
    auto saved = SaveInterfacePositionsData::Parse(Prefs::GetString(EditInterfaceScreen::kPrefKey), error);
    if (!saved || saved->positions != applied) __builtin_trap();

    // The next start puts every control back where it was confirmed.
    Restart();
    for (size_t i = 0; i < h.controls.size(); ++i) h.controls[i]->anchoredPosition = h.defaults[i];
    h.editor->LoadInterface();
    if (!Near(Places(h), applied)) __builtin_trap();
    fuzz::EndInput();
    return 0;
}
