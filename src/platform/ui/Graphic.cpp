/*
 * Computes what interface graphics show and how they react to the pointer: the final colour, the
 * hit area, the styled runs of a label and its estimated size, and whether an object clips its
 * children. A label's text goes through ParseTag and ParseRichText into runs, which Text::runs
 * caches and plainText and preferredSize read. The registrations at the end list fields and
 * methods of the components by name.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cctype>

namespace ash {

Color Graphic::drawColor() const {
    GroupState g = GroupStateOf(gameObjectPtr());
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * fade_ * g.alpha};
}

bool Graphic::HitTest(Vec2 local) const {
    auto* rt = rectTransform();
    return rt ? rt->rect().Contains(local) : FrameOf(gameObjectPtr()).rect.Contains(local);
}

void Image::SetFillAmount(float v) {
    fillAmount_ = math::Clamp01(v);
}

// --- rich text ---

namespace {
struct NamedColor {
    const char* name;
    Color c;
};
// Names match exactly and in lower case, so "Red" is refused. Full green is lime; green is the
// half-bright one.
constexpr NamedColor kColors[] = {
    {"aqua", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, 0.627f, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"green", {0, 0.502f, 0, 1}},
    {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"gray", {0.502f, 0.502f, 0.502f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {0.502f, 0, 0, 1}},
    {"navy", {0, 0, 0.502f, 1}},
    {"olive", {0.502f, 0.502f, 0, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {0.753f, 0.753f, 0.753f, 1}},
    {"teal", {0, 0.502f, 0.502f, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 0.922f, 0.016f, 1}},
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

enum class TagKind { Bold, Italic, Color, Size };
struct Tag {
    size_t begin, end;  // the tag's characters [begin, end)
    TagKind kind;
    bool closing;
    Color color;
    int size = 0;
    bool matched = false;
};

// Reads the tag whose '<' stands at `at`. For size=20 in angle brackets at position 0, the '>' is
// at 8, the body is 7 characters and end is 9. On false the tag may be half filled, so the caller
// must drop it.
bool ParseTag(std::string_view s, size_t at, Tag& tag) {
    size_t close = s.find('>', at);
    if (close == std::string_view::npos) return false;
    std::string_view body = s.substr(at + 1, close - at - 1);
    tag.begin = at;
    tag.end = close + 1;
    tag.closing = !body.empty() && body[0] == '/';
    if (tag.closing) body.remove_prefix(1);
    std::string_view key = body, value;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        key = body.substr(0, eq);
        value = body.substr(eq + 1);
        // The length check keeps a lone quote mark from counting as both ends of a pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    if (tag.closing && !value.empty()) return false;
    if (key == "b")
        tag.kind = TagKind::Bold;
    else if (key == "i")
        tag.kind = TagKind::Italic;
    else if (key == "color")
        tag.kind = TagKind::Color;
    else if (key == "size")
        tag.kind = TagKind::Size;
    else
        return false;
    if (tag.closing) return true;
    if ((tag.kind == TagKind::Bold || tag.kind == TagKind::Italic) && !value.empty()) return false;
    if (tag.kind == TagKind::Color) return ParseColorText(value, tag.color);
    if (tag.kind == TagKind::Size) {
        if (value.empty()) return false;
        int v = 0;
        for (char c : value) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
            // v is at most 10000 before each step, so v * 10 + 9 cannot exceed 100009 and the int
            // never overflows. A size of 0 passes and later means the text's own size.
            if (v > 10000) return false;
        }
        tag.size = v;
    }
    return true;
}
}  // namespace

// out is written only on success, so the caller's value survives a refusal.
bool ParseColorText(std::string_view s, Color& out) {
    if (!s.empty() && s[0] == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8) return false;
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < s.size(); i += 2) {
            int hi = Hex(s[i]), lo = Hex(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    for (auto& n : kColors)
        if (s == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

std::vector<TextRun> Text::ParseRichText(std::string_view s) {
    // Find the tags, then pair openings with closings; what does not pair stays literal text.
    std::vector<Tag> tags;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '<') continue;
        Tag t{};
        if (ParseTag(s, i, t)) {
            tags.push_back(t);
            // The loop's increment lands on the first character after the tag. A '<' that starts
            // no tag moves on by one, so a real tag further on is still found.
            i = t.end - 1;
        }
    }
    std::vector<size_t> open;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (!tags[i].closing) {
            open.push_back(i);
            continue;
        }
        // A closing tag closes the innermost opening of its kind; anything opened inside it stays literal.
        for (size_t k = open.size(); k-- > 0;) {
            if (tags[open[k]].kind != tags[i].kind) continue;
            tags[open[k]].matched = tags[i].matched = true;
            // Drops the opening and all above it. With bold open, italic open, bold close, the
            // italic opening goes, and a later italic close finds no partner in it.
            open.resize(k);
            break;
        }
    }
    std::vector<TextRun> runs;
    std::vector<const Tag*> stack;
    TextRun cur;
    auto style = [&] {
        TextRun r;
        // Outermost first, so the innermost colour and size win while bold and italic add up.
        for (const Tag* t : stack) {
            switch (t->kind) {
                case TagKind::Bold:
                    r.bold = true;
                    break;
                case TagKind::Italic:
                    r.italic = true;
                    break;
                case TagKind::Color:
                    r.hasColor = true;
                    r.color = t->color;
                    break;
                case TagKind::Size:
                    r.size = t->size;
                    break;
            }
        }
        return r;
    };
    // Stores cur unless it is empty. If only the text differs from the last run the two are
    // joined, so a bold "a" directly followed by a separate bold "b" makes one run, "ab".
    auto flush = [&] {
        if (!cur.text.empty()) {
            if (!runs.empty()) {
                TextRun& last = runs.back();
                TextRun a = last, b = cur;
                a.text.clear();
                b.text.clear();
                if (a == b) {
                    last.text += cur.text;
                    cur.text.clear();
                    return;
                }
            }
            runs.push_back(std::move(cur));
        }
        cur = style();
    };
    cur = style();
    size_t pos = 0;
    for (const Tag& t : tags) {
        // pos stays put here, so an unpaired tag's characters go out with the next append.
        if (!t.matched) continue;
        cur.text.append(s.substr(pos, t.begin - pos));
        flush();
        if (t.closing) {
            for (size_t k = stack.size(); k-- > 0;)
                if (stack[k]->kind == t.kind) {
                    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
        } else {
            stack.push_back(&t);
        }
        // flush took its style from the stack before this tag changed it, so it is taken again.
        cur = style();
        pos = t.end;
    }
    cur.text.append(s.substr(pos));
    flush();
    return runs;
}

// text and richText are public and can change without a call, so the cache compares both with what
// it was built from. A later change refills the same vector, so a reference held by a caller then
// sees the new runs.
const std::vector<TextRun>& Text::runs() const {
    if (!parsed_ || parsedFrom_ != text || parsedRich_ != richText) {
        parsedFrom_ = text;
        parsedRich_ = richText;
        parsed_ = true;
        if (richText)
            runs_ = ParseRichText(text);
        else {
            runs_.clear();
            if (!text.empty()) {
                TextRun r;
                r.text = text;
                runs_.push_back(std::move(r));
            }
        }
    }
    return runs_;
}

std::string Text::plainText() const {
    std::string s;
    for (auto& r : runs()) s += r.text;
    return s;
}

namespace {
Text::Measurer& MeasurerSlot() {
    static Text::Measurer m;
    return m;
}
}  // namespace

void Text::SetMeasurer(Measurer m) {
    MeasurerSlot() = std::move(m);
}

// The estimate for two lines of 2 and 3 characters at size 14 and spacing 1 is 3 * 7 = 21 wide and
// 2 * 14 * 1.15 = 32.2 high.
Vec2 Text::preferredSize() const {
    if (auto& m = MeasurerSlot()) return m(*this);
    // Estimate: half an em per character, lines of 1.15 em.
    float width = 0, line = 0;
    int lines = 1;
    float lineHeight = static_cast<float>(fontSize);
    for (auto& r : runs()) {
        float size = static_cast<float>(r.size > 0 ? r.size : fontSize);
        // The largest size in use sets the height of every line; a smaller run never lowers it
        // below fontSize.
        lineHeight = std::max(lineHeight, size);
        for (unsigned char c : r.text) {
            if ((c & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
            if (c == '\n') {
                width = std::max(width, line);
                line = 0;
                ++lines;
                continue;
            }
            line += size * 0.5f;
        }
    }
    width = std::max(width, line);
    return {width, static_cast<float>(lines) * lineHeight * 1.15f * lineSpacing};
}

// A disabled mask does not clip, and an enabled Mask clips whatever showMaskGraphic says.
bool ClipsChildren(const GameObject& g) {
    for (auto& c : g.components())
        if (c->enabled() && (dynamic_cast<const RectMask2D*>(c.get()) || dynamic_cast<const Mask*>(c.get())))
            return true;
    return false;
}

ASH_REGISTER(Graphic, Component) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
    t.Method("SetColor", &Graphic::SetColor);
}

ASH_REGISTER(Image, Graphic) {
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    t.Method("SetFillAmount", &Image::SetFillAmount);
    t.Method("SetSprite", &Image::SetSprite);
}

// Writing text as a plain field is enough, because runs() notices the change by comparing.
ASH_REGISTER(Text, Graphic) {
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("richText", &Text::richText);
    t.Field("horizontalOverflow", &Text::horizontalOverflow);
    t.Field("verticalOverflow", &Text::verticalOverflow);
    t.Method("SetText", &Text::SetText);
}

ASH_REGISTER(Outline, Component) {
    t.Field("effectColor", &Outline::effectColor);
    t.Field("effectDistance", &Outline::effectDistance);
    t.Field("useGraphicAlpha", &Outline::useGraphicAlpha);
}

// Has no settings: being present and enabled is all ClipsChildren asks of it.
ASH_REGISTER(RectMask2D, Component) {}

ASH_REGISTER(Mask, Component) {
    t.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace ash
