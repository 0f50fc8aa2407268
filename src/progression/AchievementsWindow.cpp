/*
 * Fills the achievements panel from the shared Achievements list and switches it on and off.
 * ShowWindow goes through UpdateWindow, which clears the old rows, sets title, counter and slider,
 * then instantiates one row template per achievement and hands it to FillRow. The window keeps no
 * copy of the progress, so a change made while it is open appears after the next UpdateWindow.
 */
#include "progression/AchievementsWindow.h"

#include "flow/Vibration.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "progression/Achievements.h"
#include "state/StateHooks.h"

namespace ash {

namespace {

constexpr int kTitleTextId = 204;

// Finds a child by path and then its component. Either one missing gives null and an error line
// naming the template, so callers test the result and fill the parts that exist.
template <class C>
C* PartOf(GameObject& row, const char* path, const char* kind, const std::string& fab) {
    GameObject* part = row.FindChild(path);
    C* c = part ? part->GetComponent<C>() : nullptr;
    if (!c) Log::Error("[AchievementsWindow] row template '{}' has no '{}' with {}", fab, path, kind);
    return c;
}

}  // namespace

GameObject& AchievementsWindow::Panel() {
    GameObject* w = window.get();
    return w ? *w : gameObject();
}

// Rows are rebuilt before the panel is activated, so it opens with current progress.
void AchievementsWindow::ShowWindow() {
    UpdateWindow();
    Panel().SetActive(true);
}

void AchievementsWindow::HideWindow() {
    Panel().SetActive(false);
    flow::VibrateShortly();
}

void AchievementsWindow::UpdateWindow() {
    Achievements* list = Achievements::Instance();
    RectTransform* parent = content.get();
    if (!parent) {
        Log::Error("[AchievementsWindow] '{}' has no content to list the achievements in",
                   gameObject().Path());
        return;
    }
    // Removed at once, not at the end of the frame: a second update in the same frame must not
    // find the old rows.
    GameObject& rows = parent->gameObject();
    // Counts down from the last child because each removal shortens the list. Going upwards would
    // shift the remaining rows and skip some.
    for (size_t n = rows.childCount(); n > 0; --n) Engine::Get().DestroyImmediate(rows.GetChild(n - 1));

    // The title keeps its present text when there are no localized texts or the entry is empty.
    if (Text* title = titleText.get())
        if (const LocalizedTexts* texts = GetLocalizedTexts())
            if (std::string s = texts->Text(kTitleTextId); !s.empty()) title->SetText(s);

    // Without a list both numbers are 0, so the counter reads "0 / 0". With 3 of 12 complete it
    // reads "3 / 12" and the slider stands at 0.25; the total is tested first to avoid dividing by
    // zero.
    const size_t total = list ? list->achievementsBD.size() : 0;
    const int32_t done = list ? list->GetCompleteCount() : 0;
    if (Text* t = countText.get()) t->SetText(std::to_string(done) + " / " + std::to_string(total));
    if (Slider* s = sliderProgress.get())
        s->SetValueWithoutNotify(total ? static_cast<float>(done) / static_cast<float>(total) : 0.f);
    if (!list) return;

    for (const Achievement& a : list->achievementsBD) {
        GameObject* row = Content::Instantiate(achivFab, &parent->gameObject());
        // All rows share one template, so the loop stops at the first failure instead of logging
        // it for each achievement.
        if (!row) return;  // Content has logged why
        row->name = a.ident;
        FillRow(*row, a);
    }
}

// Looks up all five parts first, so one pass logs every missing one.
void AchievementsWindow::FillRow(GameObject& row, const Achievement& a) {
    Image* icon = PartOf<Image>(row, "Icon", "an Image", achivFab);
    Image* fill = PartOf<Image>(row, "Icon/Fill", "an Image", achivFab);
    Text* progress = PartOf<Text>(row, "Icon/Progress", "a Text", achivFab);
    Text* name = PartOf<Text>(row, "Name", "a Text", achivFab);
    Text* descr = PartOf<Text>(row, "Descr", "a Text", achivFab);
    if (icon) icon->SetSprite(a.icon);
    if (fill) fill->SetSprite(a.icon);
    if (name) name->SetText(a.GetName());
    if (descr) descr->SetText(a.GetDescr());
    // The complete flag decides here, not the numbers: the fill is set full whatever currProgress
    // holds.
    if (a.complete) {
        if (fill) fill->SetFillAmount(1);
        if (progress) progress->gameObject().SetActive(false);
        return;
    }
    if (fill) fill->SetFillAmount(a.GetProgressPercent());
    // Progress 2 of 3 gives 200 / 3, shown as "66%". The 64-bit product keeps large progress
    // values from overflowing, and a target of 0 or less shows "0%".
    if (progress) {
        progress->gameObject().SetActive(true);
        // Whole percent, rounded down, computed exactly.
        int64_t percent = a.targetProgress > 0 ? int64_t{a.currProgress} * 100 / a.targetProgress : 0;
        progress->SetText(std::to_string(percent) + "%");
    }
}

ASH_REGISTER(AchievementsWindow, Component) {
    t.Field("window", &AchievementsWindow::window);
    t.Field("content", &AchievementsWindow::content);
    t.Field("countText", &AchievementsWindow::countText);
    t.Field("sliderProgress", &AchievementsWindow::sliderProgress);
    t.Field("titleText", &AchievementsWindow::titleText);
    t.Field("achivFab", &AchievementsWindow::achivFab);
    t.Method("ShowWindow", &AchievementsWindow::ShowWindow);
    t.Method("UpdateWindow", &AchievementsWindow::UpdateWindow);
    t.Method("HideWindow", &AchievementsWindow::HideWindow);
}

}  // namespace ash
