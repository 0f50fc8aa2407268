// contentfuzz [--runs N] [--seed S]: mutates the game's own data and feeds it to the content readers.
// Exit status 1 when any reader let an exception out.
#include "platform/animation/AnimationClip.h"
#include "platform/content/Content.h"
#include "platform/core/CallList.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Values that have broken readers before, or that sit at the edges of the types they land in.
std::vector<json> Pool() {
    // 1e39 fits a double but not a float, 2147483648 and -2147483649 lie one step outside a 32-bit
    // int, and 18446744073709551615 is the largest unsigned 64-bit value. The strings, arrays and
    // objects land where a reader wants some other type.
    std::vector<json> p = {1.6e125,
                           -1e20,
                           3.5,
                           -0.0,
                           1e300,
                           -1e300,
                           1e39,
                           2147483648LL,
                           -2147483649LL,
                           json(18446744073709551615ULL),
                           256,
                           -1,
                           0,
                           true,
                           false,
                           nullptr,
                           "7",
                           "",
                           "yes",
                           "../../x",
                           "#zzzzzz",
                           json::array(),
                           json::object(),
                           json::array({1, 2}),
                           json::array({1e300, "a", nullptr}),
                           json::object({{"n", "x"}})};
    return p;
}

// The generator's state carries over from one Mutate call to the next, so what a run does depends
// on the runs before it. To see a failure again, use the same seed and replay from run 0.
class Mutator {
  public:
    explicit Mutator(unsigned seed) : rng_(seed), pool_(Pool()) {}

    // Changes one to three places of `j`: a value replaced, a member dropped, a list emptied.
    void Mutate(json& j) {
        int n = 1 + Pick(3);
        for (int i = 0; i < n; ++i) {
            // Collected afresh for each change, because the previous one may have freed or moved
            // values these pointers referred to. The root is in the list too, so it is never
            // empty, and the whole document can be replaced.
            std::vector<json*> nodes;
            Collect(j, nodes);
            json* at = nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))];
            switch (Pick(4)) {
                // Two of the four choices replace the value, so about half of the changes do.
                case 0:
                case 1:
                    *at = pool_[static_cast<size_t>(Pick(static_cast<int>(pool_.size())))];
                    break;
                case 2:
                    // A pick that is not an object with members changes nothing, so a run may end
                    // up with fewer changes than n.
                    if (at->is_object() && !at->empty()) {
                        auto it = at->begin();
                        std::advance(it, Pick(static_cast<int>(at->size())));
                        at->erase(it);
                    }
                    break;
                default:
                    // 1.5 becomes -1.5e30, and an integer turns into a floating value. Numbers
                    // beyond about 3.4e8 in size leave the range of a float.
                    if (at->is_number()) *at = -at->get<double>() * 1e30;
                    break;
            }
        }
    }

  private:
    // Gives 0 to n - 1. With one choice or none it returns 0 without drawing, since the
    // distribution needs a range whose low end is not above its high end.
    int Pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Lists a value before its children, down through arrays and objects. The pointers reach into
    // `j` itself and hold only until the tree is next changed.
    static void Collect(json& j, std::vector<json*>& out) {
        out.push_back(&j);
        if (j.is_structured())
            for (auto& e : j) Collect(e, out);
    }
    std::mt19937 rng_;
    std::vector<json> pool_;
};

// A file with an "objects" array gives one seed for each element, and any other JSON object is one
// seed as a whole. Small seeds keep a change close to the fields of one node.
std::vector<json> Seeds(const std::string& assets) {
    std::vector<json> seeds;
    for (const char* dir : {"templates", "scenes"})
        for (const std::string& f : ash::files::List(assets + "/" + dir, "*.json", true)) {
            auto text = ash::files::ReadAll(f);
            // With exceptions off, bad JSON comes back as a discarded value and is skipped. An
            // unreadable file becomes null, which matches neither branch below and adds no seed.
            json j = text ? json::parse(*text, nullptr, false) : json();
            if (j.is_discarded()) continue;
            if (j.contains("objects") && j["objects"].is_array())
                for (auto& o : j["objects"]) seeds.push_back(o);
            else if (j.is_object())
                seeds.push_back(j);
        }
    return seeds;
}

