/*
 * Insets a UI rectangle horizontally on wide screens, tracking the inset already applied so that
 * repeated calls don't add up.
 */
#include "hud/SafeArea.h"

#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace ash {

void SafeArea::Apply() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || Screen::height() <= 0) return;
    float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    float inset = aspect >= wideAspect ? wideInset : 0;
    // Only the difference is applied: going from 0 to 40 shifts by 40, a repeat by 0, and a return
    // to a narrow screen by -40.
    float d = inset - applied_;
    if (d == 0) return;
    // A stretched rectangle loses the inset on both sides, hence twice; one anchored left or right
    // moves inward. Other anchors stay put.
    if (rt->anchorMin.x == 0 && rt->anchorMax.x == 1) {
        rt->sizeDelta.x -= 2 * d;
    } else if (rt->anchorMin.x == 0 && rt->anchorMax.x == 0) {
        rt->anchoredPosition.x += d;
    } else if (rt->anchorMin.x == 1 && rt->anchorMax.x == 1) {
        rt->anchoredPosition.x -= d;
    }
    applied_ = inset;
}

ASH_REGISTER(SafeArea, Component) {
    t.Field("wideInset", &SafeArea::wideInset);
    t.Field("wideAspect", &SafeArea::wideAspect);
}

}  // namespace ash
