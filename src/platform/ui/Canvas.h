#pragma once
// The root of an interface tree, its scaler, its input raycaster and transparency groups.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <vector>

namespace ash {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
ASH_ENUM_NAMES(RenderMode, {0, "ScreenSpaceOverlay"}, {1, "WorldSpace"});

class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws later and is hit first

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }
    // Canvas units to screen pixels (screen-space canvases; 1 for world space).
    float scaleFactor() const;
    // The root rectangle in canvas space.
    Rect rootRect() const;
    // World-space canvases: canvas space (x, y, 0) to world.
    Mat4 canvasToWorld() const;
    bool ScreenToCanvas(Vec2 screen, Vec2& out) const;
    bool CanvasToScreen(Vec2 p, Vec2& screen) const;

    // Every active root canvas of the running engine, in the order they became active.
    static std::vector<Canvas*> RootCanvases();

    void OnEnable() override;
    void OnDisable() override;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
ASH_ENUM_NAMES(ScaleMode, {0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"});

// How a screen-space canvas scales with the screen: a reference resolution matched by width, height or
// a blend of the two (0 = width, 1 = height, blended in log space).
class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;

    float ComputeScale(Vec2 screen) const;
};

// Lets pointer events reach the canvas's elements; switching it off makes the canvas ignore input.
class GraphicRaycaster : public Component {
  public:
    bool ignoreReversedGraphics = true;
};

// Transparency, input blocking and interactability of a subtree.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool v) { interactable = v; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }
};

// What the groups above an object allow, combined: alpha product, interactable, blocks input.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* go);

// The event camera: how screen points reach world-space canvases and colliders. Installed by the render
// layer (the main camera); absent in bare unit tests.
struct UiCamera {
    // A ray from the camera through a screen point.
    static std::function<bool(Vec2 screen, Vec3& origin, Vec3& direction)>& ScreenRay();
    // A world point to screen pixels; false when behind the camera.
    static std::function<bool(const Vec3& world, Vec2& screen)>& WorldToScreen();
};

}  // namespace ash
