/*
 * Lets the player rearrange the HUD controls and keeps the layout in one JSON preference.
 * ShowScreen copies the real controls' positions to their editable twins, UiMover drags objects
 * within the screen, and ConfirmButton copies the twins back and saves. LoadInterface reads the
 * layout again and matches positions to controls purely by their index in synchronizeElements, so
 * reordering that list gives saved positions to the wrong controls.
 */
#include "hud/EditInterfaceScreen.h"

#include "flow/Vibration.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace ash {

namespace {
// Far beyond any screen in layout units: a larger number is a corrupted value, not a place.
constexpr double kLargestPosition = 100000;
}  // namespace

// Accepts exactly the shape ToJson writes, such as {"positions":[{"x":10.0,"y":20.0}]}. One bad
// entry rejects the whole text, because dropping it would shift the later positions to other
// controls.
std::optional<SaveInterfacePositionsData> SaveInterfacePositionsData::Parse(const std::string& text,
                                                                            std::string& error) {
    // With exceptions switched off, malformed text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    // The order of the tests matters: contains comes before operator[], which on a non-const
    // object would insert a missing key.
    if (!j.is_object() || j.size() != 1 || !j.contains("positions") || !j["positions"].is_array()) {
        error = "expected an object with the one key 'positions' holding an array";
        return std::nullopt;
    }
    SaveInterfacePositionsData data;
    const nlohmann::json& list = j["positions"];
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& p = list[i];
        if (!p.is_object() || p.size() != 2) {
            error = "positions[" + std::to_string(i) + "]: expected an object with 'x' and 'y'";
            return std::nullopt;
        }
        double x = 0, y = 0;
        std::string err;
        const nlohmann::json* jx = jsonread::Member(p, "x");
        const nlohmann::json* jy = jsonread::Member(p, "y");
        if (!jx || !jy || !jsonread::ReadReal(*jx, kLargestPosition, x, err) ||
            !jsonread::ReadReal(*jy, kLargestPosition, y, err)) {
            // An empty err means that x or y was missing and no number was read, so a general
            // message stands in.
            error = "positions[" + std::to_string(i) + "]: " + (err.empty() ? "expected 'x' and 'y'" : err);
            return std::nullopt;
        }
        data.positions.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    return data;
}

std::string SaveInterfacePositionsData::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    // The list order is the only link between a position and its control.
    for (const Vec2& p : positions) list.push_back({{"x", p.x}, {"y", p.y}});
    return nlohmann::json{{"positions", list}}.dump();
}

// Moves a control by the smallest shift that brings its screen rectangle inside the screen, or
// leaves it alone if it already fits.
void EditInterfaceScreen::KeepOnScreen(RectTransform& rt) {
    Rect r = rt.screenRect();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // With a zero screen size each control would count as too large and be pushed to the corner.
    if (w <= 0 || h <= 0) return;
    auto shift = [](float lo, float size, float limit) {
        // A control as large as the screen or larger, or one past the low edge, is aligned to 0.
        // Otherwise an overhang at the far edge is taken back: lo 1900 and size 100 on a limit of
        // 1920 give -80, so it ends at 1820.
        if (size >= limit || lo < 0) return -lo;
        if (lo + size > limit) return limit - (lo + size);
        return 0.f;
    };
    Vec2 d{shift(r.x, r.width, w), shift(r.y, r.height, h)};
    if (d == Vec2(0, 0)) return;
    // The shift is applied to the pivot's place on screen: a control 200 wide at x 100 with pivot
    // 0.5 has it at 200.
    Vec2 pivotOnScreen = r.min() + rt.pivot * r.size();
    rt.SetScreenPosition(pivotOnScreen + d);
}

void EditInterfaceScreen::SetCurrentPositionsForElements() {
    // Pairs with a missing side are skipped. The copy in the other direction does the same.
    for (auto& pair : synchronizeElements)
        if (RectTransform* o = pair.originElement.get())
            if (RectTransform* e = pair.editElement.get()) e->anchoredPosition = o->anchoredPosition;
}

