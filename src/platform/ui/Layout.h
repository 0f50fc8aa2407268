#pragma once
// Automatic layout: rows and columns of children, size hints, and elements that size to their content.
// The event system recomputes layout every frame before routing input and before drawing.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/ui/Graphic.h"

namespace ash {

// Size hints for a layout group's child; negative values mean "not set".
class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

// Lays out its active children one after another. Children keep their own size unless the group
// controls it (then their preferred size: LayoutElement, a nested group's content, a text's size, or
// their current size), and extra room goes to flexible children or, with force-expand, to all.
class HorizontalOrVerticalLayoutGroup : public Component {
  public:
    Vec4 padding{0, 0, 0, 0};  // left, right, top, bottom
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    bool reverseArrangement = false;

    virtual bool vertical() const = 0;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    bool vertical() const override { return true; }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    bool vertical() const override { return false; }
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };
ASH_ENUM_NAMES(FitMode, {0, "Unconstrained"}, {1, "MinSize"}, {2, "PreferredSize"});

// Sizes its object to its content: a layout group's children or a text.
class ContentSizeFitter : public Component {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

namespace layout {
// The preferred size of an object along an axis (0 x, 1 y).
float Preferred(const GameObject& g, int axis);
float Minimum(const GameObject& g, int axis);
// Lays out one subtree (fitters and groups, parents before children).
void Rebuild(GameObject& root);
}  // namespace layout

}  // namespace ash
