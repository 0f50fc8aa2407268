// Save and load of a level-sized document (500 enemies, 1,000 items, 300 interactive and 300
// technical objects, 4,096 fog cells) through the game's save code, against building, writing,
// parsing and reading the same document with pugixml directly.
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Registry.h"
#include "state/Provider.h"
#include "state/RecordHandlers.h"
#include "state/SaveFile.h"
#include "state/SaveRecord.h"
#include "state/StandIns.h"
#include "state/StateHooks.h"

#include "Peers.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>

namespace ash {

namespace {

// Only the engine is owned here. The other members are plain pointers to objects created while
// that engine exists, so they must not be used after it is gone.
struct Level {
    std::unique_ptr<Engine> engine;
    Provider* provider = nullptr;
    GameObject *enemies = nullptr, *items = nullptr, *interact = nullptr, *technical = nullptr;
    FakeLevelEngine* level = nullptr;
    FakeFog* fog = nullptr;
    TestPlayer* player = nullptr;
};

// Built on the first call and then shared by every benchmark and the peer case below. The loading
// ones write into these same objects, so a change made by one run is what the next run saves or
// loads.
Level& TheLevel() {
    static Level l = [] {
        Level v;
        Log::SetConsoleLevel(LogLevel::Error);
        EngineConfig c;
        c.dataDir = (std::filesystem::temp_directory_path() / "ashvale-bench-state").string();
        c.seed = 1;
        v.engine = std::make_unique<Engine>(c);
        v.provider = GameObject::Create("Provider")->AddComponent<Provider>();
        v.engine->Step(0.001f);
        v.provider->gameType = Provider::GameType::InGame;
        v.level = GameObject::Create("_ENGINE_")->AddComponent<FakeLevelEngine>();
        v.level->title = "Reactor";
        v.level->counters = {3, 2, true, 1, 35.5f, 120, 40, 931.25f, std::string("P7"), true, false, true};
        v.player = GameObject::Create("Player")->AddComponent<TestPlayer>();
        v.enemies = GameObject::Create("_ENEMY");
        // The values vary with the index but are the same on each run. Enemy 499, for example,
        // stands at x 184.63 and z -623.75, is turned by 139 degrees and has 99.5 health; every
        // third enemy, 167 in all, is dead.
        for (int i = 0; i < 500; ++i) {
            auto* e = GameObject::Create("Zombie", v.enemies)->AddComponent<TestEnemy>();
            e->transform().SetPosition({i * 0.37f, 0.5f, -i * 1.25f});
            e->transform().SetEulerAngles({0, static_cast<float>(i % 360), 0});
            e->health = static_cast<float>(i % 100) + 0.5f;
            e->dead = i % 3 == 0;
        }
        v.items = GameObject::Create("_ITEM");
        // Every fourth item, 250 of them, starts inactive, which BareWrite records as taken.
        for (int i = 0; i < 1000; ++i) GameObject::Create("Item", v.items)->SetActive(i % 4 != 0);
        v.interact = GameObject::Create("_INTERACT");
        for (int i = 0; i < 300; ++i)
            GameObject::Create("Chest", v.interact)->AddComponent<TestChest>()->opened = i % 2 == 0;
        v.technical = GameObject::Create("_TECHNICAL");
        for (int i = 0; i < 300; ++i)
            GameObject::Create("SecretTrigger", v.technical)->AddComponent<TestSecretTrigger>()->entered =
                i % 5 == 0;
        v.fog = GameObject::Create("FogOfWarPoint")->AddComponent<FakeFog>();
        // Alpha runs through 97 levels from 0 to 1 inclusive, then starts over: cell 48 gets 0.5,
        // cell 96 gets 1 and cell 97 is back at 0.
        for (int i = 0; i < 4096; ++i) v.fog->colors.push_back({0, 0, 0, (i % 97) / 96.f});
        return v;
    }();
    return l;
}

// The same document written straight with pugixml: the same walk over the same objects, the
// same number format, no handler table.
std::string BareWrite(Level& l) {
    Provider& p = *l.provider;
    pugi::xml_document doc;
    pugi::xml_node game = doc.append_child("GAME");
    // Attributes are appended without looking for an existing one of that name, so they end up in
    // call order. pugixml copies the value, so the temporary strings passed in may die right after
    // the call.
    auto set = [](pugi::xml_node n, const char* name, const std::string& v) {
        n.append_attribute(name).set_value(v.c_str());
    };
    auto f = [](float v) { return NumberFormat::Invariant(v); };
    auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    // Three numbers joined by bars, with none at the end; BareRead takes them apart again through
    // ParseVector.
    auto vec = [&](const Vec3& v) { return f(v.x) + "|" + f(v.y) + "|" + f(v.z); };
    pugi::xml_node pr = game.append_child("Provider");
    // The record's attributes in file order, as name/value pairs (the same count as the real one).
    for (const FieldInfo* fi : p.typeInfo()->AllFields())
        if (fi->typeName == "int" || fi->typeName == "float" || fi->typeName == "bool")
            set(pr, fi->name.c_str(), fi->toString(p));
    pugi::xml_node lv = game.append_child("Level");
    const LevelCounters& c = l.level->counters;
    set(lv, "GameType", "0");
    set(lv, "GameMode", p.gameMode);
    set(lv, "Difficult", "0");
    set(lv, "LevelName", "Empty");
    set(lv, "LevelTitle", "Reactor");
    set(lv, "Credit", std::to_string(c.currCredit));
    set(lv, "AimShot", f(c.aimShot));
    pugi::xml_node pl = game.append_child("Player");
    auto* player = l.player;
    set(pl, "PlayerPosition", vec(player->transform().position()));
    set(pl, "Health", f(player->hp));
    set(pl, "Energy", f(player->mp));
    set(pl, "Armor", f(player->armor));
    // Records carry a name but no index. Their order is the order of the children, and BareRead
    // depends on it to hand the nth record back to the nth child. Each child must have a
    // TestEnemy, as TheLevel arranges, because the component is used without a null test.
    for (auto& ch : l.enemies->children()) {
        pugi::xml_node e = game.append_child("EnemyObject");
        auto* en = ch->GetComponent<TestEnemy>();
        set(e, "ObjName", ch->name);
        set(e, "EnemyPosition", vec(ch->transform().position()));
        set(e, "EnemyRotation", vec(ch->transform().eulerAngles()));
        set(e, "Death", b(en->dead));
        set(e, "Health", f(en->health));
        set(e, "Agression", b(en->aggressive));
    }
    // The flag is the inverse of the object's state: an inactive item counts as taken.
    for (auto& ch : l.items->children()) {
        pugi::xml_node e = game.append_child("ItemObject");
        set(e, "ObjName", ch->name);
        set(e, "ItemTake", b(!ch->activeSelf()));
    }
    for (auto& ch : l.interact->children()) {
        pugi::xml_node e = game.append_child("InteractObject");
        set(e, "ObjName", ch->name);
        set(e, "ChestOpened", b(ch->GetComponent<TestChest>()->opened));
    }
    for (auto& ch : l.technical->children()) {
        pugi::xml_node e = game.append_child("TechnicalObject");
        set(e, "ObjName", ch->name);
        set(e, "SecretEntered", b(ch->GetComponent<TestSecretTrigger>()->entered));
    }
    // Count has to be the first attribute, since BareRead takes whatever follows it as the cells.
    // Only alpha is stored for a cell.
    pugi::xml_node mm = game.append_child("MiniMap");
    set(mm, "Count", std::to_string(l.fog->colors.size()));
    for (size_t i = 0; i < l.fog->colors.size(); ++i)
        set(mm, ("Block" + std::to_string(i)).c_str(), f(l.fog->colors[i].a));
    return save::ToText(doc);
}

// Parsing the document and reading every record into the same objects, straight with pugixml.
void BareRead(Level& l, const std::string& text) {
    pugi::xml_document doc;
    // load_buffer parses its own copy and leaves the text untouched, so the same string can be
    // read again on the next iteration.
    doc.load_buffer(text.data(), text.size());
    pugi::xml_node game = doc.document_element();
    auto num = [](pugi::xml_attribute a) {
        float v = 0;
        NumberFormat::ParseFloat(a.value(), v);
        return v;
    };
    auto vec = [&](pugi::xml_attribute a) {
        Vec3 v;
        save::ParseVector(a.value(), v);
        return v;
    };
    auto flag = [](pugi::xml_attribute a) {
        bool v = false;
        save::ParseBool(a.value(), v);
        return v;
    };
    Provider& p = *l.provider;
    // Every attribute is parsed to pay the cost of reading it, but the results are dropped;
    // DoNotOptimize keeps the compiler from removing the work. Credit alone is stored, read a
    // second time as an integer.
    for (pugi::xml_attribute a : game.child("Provider").attributes()) benchmark::DoNotOptimize(num(a));
    p.credit = game.child("Provider").attribute("Credit").as_int();
    // One running index for each kind of object. The nth record of a kind goes to the nth child of
    // its parent, whatever other kinds lie between, so the text must not hold more records of a
    // kind than the level has objects.
    size_t e = 0, i = 0, in = 0, t = 0;
    // A single pass over the top-level nodes. Provider was dealt with above and Level has no
    // branch, so both fall through.
    for (pugi::xml_node n = game.first_child(); n; n = n.next_sibling()) {
        std::string_view name = n.name();
        if (name == "Player") {
            l.player->transform().SetPosition(vec(n.attribute("PlayerPosition")));
            l.player->hp = p.hp = num(n.attribute("Health"));
        } else if (name == "EnemyObject") {
            GameObject* go = l.enemies->GetChild(e++);
            auto* en = go->GetComponent<TestEnemy>();
            go->transform().SetPosition(vec(n.attribute("EnemyPosition")));
            go->transform().SetEulerAngles(vec(n.attribute("EnemyRotation")));
            en->dead = flag(n.attribute("Death"));
            en->health = num(n.attribute("Health"));
            en->aggressive = flag(n.attribute("Agression"));
        } else if (name == "ItemObject") {
            GameObject* go = l.items->GetChild(i++);
            // This only ever switches items off. A record that says the item was not taken leaves
            // the object as it is, so an item that is already inactive stays inactive.
            if (flag(n.attribute("ItemTake"))) go->SetActive(false);
        } else if (name == "InteractObject") {
            l.interact->GetChild(in++)->GetComponent<TestChest>()->opened = flag(n.attribute("ChestOpened"));
        } else if (name == "TechnicalObject") {
            l.technical->GetChild(t++)->GetComponent<TestSecretTrigger>()->entered =
                flag(n.attribute("SecretEntered"));
        } else if (name == "MiniMap") {
            int count = n.attribute("Count").as_int();
            // All cells start opaque, so if the attributes run out before Count is reached, the
            // remaining ones keep alpha 1.
            std::vector<Color> colors(static_cast<size_t>(count), Color(0, 0, 0, 1));
            // The cells follow "Count" in index order.
            pugi::xml_attribute a = n.attribute("Count").next_attribute();
            // Stepping from attribute to attribute keeps this linear. Looking up each Block name
            // would search from the first attribute every time, roughly 8 million comparisons for
            // 4,096 cells.
            for (int k = 0; k < count && a; ++k, a = a.next_attribute())
                colors[static_cast<size_t>(k)].a = num(a);
            // The colours are handed to the provider; the fog object in the level is not changed
            // here.
            p.loadColors = std::move(colors);
        }
    }
}

// The byte count is kept from the last iteration and reported as a counter, so it can be set
// beside that of BM_BarePugixmlWrite to see how alike the two documents are in size.
void BM_SaveDocument(benchmark::State& state) {
    Level& l = TheLevel();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = save::BuildSaveText(*l.provider);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_BarePugixmlWrite(benchmark::State& state) {
    Level& l = TheLevel();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = BareWrite(l);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BarePugixmlWrite)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& state) {
    Level& l = TheLevel();
    // The text is made once, outside the timed loop, so saving is not part of the load time. It
    // describes the level it is then applied to.
    std::string text = save::BuildSaveText(*l.provider);
    for (auto _ : state) {
        auto out = save::ApplySaveText(*l.provider, text, save::LoadPhase::LevelObjects);
        // A document that is not applied is reported as an error, so a failed load cannot pass for
        // a fast one.
        if (!out.applied) state.SkipWithError(out.error.c_str());
    }
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

void BM_BarePugixmlRead(benchmark::State& state) {
    Level& l = TheLevel();
    // The input comes from the game's writer, not from BareWrite, so both load benchmarks parse a
    // document from the same source.
    std::string text = save::BuildSaveText(*l.provider);
    for (auto _ : state) BareRead(l, text);
}
BENCHMARK(BM_BarePugixmlRead)->Unit(benchmark::kMillisecond);

// The check every caller makes before loading (CheckSaveFileIsNotBroken): parse and validate.
void BM_CheckWholeFile(benchmark::State& state) {
    Level& l = TheLevel();
    // Validation gets only the text and a place for the error, so unlike the load benchmarks this
    // one hands over no level objects.
    std::string text = save::BuildSaveText(*l.provider), error;
    for (auto _ : state)
        if (!save::ValidateSaveText(text, error)) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_CheckWholeFile)->Unit(benchmark::kMillisecond);

// The whole slot write: document, then main and reserve copies each written, synced and renamed.
void BM_SaveGameToDisk(benchmark::State& state) {
    Level& l = TheLevel();
    // Syncing to disk is part of each iteration, so this figure depends on the drive as well as on
    // the code.
    for (auto _ : state) l.provider->SaveGame(1);
}
BENCHMARK(BM_SaveGameToDisk)->Unit(benchmark::kMillisecond);

ASH_PEER_CASE(SaveLoadVsBarePugixml) {
    Level& l = TheLevel();
    const std::string text = save::BuildSaveText(*l.provider);
    // The bare reader must take what the real writer wrote, and the bare writer the same document.
    const std::string bare = BareWrite(l);
    // The variable shares its name with the namespace, yet save::BuildSaveText below still
    // resolves: a name in front of :: is looked up among namespaces and types only.
    bench::PeerRow save;
    save.name = "save a " + std::to_string(text.size() / 1024) + " KB level document";
    // A coarse guard against timing two different documents. The bare one must be more than half
    // and less than twice the size of the real one: for 400 KB, between 200 and 800. Contents are
    // not compared.
    save.valid = !text.empty() && bare.size() > text.size() / 2 && bare.size() < text.size() * 2;
    if (!save.valid) save.note = "the bare document differs in size from the real one";
    auto ts = bench::Interleave(
        options,
        [&](size_t n) {
            for (size_t i = 0; i < n; ++i) benchmark::DoNotOptimize(save::BuildSaveText(*l.provider).size());
        },
        [&](size_t n) {
            for (size_t i = 0; i < n; ++i) benchmark::DoNotOptimize(BareWrite(l).size());
        });
    save.project = bench::FormatNs(ts.projectNs);
    save.peer = "bare pugixml " + bench::FormatNs(ts.peerNs);
    save.ratio = ts.ratio;
    save.goal = 1.2;
    bench::Report(save);

    bench::PeerRow load;
    load.name = "load the same document (check every record, then apply)";
    // Set from inside the timed function and never set back, so one failure in any round marks the
    // whole row invalid. The error kept is that of the last failure.
    bool applied = true;
    std::string error;
    auto tl = bench::Interleave(
        options,
        [&](size_t n) {
            for (size_t i = 0; i < n; ++i) {
                auto out = save::ApplySaveText(*l.provider, text, save::LoadPhase::LevelObjects);
                if (!out.applied) {
                    applied = false;
                    error = out.error;
                }
            }
        },
        [&](size_t n) {
            // The bare side parses and assigns with no validation pass first, so any checking done
            // by ApplySaveText counts against the project's time.
            for (size_t i = 0; i < n; ++i) BareRead(l, text);
        });
    // This must come after Interleave, which is what runs the loads. The row is reported even when
    // it is invalid, with the reason as its note.
    load.valid = applied;
    if (!applied) load.note = "the load failed: " + error;
    load.project = bench::FormatNs(tl.projectNs);
    load.peer = "bare pugixml " + bench::FormatNs(tl.peerNs);
    load.ratio = tl.ratio;
    load.goal = 1.2;
    bench::Report(load);
}

}  // namespace
}  // namespace ash
