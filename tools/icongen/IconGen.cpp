/*
 * Draws an icon by working out, at the centre of each pixel, how far that point lies from the
 * shapes. Render checks and parses the whole description into layers before it draws anything, and
 * stops at the first problem with an empty result. For a pixel, Distance measures one shape,
 * LayerDistance joins a layer's shapes, a ramp one pixel wide turns the distance into coverage,
 * and Over blends the colour in. Paint goes on from back to front: disc, rim, shadows, glyph
 * layers, pips.
 */
#include "IconGen.h"

#include <nlohmann/json.hpp>
#include "GenTool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ash::icongen {
namespace {

struct V2 {
    float x, y;
};
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float Len(V2 a) {
    return std::sqrt(Dot(a, a));
}

using Rgba = std::array<float, 4>;

enum class Kind { Circle, Ring, Box, Line, Poly };

// `v` holds the numbers in the order of the description, and their meaning depends on `kind`.
// Distance indexes them without a check, so it relies on the counts ParseShape enforces.
struct Shape {
    Kind kind;
    std::vector<float> v;
    bool cut = false;
};

struct Layer {
    Rgba color;
    std::vector<Shape> shapes;
};

float SegmentDistance(V2 p, V2 a, V2 b) {
    V2 pa = p - a, ba = b - a;
    // h is how far along the segment the nearest point lies, held between its ends. The tiny floor
    // avoids dividing by zero when a and b coincide; h is then 0 and the result is the distance to
    // a.
    float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.f, 1.f);
    return Len({pa.x - ba.x * h, pa.y - ba.y * h});
}

// Negative inside the shape, zero on its edge and positive outside, in icon units.
float Distance(const Shape& s, V2 p) {
    const auto& v = s.v;
    switch (s.kind) {
        case Kind::Circle:
            return Len(p - V2{v[0], v[1]}) - v[2];
        case Kind::Ring:
            // For radius 0.5 and half width 0.1, a point 0.45 from the centre gives 0.05 - 0.1 =
            // -0.05, inside the band.
            return std::abs(Len(p - V2{v[0], v[1]}) - v[2]) - v[3];
        case Kind::Box: {
            float r = v[4];
            // The half sizes include the rounding: the box is shrunk by r here and grown back by
            // the final - r, which rounds the corners. With half sizes 0.5 and r 0.1, a point 0.6
            // to the right of the centre has qx 0.2 and qy -0.4, giving 0.2 - 0.1 = 0.1.
            float qx = std::abs(p.x - v[0]) - v[2] + r, qy = std::abs(p.y - v[1]) - v[3] + r;
            return Len({std::max(qx, 0.f), std::max(qy, 0.f)}) + std::min(std::max(qx, qy), 0.f) - r;
        }
        case Kind::Line:
            return SegmentDistance(p, {v[0], v[1]}, {v[2], v[3]}) - v[4];
        case Kind::Poly: {
            float d = std::numeric_limits<float>::max();
            bool inside = false;
            size_t n = v.size() / 2;
            // j trails i and starts at the last point, so the outline closes itself.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                V2 a{v[2 * i], v[2 * i + 1]}, b{v[2 * j], v[2 * j + 1]};
                d = std::min(d, SegmentDistance(p, a, b));
                // Counts edges crossed on the way right from p; an odd number means inside. The
                // first test must stay first: it rules out level edges, for which the division
                // would be by zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            return inside ? -d : d;
        }
    }
    return 1;
}

float LayerDistance(const Layer& l, V2 p) {
    float d = std::numeric_limits<float>::max();
    // Order matters. A cut takes away from what came before it, and a later shape can fill the
    // hole again. Where the layer is at -0.3 and a cut shape at -0.1, max(-0.3, 0.1) gives 0.1, so
    // the point is now outside.
    for (const Shape& s : l.shapes) d = s.cut ? std::max(d, -Distance(s, p)) : std::min(d, Distance(s, p));
    return d;
}

