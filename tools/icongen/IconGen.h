#pragma once
// Icons drawn from a description: a round badge (two-colour gradient, accent rim, tier pips) with a
// glyph made of simple shapes in layers. Everything is computed from signed distances, so edges are
// smooth at any size and the same description always gives the same pixels.
//
// Description (coordinates run from -1 to 1 across the icon, y up):
//   {"background": ["#RRGGBB", "#RRGGBB"], "accent": "#RRGGBB", "pips": 0..5,
//    "layers": [{"color": "#RRGGBB", "shapes": [
//        {"circle": [cx, cy, r]}, {"ring": [cx, cy, r, halfWidth]}, {"box": [cx, cy, hw, hh, round]},
//        {"line": [x1, y1, x2, y2, halfWidth]}, {"poly": [x1, y1, x2, y2, ...]},
//        ... any shape may add "cut": true to remove it from the shapes before it }]}]}
// With "badge": false there is no disc, rim or pips: a bare glyph on transparency (HUD controls).
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ash::icongen {

// Straight-alpha RGBA rows, top row first; empty with `error` set when the description is bad.
std::vector<uint8_t> Render(const nlohmann::json& description, int size, std::string& error);
std::string EncodePng(const std::vector<uint8_t>& rgba, int size);
// Pixels of a PNG file's bytes as RGBA, or empty.
std::vector<uint8_t> DecodePng(const std::string& bytes, int& width, int& height);

}  // namespace ash::icongen
