/*
 * Paints a square texture from a JSON list of layers and derives a normal map from it. Render
 * fills a Canvas of colours and heights with the base colour, then looks up each layer's type and
 * runs its painter, which blends over what earlier layers left, so their order matters. Painters
 * fetch their settings through Fields, whose Finish must come after the last read because it
 * rejects whatever was not asked for. Once the layers are done, height differences between
 * neighbouring pixels become normals, and both maps are stored as bytes.
 */
#include "TexGen.h"

#include <nlohmann/json.hpp>
#include "GenTool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace ash::texgen {
namespace {

using Rgb = std::array<float, 3>;
using json = nlohmann::json;

// Working surface of n x n pixels, row 0 at the top. Colours and heights are floats and may leave
// 0..1 between layers; colours are clamped only when Render converts them to bytes.
struct Canvas {
    int n = 0;
    std::vector<Rgb> color;
    std::vector<float> height;
    Rgb& C(int x, int y) {
        return color[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)];
    }
    float& H(int x, int y) {
        return height[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)];
    }
    // Texture coordinates of a pixel's centre: u to the right, v up.
    float U(int x) const { return (static_cast<float>(x) + 0.5f) / static_cast<float>(n); }
    float V(int y) const { return 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(n); }
    float pixel() const { return 1.f / static_cast<float>(n); }
};

// Mixes three integers into 32 well-scattered bits with no state, so a pixel's random value does
// not depend on the order of painting.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}
float Hash01(uint32_t a, uint32_t b, uint32_t c) {
    // 24 bits fit a float exactly, so the result stays below 1 and cannot round up to it.
    return static_cast<float>(Hash(a, b, c) >> 8) / 16777216.f;
}

float Fract(float x) {
    return x - std::floor(x);
}
// Smooth step from 0 at e0 to 1 at e1. The two must differ, or this divides by zero; painters keep
// them apart with a pixel-sized width.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}
Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}
int Wrap(int i, int n) {
    // C++'s % keeps the sign of the dividend, hence the second step: -1 with n = 8 gives 7.
    return ((i % n) + n) % n;
}

// Value noise on a lattice of `px` x `py` cells that wraps, so it tiles.
float LatticeNoise(float u, float v, int px, int py, uint32_t seed) {
    float x = u * static_cast<float>(px), y = v * static_cast<float>(py);
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // Easing the fractions flattens the slope at lattice points, which hides the grid lines.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        // Wrapping the corner index makes the right edge reuse the left edge's values: with px =
        // 8, corner 8 is corner 0.
        return Hash01(static_cast<uint32_t>(Wrap(i, px)), static_cast<uint32_t>(Wrap(j, py)), seed);
    };
    float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Reads a layer's fields with their defaults, refusing keys the layer does not have.
