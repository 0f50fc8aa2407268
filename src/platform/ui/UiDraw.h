#pragma once
// What the interface renderer draws: per root canvas (in drawing order), the visible graphics in tree
// order with their corners in canvas space, the colour as drawn and the clip rectangle. The renderer owns
// pixels; this is all it needs to know about the interface.
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <vector>

namespace ash {

struct UiDrawItem {
    const Graphic* graphic = nullptr;  // an Image or a Text (dynamic_cast to tell)
    Vec2 corners[4];                   // bottom-left, bottom-right, top-right, top-left, canvas space
    Color color;                       // as drawn (tint, fade and group alpha applied)
    bool clipped = false;
    Rect clip;             // canvas space, when clipped
    bool outline = false;  // an outline pass drawn before the graphic itself
    Vec2 offset{0, 0};     // outline offset, canvas units
};

struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    float scaleFactor = 1;  // canvas units to pixels (screen-space canvases)
    Mat4 canvasToWorld{1};  // world-space canvases
    std::vector<UiDrawItem> items;
};

// Screen-space canvases after world-space ones, each group by sorting order.
std::vector<UiCanvasDraw> BuildUiDrawLists();

}  // namespace ash