// Covers both forms of event payload, a vector track with a path, and a boolean track with no path
// and stepped keys, so that changes can reach each of these forms.
json ClipSeed() {
    return json::parse(R"({"name": "Fuzz", "length": 1.5, "wrapMode": "Loop",
        "events": [{"time": 0.5, "function": "Hit", "int": 3}, {"time": 1, "function": "Say", "text": "x"}],
        "tracks": [{"path": "A", "property": "localPosition", "keys": [[0, [0, 1, 2]], [1, [1, 1, 1]]]},
                   {"property": "active", "keys": [[0, false], [0.5, true]], "interpolation": "Step"}]})");
}

// Has one call for each kind of argument (float, bool, text, int, object), and its first entry
// also names a target and a component.
json CallSeed() {
    return json::parse(R"([{"target": "./A", "component": "Light", "method": "SetIntensity", "float": 1.5},
        {"method": "SetActive", "bool": true, "dynamic": false}, {"method": "Say", "text": "x"},
        {"method": "Count", "int": 2}, {"method": "Use", "object": "/A"}])");
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 20000;
    unsigned seed = 1;
    // Options are read as name and value pairs. An unknown pair is skipped, and so is a last name
    // without a value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--runs")
            runs = std::atol(argv[i + 1]);
        else if (a == "--seed")
            seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    }
    ash::Log::SetConsoleLevel(ash::LogLevel::Warning);
    std::string data = (std::filesystem::temp_directory_path() / "ashvale-contentfuzz").string();
    ash::EngineConfig cfg;
    cfg.dataDir = data;
    cfg.seed = 1;
    ash::Engine engine(cfg);
    ash::Log::SetConsoleLevel(static_cast<ash::LogLevel>(99));  // errors are expected by the thousand

    // Object nodes go to the builder, the clip and the call list to their own readers.
    enum Kind { Node, Clip, Calls };
    std::vector<std::pair<Kind, json>> seeds;
    // The node seeds go in first. The choice of seed in the loop counts on the clip being second
    // to last and the call list being last.
    for (auto& n : Seeds(ash::Content::AssetPath(""))) seeds.emplace_back(Node, std::move(n));
    seeds.emplace_back(Clip, ClipSeed());
    seeds.emplace_back(Calls, CallSeed());
    Mutator m(seed);
    long refused = 0, escaped = 0;
    // Runs 0, 6 and 12 take the call list and runs 3, 9 and 15 the clip. The others use r modulo
    // the number of node seeds.
    for (long r = 0; r < runs; ++r) {
        // Every third run goes to the clip or call reader; the rest walk the object nodes.
        size_t pick = r % 3 == 0 ? seeds.size() - 1 - static_cast<size_t>(r / 3 % 2)
                                 : static_cast<size_t>(r) % (seeds.size() - 2);
        // The binding copies the pair, so changes do not pile up in the stored seed.
        auto [kind, j] = seeds[pick];
        m.Mutate(j);
        std::string err;
        try {
            bool ok = false;
            if (kind == Node) {
                ok = static_cast<bool>(ash::Content::BuildNode(j, "fuzz.json", "", err));
            } else if (kind == Clip) {
                ash::AnimationClip clip;
                ok = ash::AnimationClip::FromJson(j, clip, err);
            } else {
                ash::CallList calls;
                ok = ash::FieldTraits<ash::CallList>::FromJson(j, calls, err);
            }
            // A reader that returns false has done its job, so refusals are counted but do not
            // affect the exit status.
            refused += ok ? 0 : 1;
        } catch (const std::exception& e) {
            ++escaped;
            // The replace handler keeps dump from throwing on invalid UTF-8 inside this catch
            // block. A number that overflowed to infinity, such as 1e300 scaled by -1e30, is
            // printed as null.
            std::fprintf(stderr, "run %ld: escaped: %s\n  input: %s\n", r, e.what(),
                         j.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
        }
        if (r % 5000 == 0) ash::Log::ClearMemory();
    }
    std::printf("%zu seeds, %ld runs, %ld refused, %ld escaped exceptions\n", seeds.size(), runs, refused,
                escaped);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return escaped ? 1 : 0;
}