class Fields {
  public:
    // Keeps a reference, so the JSON must outlive this object. `where` prefixes the error message.
    Fields(const json& j, std::string where) : j_(j), where_(std::move(where)) {}
    // Like the other getters, marks the key as known even when it is absent. A bad value records
    // an error and returns the fallback, so a painter runs to its end and the caller learns of the
    // problem from Finish.
    float Num(const char* key, float fallback) {
        seen_.insert(key);
        if (!j_.contains(key)) return fallback;
        const json& v = j_[key];
        if (!v.is_number()) return Fail(std::string("'") + key + "' is not a number"), fallback;
        return v.get<float>();
    }
    Rgb Color(const char* key, Rgb fallback) {
        seen_.insert(key);
        if (!j_.contains(key)) return fallback;
        const json& v = j_[key];
        unsigned r = 0, g = 0, b = 0;
        // The length check is needed because %2x also accepts a single digit. #FF8000 becomes 1,
        // 0.502, 0.
        if (!v.is_string() || v.get<std::string>().size() != 7 ||
            std::sscanf(v.get<std::string>().c_str(), "#%2x%2x%2x", &r, &g, &b) != 3)
            return Fail(std::string("'") + key + "' is not a #RRGGBB colour"), fallback;
        return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f};
    }
    std::array<float, 2> Pair(const char* key, std::array<float, 2> fallback) {
        seen_.insert(key);
        if (!j_.contains(key)) return fallback;
        const json& v = j_[key];
        // A single number stands for both halves of the pair.
        if (v.is_number()) return {v.get<float>(), v.get<float>()};
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return Fail(std::string("'") + key + "' is not a number or a pair"), fallback;
        return {v[0].get<float>(), v[1].get<float>()};
    }
    // Whole numbers at least `least`.
    int Count(const char* key, int fallback, int least = 1) {
        float f = Num(key, static_cast<float>(fallback));
        // Values above 4096 and fractions such as 2.5 are refused too.
        if (f < static_cast<float>(least) || f > 4096 || f != std::floor(f))
            return Fail(std::string("'") + key + "' must be a whole number from " + std::to_string(least)),
                   fallback;
        return static_cast<int>(f);
    }
    // For keys the caller reads itself, such as the layer list, so that Finish does not reject
    // them.
    void Seen(const char* key) { seen_.insert(key); }
    // Call after all getters: a key not yet asked for counts as unknown. Returns false if anything
    // failed on the way.
    bool Finish(std::string& error) {
        for (auto& [key, v] : j_.items())
            if (!seen_.count(key)) Fail("unknown key '" + key + "'");
        if (!error_.empty()) error = where_ + ": " + error_;
        return error_.empty();
    }

  private:
    void Fail(const std::string& e) {
        // Keeps the first error only, so a bad value takes precedence over an unknown key.
        if (error_.empty()) error_ = e;
    }
    const json& j_;
    std::string where_, error_;
    // "type" is known from the start because Render reads it before the painter is chosen.
    std::set<std::string> seen_{"type"};
};

void Noise(Canvas& c, Fields& f) {
    Rgb color = f.Color("color", {0, 0, 0});
    float amount = f.Num("amount", 0.3f), height = f.Num("height", 0);
    auto scale = f.Pair("scale", {8, 8});
    int octaves = f.Count("octaves", 4);
    float threshold = f.Num("threshold", -1);
    auto seed = static_cast<uint32_t>(f.Num("seed", 1));
    // Rounded to whole cells, at least one, because the noise only tiles over a whole number of
    // them.
    int sx = std::max(1, static_cast<int>(std::lround(scale[0]))),
        sy = std::max(1, static_cast<int>(std::lround(scale[1])));
    octaves = std::min(octaves, 8);
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x) {
            float sum = 0, weight = 0, amp = 1;
            for (int o = 0; o < octaves; ++o) {
                sum += amp *
                       LatticeNoise(c.U(x), c.V(y), sx << o, sy << o, seed * 131u + static_cast<uint32_t>(o));
                weight += amp;
                amp *= 0.5f;
            }
            // Dividing by the total weight, 1.875 for 4 octaves, brings the sum back to 0..1.
            float t = sum / weight;
            // A threshold turns the noise into patches with a soft edge 0.12 wide; a negative one
            // leaves it continuous.
            if (threshold >= 0) t = Smooth(threshold - 0.06f, threshold + 0.06f, t);
            c.C(x, y) = Mix(c.C(x, y), color, amount * t);
            // Patches rise from the surface, while continuous noise is centred so that it goes
            // both up and down.
            c.H(x, y) += height * (threshold >= 0 ? t : t - 0.5f);
        }
}

