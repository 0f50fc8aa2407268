#pragma once
// The list of achievements with their progress, opened from the main menu and the in-game menu.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace ash {

struct Achievement;

class AchievementsWindow : public Component {
  public:
    Ref<GameObject> window;  // the panel shown and hidden; empty: this object
    Ref<RectTransform> content;
    Ref<Text> countText;
    Ref<Slider> sliderProgress;
    Ref<Text> titleText;  // optional: takes the localized window title
    std::string achivFab =
        "AchievementRow";  // row template: "Icon", "Icon/Fill", "Icon/Progress", "Name", "Descr"

    void ShowWindow();
    // Rebuilds every row from the list.
    void UpdateWindow();
    void HideWindow();

  private:
    GameObject& Panel();
    void FillRow(GameObject& row, const Achievement& a);
};

}  // namespace ash