bool ParseColor(const nlohmann::json& j, Rgba& out, std::string& error, const std::string& where) {
    if (!j.is_string() || j.get<std::string>().size() != 7 || j.get<std::string>()[0] != '#') {
        error = where + ": expected a colour \"#RRGGBB\"";
        return false;
    }
    std::string s = j.get<std::string>();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        std::string part = s.substr(1 + 2 * static_cast<size_t>(i), 2);
        long c = std::strtol(part.c_str(), &end, 16);
        // strtol stops at the first character that is not a hex digit, so anything left over means
        // a bad pair. "80" gives 128, stored as about 0.502.
        if (*end) {
            error = where + ": '" + s + "' is not a colour";
            return false;
        }
        out[static_cast<size_t>(i)] = static_cast<float>(c) / 255.f;
    }
    out[3] = 1;
    return true;
}

bool ParseShape(const nlohmann::json& j, Shape& s, std::string& error, const std::string& where) {
    // The number is how many values the shape takes; 0 marks poly, whose length is free.
    static const std::pair<const char*, std::pair<Kind, size_t>> kinds[] = {{"circle", {Kind::Circle, 3}},
                                                                            {"ring", {Kind::Ring, 4}},
                                                                            {"box", {Kind::Box, 5}},
                                                                            {"line", {Kind::Line, 5}},
                                                                            {"poly", {Kind::Poly, 0}}};
    if (!j.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    // The first name in table order that the object has decides the shape, and further shape names
    // in it are not read.
    for (auto& [name, kind] : kinds) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        if (!it->is_array()) break;
        s.kind = kind.first;
        for (auto& n : *it) {
            if (!n.is_number()) {
                error = where + ": " + name + " takes numbers";
                return false;
            }
            s.v.push_back(n.get<float>());
        }
        // A polygon needs at least three points, so six numbers, and an even count because they
        // come in x, y pairs.
        bool fits = kind.second ? s.v.size() == kind.second : (s.v.size() >= 6 && s.v.size() % 2 == 0);
        if (!fits) {
            error = where + ": " + name + " has the wrong number of values";
            return false;
        }
        s.cut = j.value("cut", false);
        return true;
    }
    error = where + ": expected one of circle, ring, box, line, poly";
    return false;
}

// Colours are not multiplied by alpha, so they are weighted by it here and divided by outA at the
// end. Over an empty pixel the source colour comes through unchanged, which keeps soft edges from
// darkening. When outA is 0 the colour stays black and the division is skipped.
Rgba Over(Rgba dst, Rgba src, float coverage) {
    float a = src[3] * coverage;
    float outA = a + dst[3] * (1 - a);
    Rgba out{0, 0, 0, outA};
    if (outA > 0)
        for (size_t i = 0; i < 3; ++i) out[i] = (src[i] * a + dst[i] * dst[3] * (1 - a)) / outA;
    return out;
}

}  // namespace