void Panels(Canvas& c, Fields& f) {
    int cols = f.Count("cols", 2), rows = f.Count("rows", 2);
    float stagger = f.Num("stagger", 0), seam = f.Num("seam", 0.01f), bevel = f.Num("bevel", 0.02f);
    float depth = f.Num("depth", 1), jitter = f.Num("jitter", 0.05f), amount = f.Num("amount", 1);
    Rgb color = f.Color("color", {0.1f, 0.1f, 0.1f});
    auto seed = static_cast<uint32_t>(f.Num("seed", 1));
    float aa = c.pixel();
    // At least one pixel wide, so the slope below never divides by zero.
    bevel = std::max(bevel, aa);
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x) {
            float cv = c.V(y) * static_cast<float>(rows);
            int row = static_cast<int>(std::floor(cv));
            // Odd rows are shifted by `stagger` panels; 0.5 gives a brick pattern.
            float cu = c.U(x) * static_cast<float>(cols) + (row % 2 ? stagger : 0.f);
            // A shifted panel cut by the right edge continues at the left, and wrapping its column
            // gives both parts the same shade.
            int col = Wrap(static_cast<int>(std::floor(cu)), cols);
            float fx = Fract(cu), fy = Fract(cv);
            // Distance to the nearest panel edge in texture units, so seams are equally wide both
            // ways whatever the panel's shape. With 2 columns, fx = 0.1 is 0.05 away.
            float d = std::min(std::min(fx, 1 - fx) / static_cast<float>(cols),
                               std::min(fy, 1 - fy) / static_cast<float>(rows));
            // `seam` is measured from the edge into each panel, so the groove between two panels
            // is twice as wide.
            float inSeam = 1 - Smooth(seam - aa * 0.5f, seam + aa * 0.5f, d);
            float rise = std::clamp((d - seam) / bevel, 0.f, 1.f);
            // One random brightness per panel: a jitter of 0.05 gives factors from 0.95 to 1.05.
            float shade =
                1 +
                jitter *
                    (Hash01(static_cast<uint32_t>(col), static_cast<uint32_t>(Wrap(row, rows)), seed) * 2 -
                     1);
            Rgb& px = c.C(x, y);
            for (float& ch : px) ch *= shade;
            px = Mix(px, color, inSeam * amount);
            // Panel faces keep their height and the seams sink by `depth`, with the bevel as the
            // ramp between.
            c.H(x, y) += depth * (rise - 1);
        }
}

// Sets domed rivets along all four edges of each panel in a cols x rows grid. Each pixel looks
// only for its nearest rivet, so no list of positions is needed.
void Rivets(Canvas& c, Fields& f) {
    int cols = f.Count("cols", 2), rows = f.Count("rows", 2);
    float spacing = f.Num("spacing", 0.125f), inset = f.Num("inset", 0.04f), radius = f.Num("radius", 0.012f);
    float height = f.Num("height", 0.6f), amount = f.Num("amount", 1);
    Rgb color = f.Color("color", {0.6f, 0.62f, 0.64f});
    float cw = 1.f / static_cast<float>(cols), ch = 1.f / static_cast<float>(rows);
    spacing = std::max(spacing, radius * 2);
    // Evenly spaced along a run from `inset` to `length - inset`, with rivets at both ends.
    auto nearest = [&](float t, float length) {
        float run = std::max(length - 2 * inset, 0.f);
        // The spacing is adjusted to fit a whole number of steps. On a run of 0.42 a spacing of
        // 0.125 gives 3 steps of 0.14, so with an inset of 0.04 the rivets sit at 0.04, 0.18, 0.32
        // and 0.46.
        float n = std::max(1.f, std::round(run / spacing));
        float step = run / n;
        float k = std::clamp(std::round((t - inset) / std::max(step, 1e-6f)), 0.f, n);
        return inset + k * step;
    };
    float aa = c.pixel();
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x) {
            float lx = Fract(c.U(x) / cw) * cw, ly = Fract(c.V(y) / ch) * ch;
            float best = 1e9f;
            for (float rx : {inset, cw - inset})
                best = std::min(best, std::hypot(lx - rx, ly - nearest(ly, ch)));
            for (float ry : {inset, ch - inset})
                best = std::min(best, std::hypot(lx - nearest(lx, cw), ly - ry));
            float r = best / radius;
            // Beyond this distance both cover and dome are zero, so skipping changes nothing.
            if (r >= 1 + aa / radius) continue;
            float cover = 1 - Smooth(radius - aa, radius + aa * 0.5f, best);
            // Profile of a half sphere: full height at the centre, 0.8 of it at 0.6 of the radius,
            // 0 at the rim.
            float dome = std::sqrt(std::max(0.f, 1 - r * r));
            c.C(x, y) = Mix(c.C(x, y), color, cover * amount);
            c.H(x, y) += height * dome;
        }
}

