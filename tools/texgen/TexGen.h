#pragma once
// Surface textures made from a short description, so the game ships no painted or photographed
// images. Each description gives a colour map and, from a height field built alongside it, a
// tangent-space normal map. Everything tiles: patterns repeat exactly across the texture's edges.
//
// Description (assets/textures/surfaces/<Name>.json; u runs right, v runs up, both 0..1):
//   {"size": 256, "base": "#RRGGBB", "normalStrength": 4,
//    "layers": [
//      {"type": "noise", "color": "#RRGGBB", "amount": 0.3, "height": 0.2, "scale": [8, 8],
//       "octaves": 4, "threshold": -1, "seed": 1},          threshold >= 0 turns the noise into patches
//      {"type": "panels", "cols": 2, "rows": 2, "stagger": 0, "seam": 0.01, "bevel": 0.02,
//       "depth": 1, "color": "#RRGGBB", "jitter": 0.05, "seed": 1},   seams take the colour
//      {"type": "rivets", "cols": 2, "rows": 2, "spacing": 0.125, "inset": 0.04, "radius": 0.012,
//       "height": 0.6, "color": "#RRGGBB"},                 rivets along each panel's edges
//      {"type": "grating", "cols": 8, "rows": 2, "bar": 0.3, "depth": 1, "color": "#RRGGBB"},
//                                                           slots between bars take the colour
//      {"type": "stripes", "count": 4, "color": "#RRGGBB", "width": 0.5},  diagonal bands
//      {"type": "band", "from": 0, "to": 0.25, "color": "#RRGGBB", "height": 0, "bevel": 0.004},
//                                                           a horizontal band (paint, a trim rail)
//      {"type": "scratches", "count": 40, "length": 0.1, "color": "#RRGGBB", "amount": 0.5,
//       "height": -0.1, "seed": 1},
//      {"type": "screen", "color": "#RRGGBB", "lines": 64, "rows": 6, "seed": 1}   a lit display
//    ]}
// Any layer may give "amount" (how much of its colour it lays down, default 1).
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ash::texgen {

struct Surface {
    int size = 0;
    std::vector<uint8_t> color;   // RGB rows, top row first
    std::vector<uint8_t> normal;  // RGB rows: tangent-space normal, x right, y up, z out of the surface
};

// The surface, or size 0 with `error` set when the description is bad.
Surface Render(const nlohmann::json& description, std::string& error);
std::string EncodePng(const std::vector<uint8_t>& rgb, int size);
// Pixels of a PNG file's bytes as RGB, or empty.
std::vector<uint8_t> DecodePng(const std::string& bytes, int& width, int& height);

}  // namespace ash::texgen
