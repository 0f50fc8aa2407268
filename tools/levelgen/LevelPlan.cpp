/*
 * Turns a text plan, with one character for each cell, into the records of a level. Parse reads
 * and checks the whole plan first; Build then walks the storeys and derives floors, roofs, lamps,
 * door frames, walls and railings from each cell and its neighbours, and corner posts from the
 * walls it noted on the way. Records gather in one list and are copied to the document grouped by
 * container. A plan that fails to parse leaves the document untouched.
 */
#include "LevelPlan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

namespace ash::levelgen {

namespace {

constexpr float kCell = 4;
// A storey counts as above another when its height is this much greater; Above allows a difference
// of less than 0.01.
constexpr float kStorey = 5;

// What a legend letter or a "place" line puts down. `lift` is added to the height, and `frame` has
// an effect only for legend letters, since Add does not look at it.
struct Placement {
    level::Container container = level::Container::Environment;
    std::string objName;
    float rot = 0;
    float lift = 0;
    bool frame = false;
    std::vector<std::pair<std::string, std::string>> attributes;
};

struct Storey {
    float height = 0;
    std::vector<std::string> rows;
    // Outside the plan, or past the end of a short row, the answer is a blank. Callers can
    // therefore ask for neighbours without checking bounds, and rows may differ in length.
    char At(int c, int r) const {
        if (r < 0 || r >= int(rows.size()) || c < 0 || c >= int(rows[size_t(r)].size())) return ' ';
        return rows[size_t(r)][size_t(c)];
    }
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool ContainerOf(const std::string& word, level::Container& c) {
    for (level::Container k : level::kContainers)
        if (word == level::ContainerName(k)) {
            c = k;
            return true;
        }
    return false;
}

// stof accepts a number with text after it, so comparing `used` refuses "3m". It throws on words
// and on values out of range, and isfinite refuses "inf" and "nan".
bool Number(const std::string& s, float& v) {
    try {
        size_t used = 0;
        v = std::stof(s, &used);
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

// "rot=90", "y=1", "frame" and attributes after the container and template.
bool Options(const std::vector<std::string>& w, size_t from, Placement& p, std::string& error) {
    for (size_t i = from; i < w.size(); ++i) {
        const std::string& o = w[i];
        size_t eq = o.find('=');
        if (o == "frame") {
            p.frame = true;
        } else if (eq == std::string::npos || eq == 0) {
            error = "'" + o + "' is not name=value";
            return false;
        } else if (o.compare(0, eq, "rot") == 0 || o.compare(0, eq, "y") == 0) {
            // The comparison covers the whole name before '=', so "rotation=5" does not come here
            // but becomes an attribute.
            float v = 0;
            if (!Number(o.substr(eq + 1), v)) {
                error = "'" + o + "' needs a number";
                return false;
            }
            (o[0] == 'r' ? p.rot : p.lift) = v;
        } else {
            // Split at the first '=', so a value may contain more of them: "a=b=c" gives name "a"
            // and value "b=c". Words are split on white space, so a value cannot hold a space.
            p.attributes.emplace_back(o.substr(0, eq), o.substr(eq + 1));
        }
    }
    return true;
}

// Meant for one plan: Parse must succeed before Build, and neither clears what an earlier call
// gathered.
class Builder {
  public:
    bool Parse(const std::string& plan, std::string& error) {
        std::istringstream in(plan);
        std::string line;
        // Says how to read a line that starts with no keyword. "storey" switches back to rows, so
        // the legend may stand before, between or after the storeys.
        enum { Rows, Legend } mode = Rows;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            auto fail = [&](const std::string& why) {
                error = "line " + std::to_string(number) + ": " + why;
                return false;
            };
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> w = Words(line);
            // A blank line adds no row, so an empty row inside a storey has to be written with '#'
            // to keep the rows below it in place.
            if (w.empty() || w[0][0] == ';') continue;
            if (w[0] == "storey") {
                float h = 0;
                if (w.size() != 2 || !Number(w[1], h)) return fail("storey HEIGHT");
                storeys_.push_back({h, {}});
                mode = Rows;
            } else if (w[0] == "legend") {
                mode = Legend;
            } else if (w[0] == "lamps") {
                float n = 0;
                // The value is cut to a whole number, so 2.5 means 2. Being at least 1, it can be
                // used as a divisor later.
                if (w.size() != 2 || !Number(w[1], n) || n < 1) return fail("lamps N (1 or more)");
                lampEvery_ = int(n);
            } else if (w[0] == "place") {
                Placement p;
                float x = 0, y = 0, z = 0;
                // The length test comes first so that the words indexed after it exist.
                if (w.size() < 6 || !ContainerOf(w[1], p.container) || !Number(w[3], x) || !Number(w[4], y) ||
                    !Number(w[5], z))
                    return fail("place CONTAINER TEMPLATE X Y Z [options]");
                p.objName = w[2];
                std::string why;
                if (!Options(w, 6, p, why)) return fail(why);
                places_.push_back({p, Vec3{x, y, z}});
            } else if (mode == Legend) {
                Placement p;
                if (w.size() < 3 || w[0].size() != 1 || !ContainerOf(w[1], p.container))
                    return fail("legend lines are LETTER CONTAINER TEMPLATE [options]");
                if (std::string("#.|~^ ").find(w[0][0]) != std::string::npos)
                    return fail("'" + w[0] + "' is a plan character, not a legend letter");
                p.objName = w[2];
                std::string why;
                if (!Options(w, 3, p, why)) return fail(why);
                // A letter named twice keeps its last meaning.
                legend_[w[0][0]] = p;
            } else {
                if (storeys_.empty()) return fail("rows before the first storey");
                // The line is kept as written, not its words, because leading spaces count as
                // columns.
                storeys_.back().rows.push_back(line);
            }
        }
        // Waits until all lines are read, since the legend may follow the rows that use it.
        for (const Storey& s : storeys_)
            for (size_t r = 0; r < s.rows.size(); ++r)
                for (char ch : s.rows[r])
                    if (std::string("#.|~^ ").find(ch) == std::string::npos && !legend_.count(ch)) {
                        error = "the plan uses '" + std::string(1, ch) + "', which the legend does not name";
                        return false;
                    }
        if (storeys_.empty()) {
            error = "the plan has no storey";
            return false;
        }
        return true;
    }

    void Build(level::LevelDocument& doc) {
        rows_ = 0;
        // The largest row count of all storeys is needed before any position is computed, because
        // Centre measures z from it. Sharing it puts equal rows of different storeys over each
        // other.
        for (const Storey& s : storeys_) rows_ = std::max(rows_, int(s.rows.size()));
        for (size_t i = 0; i < storeys_.size(); ++i) BuildStorey(i);
        for (auto& [p, at] : places_) Add(p, at);
        // The file lists records container by container, each in the order they were made.
        for (level::Container c : level::kContainers)
            for (const level::LevelRecord& r : records_)
                if (r.container == c) doc.records.push_back(r);
    }

  private:
    // A legend letter stands on floor, so an object's cell is also walkable ground.
    bool Floor(char ch) const { return ch == '.' || ch == '|' || legend_.count(ch) > 0; }
    // Open to the storey below (a stairwell, a gallery's drop): walled and roofed, but no floor.
    static bool Open(char ch) { return ch == '~' || ch == '^'; }

    // The first row is the northernmost and has the largest z. With rows_ at 3, column 2 of row 0
    // lies at x 8, z 8.
    Vec3 Centre(const Storey& s, int c, int r) const {
        return {float(c) * kCell, s.height, float(rows_ - 1 - r) * kCell};
    }

    // Null when no storey is at that height; the cells below then all get a roof.
    const Storey* Above(size_t i) const {
        for (const Storey& s : storeys_)
            if (std::abs(s.height - (storeys_[i].height + kStorey)) < 0.01f) return &s;
        return nullptr;
    }

    void Record(level::Container c, const std::string& name, Vec3 at, float rot,
                const std::vector<std::pair<std::string, std::string>>& attributes = {}) {
        level::LevelRecord r;
        r.container = c;
        r.objName = name;
        r.position = at;
        r.rotation = {0, rot, 0};
        for (const auto& [k, v] : attributes) r.components.Set(k, v);
        records_.push_back(std::move(r));
    }

    void Add(const Placement& p, Vec3 at) {
        Record(p.container, p.objName, at + Vec3{0, p.lift, 0}, p.rot, p.attributes);
    }

    void BuildStorey(size_t index) {
        const Storey& s = storeys_[index];
        const Storey* above = Above(index);
        using Env = level::Container;
        // Boundaries with a wall: vertical ones (between columns) and horizontal ones (between rows).
        std::set<std::pair<int, int>> vertical, horizontal;
        for (int r = 0; r < int(s.rows.size()); ++r)
            for (int c = 0; c < int(s.rows[size_t(r)].size()); ++c) {
                char ch = s.At(c, r);
                if (!Floor(ch) && !Open(ch)) continue;
                Vec3 at = Centre(s, c, r);
                if (Floor(ch)) Record(Env::Environment, "Floor_4x4", at, 0);
                char over = above ? above->At(c, r) : ' ';
                // A floor above serves as the ceiling, and an opening above must stay clear, so
                // neither gets a roof.
                bool roofed = !(Floor(over) || Open(over));
                if (roofed) Record(Env::Roof, "Roof_4x4", at, 0);
                // With a spacing of 3, lamps hang in columns and rows 1, 4, 7. The right side is 1
                // % n so that a spacing of 1 works: it becomes 0 and matches each cell.
                if (Floor(ch) && roofed && lampEvery_ > 0 && c % lampEvery_ == 1 % lampEvery_ &&
                    r % lampEvery_ == 1 % lampEvery_)
                    Record(Env::Light, "CeilingLamp", at, 0);
                bool frame = ch == '|';
                if (auto it = legend_.find(ch); it != legend_.end()) {
                    Add(it->second, at);
                    frame = frame || it->second.frame;
                }
                if (frame) {
                    // Across the passage: walls at the sides mean the way runs north-south.
                    bool sides = !Floor(s.At(c - 1, r)) && !Floor(s.At(c + 1, r));
                    // Rotation 0 is for a passage running north-south, 90 for one running
                    // east-west.
                    Record(Env::Environment, "DoorFrame_4", at, sides ? 0 : 90);
                }
                // A cell open to the floor below gets a railing instead of a wall.
                auto edge = [&](int nc, int nr, bool isVertical, int key1, int key2) {
                    // A boundary is built from one side only. Blank cells are skipped by the loop,
                    // and an opening next to floor returns below, leaving the railing to the floor
                    // cell.
                    char n = s.At(nc, nr);
                    // The floor side of an opening fences it, except where the stairs arrive ('^').
                    if (Floor(n) || (Open(ch) && Open(n)) || n == '^') return;
                    Vec3 mid = (at + Centre(s, nc, nr)) * 0.5f;
                    if (n == '~') {
                        Record(Env::Environment, "Railing_4", mid, isVertical ? 90 : 0);
                        return;
                    }
                    // Walls are noted in the sets but railings are not, so railings get no corner
                    // posts.
                    Record(Env::Environment, "Wall_4", mid, isVertical ? 90 : 0);
                    (isVertical ? vertical : horizontal).insert({key1, key2});
                };
                // Keys name a boundary by the cell to its east or south. The right side of column
                // 2 is therefore key 3, the same as the left side of column 3.
                edge(c + 1, r, true, c + 1, r);
                edge(c - 1, r, true, c, r);
                edge(c, r - 1, false, c, r);
                edge(c, r + 1, false, c, r + 1);
            }
        // Corner posts where walls meet at a right angle or end.
        int cols = 0;
        for (const std::string& row : s.rows) cols = std::max(cols, int(row.size()));
        // Runs one past the last row and column, because a grid has one more line of vertices than
        // of cells.
        for (int r = 0; r <= int(s.rows.size()); ++r)
            for (int c = 0; c <= cols; ++c) {
                // Vertex (c, r) is the north-west corner of cell (c, r).
                bool up = vertical.count({c, r - 1}) > 0, down = vertical.count({c, r}) > 0;
                bool left = horizontal.count({c - 1, r}) > 0, right = horizontal.count({c, r}) > 0;
                int n = int(up) + int(down) + int(left) + int(right);
                // Two walls in one line need no post. A wall end, a corner, a T and a crossing
                // each get one.
                bool straight = n == 2 && ((up && down) || (left && right));
                if (n == 0 || straight) continue;
                // From the cell's centre, half a cell west and half a cell north, where north is
                // greater z. This holds for vertices past the last cell too, since Centre does not
                // check bounds.
                Vec3 at = Centre(s, c, r) + Vec3{-kCell / 2, 0, kCell / 2};
                Record(Env::Environment, "WallCorner", at, 0);
            }
    }

    std::vector<Storey> storeys_;
    std::map<char, Placement> legend_;
    std::vector<std::pair<Placement, Vec3>> places_;
    std::vector<level::LevelRecord> records_;
    // 0 means that the plan asks for no lamps.
    int lampEvery_ = 0;
    int rows_ = 0;
};

}  // namespace

bool Build(const std::string& plan, level::LevelDocument& out, std::string& error) {
    Builder b;
    if (!b.Parse(plan, error)) return false;
    // Cleared after the parse has succeeded, because Builder::Build appends to what is there.
    out.records.clear();
    out.camera.version = "0.1.0";
    b.Build(out);
    return true;
}

}  // namespace ash::levelgen