void Grating(Canvas& c, Fields& f) {
    int cols = f.Count("cols", 8), rows = f.Count("rows", 2);
    float bar = f.Num("bar", 0.3f), depth = f.Num("depth", 1), amount = f.Num("amount", 1);
    float bevel = f.Num("bevel", 0.008f);
    Rgb color = f.Color("color", {0.02f, 0.02f, 0.02f});
    float aa = c.pixel();
    bevel = std::max(bevel, aa);
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x) {
            float fx = Fract(c.U(x) * static_cast<float>(cols)),
                  fy = Fract(c.V(y) * static_cast<float>(rows));
            // Distance inside the slot, in texture units (negative on the bars).
            float ix = ((1 - bar) * 0.5f - std::abs(fx - 0.5f)) / static_cast<float>(cols);
            float iy = ((1 - bar) * 0.5f - std::abs(fy - 0.5f)) / static_cast<float>(rows);
            float inside = std::min(ix, iy);
            float hole = Smooth(-aa * 0.5f, aa * 0.5f, inside);
            // The slope is centred on the slot's edge: no drop one bevel outside, half at the
            // edge, full one bevel inside.
            float drop = std::clamp((inside + bevel) / (2 * bevel), 0.f, 1.f);
            c.C(x, y) = Mix(c.C(x, y), color, hole * amount);
            c.H(x, y) -= depth * drop;
        }
}

void Band(Canvas& c, Fields& f) {
    float from = f.Num("from", 0), to = f.Num("to", 0.25f), height = f.Num("height", 0);
    float bevel = f.Num("bevel", 0.004f), amount = f.Num("amount", 1);
    Rgb color = f.Color("color", {0.2f, 0.3f, 0.3f});
    float aa = c.pixel();
    bevel = std::max(bevel, aa);
    // The band is horizontal, so its values depend on the row alone and are worked out once per
    // row. `from` and `to` count upwards from the bottom edge.
    for (int y = 0; y < c.n; ++y) {
        float v = c.V(y);
        float inside = std::min(v - from, to - v);
        float cover = Smooth(-aa * 0.5f, aa * 0.5f, inside);
        // The slope lies inside the band, so nothing outside `from` and `to` is raised.
        float rise = std::clamp(inside / bevel, 0.f, 1.f);
        for (int x = 0; x < c.n; ++x) {
            c.C(x, y) = Mix(c.C(x, y), color, cover * amount);
            c.H(x, y) += height * rise;
        }
    }
}

void Stripes(Canvas& c, Fields& f) {
    int count = f.Count("count", 4);
    float width = f.Num("width", 0.5f), amount = f.Num("amount", 1), height = f.Num("height", 0);
    Rgb color = f.Color("color", {0.05f, 0.05f, 0.05f});
    // Two pixels expressed in stripe periods: 4 stripes on 256 pixels give 0.03125.
    float aa = c.pixel() * 2 * static_cast<float>(count);
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x) {
            // Adding u and v makes the stripes diagonal. The count is whole, so the pattern meets
            // itself at opposite edges.
            float t = Fract((c.U(x) + c.V(y)) * static_cast<float>(count));
            // Inside the band from t = 0 to `width`; the next band's start just before t = 1.
            float band = std::clamp(
                Smooth(-aa * 0.5f, aa * 0.5f, std::min(t, width - t)) + Smooth(-aa * 0.5f, aa * 0.5f, t - 1),
                0.f, 1.f);
            c.C(x, y) = Mix(c.C(x, y), color, band * amount);
            c.H(x, y) += height * band;
        }
}

