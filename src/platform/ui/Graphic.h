#pragma once
// Things an interface draws: pictures, texts, their outline effect, and clipping masks.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextShaper.h"

#include <string>
#include <string_view>
#include <vector>

namespace ash {

// Base of everything drawn; a graphic with `raycastTarget` takes pointer hits on its rectangle.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    void SetColor(Color c) { color = c; }
    // Run-time multipliers: selectables tint their target graphic, toggles fade their check mark.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    float fade() const { return fade_; }
    void SetFade(float a) { fade_ = a; }
    // The colour as drawn: colour x tint x fade x the alpha of the transparency groups above.
    Color drawColor() const;
    // Whether a point in local space hits this graphic.
    virtual bool HitTest(Vec2 local) const;

  private:
    Color tint_ = Color::White();
    float fade_ = 1;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
ASH_ENUM_NAMES(ImageType, {0, "Simple"}, {1, "Sliced"}, {2, "Tiled"}, {3, "Filled"});
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ASH_ENUM_NAMES(FillMethod, {0, "Horizontal"}, {1, "Vertical"}, {2, "Radial90"}, {3, "Radial180"},
               {4, "Radial360"});

class Image : public Graphic {
  public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    void SetSprite(Sprite s) { sprite = std::move(s); }

  private:
    float fillAmount_ = 1;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
ASH_ENUM_NAMES(TextAnchor, {0, "UpperLeft"}, {1, "UpperCenter"}, {2, "UpperRight"}, {3, "MiddleLeft"},
               {4, "MiddleCenter"}, {5, "MiddleRight"}, {6, "LowerLeft"}, {7, "LowerCenter"},
               {8, "LowerRight"});
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
ASH_ENUM_NAMES(FontStyle, {0, "Normal"}, {1, "Bold"}, {2, "Italic"}, {3, "BoldAndItalic"});
enum class TextOverflow { Wrap, Overflow };
ASH_ENUM_NAMES(TextOverflow, {0, "Wrap"}, {1, "Overflow"});

// A stretch of text with one look, after rich-text markup is applied.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool hasColor = false;  // false: the Text's own colour
    Color color;
    int size = 0;  // 0: the Text's own size
    bool operator==(const TextRun&) const = default;
};

// A label. `text` is kept exactly as written (with its markup); `runs()` is what is drawn.
// Markup: <b>..</b>, <i>..</i>, <color=#RRGGBB[AA] or a name>..</color>, <size=N>..</size>.
// Tags that are unknown or not properly closed are shown as text.
class Text : public Graphic {
  public:
    std::string text;
    std::string font = "default";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool richText = true;
    TextOverflow horizontalOverflow = TextOverflow::Wrap;
    TextOverflow verticalOverflow = TextOverflow::Wrap;

    void SetText(std::string t) { text = std::move(t); }
    const std::vector<TextRun>& runs() const;
    // The text without markup.
    std::string plainText() const;
    // Size the text wants, unwrapped, from the same shaping the window draws.
    Vec2 preferredSize() const;
    // What the shaper is given: the runs with this text's style, size and colour applied, and the box.
    std::vector<TextStyleRun> styleRuns() const;
    TextLayoutParams layoutParams(Vec2 box) const;

    static std::vector<TextRun> ParseRichText(std::string_view s);

  private:
    mutable std::string parsedFrom_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
    mutable std::vector<TextRun> runs_;
};

// Parses a colour as written in markup and data: "#RRGGBB", "#RRGGBBAA" or a common name.
bool ParseColorText(std::string_view s, Color& out);

class Outline : public Component {
  public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

// Children are clipped to this rectangle for drawing and for pointer hits.
class RectMask2D : public Component {};
// The same clipping, drawn with the object's own graphic when `showMaskGraphic`.
class Mask : public Component {
  public:
    bool showMaskGraphic = true;
};

// Whether an enabled mask on `g` clips its children.
bool ClipsChildren(const GameObject& g);

}  // namespace ash