std::vector<uint8_t> Render(const nlohmann::json& d, int size, std::string& error) {
    if (!d.is_object()) {
        error = "expected an object";
        return {};
    }
    if (size < 8 || size > 1024) {
        error = "size must be 8..1024";
        return {};
    }
    Rgba top{}, bottom{}, accent{};
    // A bare glyph (HUD controls) has no badge behind it: transparent around its shapes.
    const nlohmann::json& badgeJ = d.value("badge", nlohmann::json(true));
    if (!badgeJ.is_boolean()) {
        error = "badge: expected true or false";
        return {};
    }
    const bool badge = badgeJ.get<bool>();
    // The background and accent colours are needed only with a badge, so a bare glyph may leave
    // them out.
    if (badge) {
        if (!d.contains("background") || !d["background"].is_array() || d["background"].size() != 2) {
            error = "background: expected two colours";
            return {};
        }
        if (!ParseColor(d["background"][0], top, error, "background") ||
            !ParseColor(d["background"][1], bottom, error, "background") ||
            !ParseColor(d.value("accent", nlohmann::json()), accent, error, "accent"))
            return {};
    }
    int pips = d.value("pips", 0);
    if (pips < 0 || pips > 5) {
        error = "pips: 0..5";
        return {};
    }
    std::vector<Layer> layers;
    // value() returns a temporary, which this const reference keeps alive. With no "layers" the
    // list is empty and the badge is drawn alone.
    const nlohmann::json& ls = d.value("layers", nlohmann::json::array());
    for (size_t i = 0; i < ls.size(); ++i) {
        std::string where = "layers[" + std::to_string(i) + "]";
        Layer l;
        // ParseColor sets its own message, so an empty `error` here means the layer was not an
        // object. This needs `error` to be empty when Render is called.
        if (!ls[i].is_object() || !ParseColor(ls[i].value("color", nlohmann::json()), l.color, error, where))
            return error.empty() ? (error = where + ": expected an object", std::vector<uint8_t>{})
                                 : std::vector<uint8_t>{};
        const nlohmann::json& shapes = ls[i].value("shapes", nlohmann::json::array());
        for (size_t k = 0; k < shapes.size(); ++k) {
            Shape s;
            if (!ParseShape(shapes[k], s, error, where + ".shapes[" + std::to_string(k) + "]")) return {};
            l.shapes.push_back(std::move(s));
        }
        if (l.shapes.empty()) {
            error = where + ": no shapes";
            return {};
        }
        layers.push_back(std::move(l));
    }

    // The width of a pixel in icon units: the icon spans 2, so at size 128 it is 0.015625.
    const float px = 2.f / static_cast<float>(size);
    // Gives 0.5 on the edge, 1 from half a pixel inside and 0 from half a pixel outside.
    auto cover = [px](float dist) { return std::clamp(0.5f - dist / px, 0.f, 1.f); };
    // y points up, so this moves the shadow right and down.
    const V2 shadow{0.035f, -0.05f};
    std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            V2 p{-1 + (static_cast<float>(col) + 0.5f) * px, 1 - (static_cast<float>(row) + 0.5f) * px};
            Rgba c{0, 0, 0, 0};
            float r = Len(p);
            if (badge) {
                // Badge: gradient disc, a soft inner shade toward the rim, the accent rim.
                float t = std::clamp((1 - p.y) / 2, 0.f, 1.f);
                Rgba bg{top[0] + (bottom[0] - top[0]) * t, top[1] + (bottom[1] - top[1]) * t,
                        top[2] + (bottom[2] - top[2]) * t, 1};
                // Darkening starts at radius 0.55 and reaches 35% at 0.9; at 0.725 it is 17.5%.
                float shade = std::clamp((r - 0.55f) / 0.35f, 0.f, 1.f) * 0.35f;
                for (size_t i = 0; i < 3; ++i) bg[i] *= 1 - shade;
                // The disc reaches 0.96 and the rim covers 0.845 to 0.955, so the rim lies within
                // the disc and must be painted after it.
                c = Over(c, bg, cover(r - 0.96f));
                c = Over(c, accent, cover(std::abs(r - 0.9f) - 0.055f));
            }
            // The drop shadow keeps a bare glyph legible over any scene.
            for (const Layer& l : layers)
                c = Over(c, {0, 0, 0, 0.45f},
                         cover(LayerDistance(l, p - shadow)) * (badge ? cover(r - 0.84f) : 1.f));
            // A second pass over the layers, so no layer's shadow falls on another layer.
            for (const Layer& l : layers) c = Over(c, l.color, cover(LayerDistance(l, p)));
            for (int i = 0; badge && i < pips; ++i) {
                // Centres the row: three pips sit at -0.17, 0 and 0.17, and a single one at 0.
                float x = (static_cast<float>(i) - static_cast<float>(pips - 1) / 2) * 0.17f;
                // The dark dot is 0.025 wider in radius than the accent dot painted over it, which
                // leaves an outline.
                c = Over(c, {0.05f, 0.05f, 0.07f, 1}, cover(Len(p - V2{x, -0.7f}) - 0.075f));
                c = Over(c, accent, cover(Len(p - V2{x, -0.7f}) - 0.05f));
            }
            size_t o = (static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(col)) * 4;
            for (size_t i = 0; i < 4; ++i)
                out[o + i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.f, 1.f) * 255));
        }
    return out;
}

std::string EncodePng(const std::vector<uint8_t>& rgba, int size) {
    return gentool::EncodePng(rgba, size, 4);
}

std::vector<uint8_t> DecodePng(const std::string& bytes, int& width, int& height) {
    return gentool::DecodePng(bytes, 4, width, height);
}

}  // namespace ash::icongen