void Scratches(Canvas& c, Fields& f) {
    int count = f.Count("count", 40, 0);
    float length = f.Num("length", 0.1f), amount = f.Num("amount", 0.5f), height = f.Num("height", -0.1f);
    Rgb color = f.Color("color", {0.8f, 0.8f, 0.8f});
    auto seed = static_cast<uint32_t>(f.Num("seed", 1));
    for (int i = 0; i < count; ++i) {
        auto k = static_cast<uint32_t>(i);
        // The middle argument separates the random draws for position, angle and length of one
        // scratch.
        float u = Hash01(k, 1, seed), v = Hash01(k, 2, seed);
        float a = Hash01(k, 3, seed) * 6.2831853f;
        float len = length * (0.4f + 0.6f * Hash01(k, 4, seed));
        // Two steps per pixel of length leave no gaps; a length of 0.1 on 256 pixels takes 51. A
        // pixel hit twice is blended twice.
        int steps = std::max(1, static_cast<int>(len * static_cast<float>(c.n) * 2));
        for (int s = 0; s <= steps; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(steps);
            // Wrapping lets a scratch that leaves one side come back in on the opposite one.
            int x = Wrap(static_cast<int>(std::floor((u + std::cos(a) * len * t) * static_cast<float>(c.n))),
                         c.n);
            int y = Wrap(
                static_cast<int>(std::floor((1 - (v + std::sin(a) * len * t)) * static_cast<float>(c.n))),
                c.n);
            float fade = std::sin(t * 3.14159265f);  // thin at both ends
            c.C(x, y) = Mix(c.C(x, y), color, amount * fade);
            c.H(x, y) += height * fade;
        }
    }
}

// Paints a lit display with a heading, lines of text and a bar chart. It changes colours only, not
// heights.
void Screen(Canvas& c, Fields& f) {
    Rgb color = f.Color("color", {0.3f, 0.9f, 0.6f});
    int lines = f.Count("lines", 64), rows = f.Count("rows", 6);
    float amount = f.Num("amount", 1);
    auto seed = static_cast<uint32_t>(f.Num("seed", 1));
    const float margin = 0.08f;
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x) {
            float u = c.U(x), v = c.V(y);
            float glow = 0;
            // In the margin glow stays 0, which makes the blend amount 0 and leaves the earlier
            // layers visible there.
            if (u > margin && u < 1 - margin && v > margin && v < 1 - margin) {
                float su = (u - margin) / (1 - 2 * margin), sv = (v - margin) / (1 - 2 * margin);
                // Rows count from the top. With 6 rows, row 0 is the heading, rows 1 to 3 are text
                // and rows 4 and 5 hold the chart.
                float rowPos = (1 - sv) * static_cast<float>(rows);
                auto row = static_cast<uint32_t>(rowPos);
                float inRow = Fract(rowPos);
                if (row == 0) {  // a heading bar
                    glow = inRow > 0.25f && inRow < 0.75f && su < 0.55f ? 1.f : 0.f;
                } else if (row + 2 >= static_cast<uint32_t>(rows)) {  // a bar chart along the bottom
                    int barIndex = static_cast<int>(su * 12);
                    float level = 0.2f + 0.8f * Hash01(static_cast<uint32_t>(barIndex), 7, seed);
                    float inBar = Fract(su * 12);
                    // Runs from 0 at the bottom to 1 at the top of the chart's two rows, to
                    // compare with the bar's level.
                    float fromBottom = (static_cast<float>(rows) - rowPos) / 2;
                    glow = inBar > 0.15f && inBar < 0.85f && fromBottom < level ? 0.8f : 0.f;
                } else {  // lines of text: words of random length
                    // Nine word slots per line; about a quarter stay empty, and 15 % of each slot
                    // is the gap between words.
                    float word = Hash01(row, static_cast<uint32_t>(su * 9), seed);
                    float end = 0.3f + 0.7f * Hash01(row, 3, seed);
                    glow = inRow > 0.35f && inRow < 0.65f && su < end && word > 0.25f && Fract(su * 9) < 0.85f
                               ? 0.7f
                               : 0.f;
                }
                glow = std::max(glow, 0.12f);  // the lit background
                // Scan lines dim the glow to between 0.6 and 1 of its value, never to 0, so the
                // whole display stays opaque.
                glow *= 0.8f + 0.2f * std::sin(v * static_cast<float>(lines) * 6.2831853f);
            }
            c.C(x, y) = Mix(c.C(x, y), {color[0] * glow, color[1] * glow, color[2] * glow},
                            amount * (glow > 0 ? 1.f : 0.f));
        }
}