void EditInterfaceScreen::SetNewPositionsForElements() {
    for (auto& pair : synchronizeElements)
        if (RectTransform* o = pair.originElement.get())
            if (RectTransform* e = pair.editElement.get()) o->anchoredPosition = e->anchoredPosition;
}

void EditInterfaceScreen::ShowScreen() {
    // Copied before the screen appears, so edits abandoned last time are not shown again.
    SetCurrentPositionsForElements();
    gameObject().SetActive(true);
}

void EditInterfaceScreen::HideScreen() {
    gameObject().SetActive(false);
    flow::VibrateShortly();
}

void EditInterfaceScreen::ResetButton() {
    // Only moves the listed elements; nothing is saved here.
    for (auto& r : resetPosition)
        if (RectTransform* rt = r.element.get()) rt->anchoredPosition = r.resetPosition;
    flow::VibrateShortly();
}

void EditInterfaceScreen::ConfirmButton() {
    // The copy must come before the save, because SaveInterface reads the real controls and not
    // the edited twins.
    SetNewPositionsForElements();
    SaveInterface();
    HideScreen();
}

void EditInterfaceScreen::SaveInterface() {
    SaveInterfacePositionsData data;
    for (auto& pair : synchronizeElements) {
        RectTransform* o = pair.originElement.get();
        // A missing control still takes up an entry, which keeps the later ones at their own
        // index.
        data.positions.push_back(o ? o->anchoredPosition : Vec2(0, 0));
    }
    Prefs::SetString(kPrefKey, data.ToJson());
}

void EditInterfaceScreen::LoadInterface() {
    std::string text = Prefs::GetString(kPrefKey);
    // Nothing saved yet: the controls stay where the scene puts them.
    if (text.empty()) return;
    std::string error;
    auto data = SaveInterfacePositionsData::Parse(text, error);
    if (!data) {
        Log::Warn("[EditInterfaceScreen] the saved HUD layout is unusable ({}); keeping the default layout",
                  error);
        return;
    }
    // The counts may differ: with 3 saved positions and 5 controls, the first 3 are moved and the
    // other 2 keep their places.
    size_t n = std::min(data->positions.size(), synchronizeElements.size());
    for (size_t i = 0; i < n; ++i)
        if (RectTransform* o = synchronizeElements[i].originElement.get()) {
            o->anchoredPosition = data->positions[i];
            // A layout saved on a larger screen must not leave a control out of reach.
            KeepOnScreen(*o);
        }
}

void UiMover::OnDrag(PointerEventData& e) {
    RectTransform* rt = targetMoveObj ? targetMoveObj.get() : GetComponent<RectTransform>();
    if (!rt) return;
    // The offset applies only when another object is dragged: a pointer at (300, 200) with offset
    // (0, 50) puts the target at (300, 250). Without a target the object itself follows the
    // pointer exactly.
    rt->SetScreenPosition(targetMoveObj ? e.position + targetOffset : e.position);
    EditInterfaceScreen::KeepOnScreen(*rt);
}

ASH_REGISTER(EditInterfaceScreen, Component) {
    t.Field("synchronizeElements", &EditInterfaceScreen::synchronizeElements);
    t.Field("resetPosition", &EditInterfaceScreen::resetPosition);
    t.Method("ShowScreen", &EditInterfaceScreen::ShowScreen);
    t.Method("HideScreen", &EditInterfaceScreen::HideScreen);
    t.Method("ResetButton", &EditInterfaceScreen::ResetButton);
    t.Method("ConfirmButton", &EditInterfaceScreen::ConfirmButton);
    t.Method("SaveInterface", &EditInterfaceScreen::SaveInterface);
    t.Method("LoadInterface", &EditInterfaceScreen::LoadInterface);
}

// UiMover needs no registered methods, as its work is done in the drag handler.
ASH_REGISTER(UiMover, Component) {
    t.Field("targetMoveObj", &UiMover::targetMoveObj);
    t.Field("targetOffset", &UiMover::targetOffset);
}

}  // namespace ash