// Maps a layer's "type" to its painter; a new painter can be used from JSON only once it is listed
// here.
const std::map<std::string, std::function<void(Canvas&, Fields&)>>& Layers() {
    static const std::map<std::string, std::function<void(Canvas&, Fields&)>> m = {
        {"noise", Noise},     {"panels", Panels}, {"rivets", Rivets},       {"grating", Grating},
        {"stripes", Stripes}, {"band", Band},     {"scratches", Scratches}, {"screen", Screen}};
    return m;
}

uint8_t Byte(float v) {
    // Clamping first keeps the cast in range; 0.5 becomes 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

}  // namespace

Surface Render(const json& d, std::string& error) {
    if (!d.is_object()) {
        error = "not a JSON object";
        return {};
    }
    Fields top(d, "surface");
    int size = top.Count("size", 256, 8);
    Rgb base = top.Color("base", {0.5f, 0.5f, 0.5f});
    float strength = top.Num("normalStrength", 4);
    if (!d.contains("layers") || !d["layers"].is_array()) {
        error = "surface: no layers";
        return {};
    }
    // Must come before Finish, which would otherwise reject "layers" as unknown.
    top.Seen("layers");
    if (!top.Finish(error)) return {};
    // A power of two shares no bits with the number below it: 256 & 255 is 0, while 300 & 299 is
    // not.
    if (size > 2048 || (size & (size - 1)) != 0) {
        error = "surface: 'size' must be a power of two up to 2048";
        return {};
    }
    Canvas c;
    c.n = size;
    c.color.assign(static_cast<size_t>(size) * static_cast<size_t>(size), base);
    c.height.assign(c.color.size(), 0.f);
    int index = 0;
    for (const json& layer : d["layers"]) {
        std::string where = "layer " + std::to_string(index++);
        if (!layer.is_object() || !layer.contains("type") || !layer["type"].is_string()) {
            error = where + ": needs a \"type\"";
            return {};
        }
        auto it = Layers().find(layer["type"].get<std::string>());
        if (it == Layers().end()) {
            error = where + ": unknown type '" + layer["type"].get<std::string>() + "'";
            return {};
        }
        Fields f(layer, where + " (" + it->first + ")");
        it->second(c, f);
        // The check has to follow the painting, since the painter does the reading. On an error
        // the half-painted canvas is dropped and an empty Surface returned.
        if (!f.Finish(error)) return {};
    }
    Surface s;
    s.size = size;
    s.color.resize(c.color.size() * 3);
    s.normal.resize(c.color.size() * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            size_t o = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 3;
            for (size_t k = 0; k < 3; ++k) s.color[o + k] = Byte(c.C(x, y)[k]);
            // Rows run downwards, v upwards: the row above is the larger v.
            float du = (c.H(Wrap(x + 1, size), y) - c.H(Wrap(x - 1, size), y)) * 0.5f * strength;
            // Neighbours are taken with wrapping, so the normals also match across the texture's
            // edges. Slopes are per pixel: the same layers at a larger size give flatter normals
            // unless normalStrength grows too.
            float dv = (c.H(x, Wrap(y - 1, size)) - c.H(x, Wrap(y + 1, size))) * 0.5f * strength;
            float len = std::sqrt(du * du + dv * dv + 1);
            // The normal leans away from rising ground and is packed from -1..1 into bytes: flat
            // gives 128, 128, 255, and a slope of 1 to the right gives 37, 128, 218.
            s.normal[o + 0] = Byte(0.5f - 0.5f * du / len);
            s.normal[o + 1] = Byte(0.5f - 0.5f * dv / len);
            s.normal[o + 2] = Byte(0.5f + 0.5f / len);
        }
    return s;
}

// Colour and normal maps share one layout, three bytes per pixel, so either can be passed here.
std::string EncodePng(const std::vector<uint8_t>& rgb, int size) {
    return gentool::EncodePng(rgb, size, 3);
}

std::vector<uint8_t> DecodePng(const std::string& bytes, int& width, int& height) {
    return gentool::DecodePng(bytes, 3, width, height);
}

}  // namespace ash::texgen
