#pragma once
// Per-object save records: how a component adds its own attributes to a save without touching
// the save code.
//
// A save taken inside a level writes one element per child of each scene group, in child order:
//   "EnemyObject" per child of "_ENEMY", "ItemObject" per child of "_ITEM",
//   "InteractObject" per child of "_INTERACT", "TechnicalObject" per child of "_TECHNICAL".
// Each such element starts with "ObjName" (the object's name, never read back: records are matched
// to objects by child index only). Then every handler registered for the element whose component
// type the object has appends its attributes, handlers in ascending `order`.
// "Player" is a single element: each of its handlers runs on the first object of the running scene
// that has the handler's component type.
//
// Loading runs in two steps so that a bad file never changes the level half-way: first every
// handler parses its attributes into a staged value (reading only, from the record and from the
// component); only when the whole document has parsed do the handlers apply their staged values,
// in document order. A parse that fails (RecordReader error) rejects the whole load.
//
// Registering, next to the component (at static initialisation, like ASH_REGISTER):
//
//   static const bool kChestRecord = (save::RecordHandlers::Add<ItemChest, bool>(
//       "InteractObject", save::order::kChestOpened,
//       [](save::RecordWriter& w, const ItemChest& c) { w.Bool("ChestOpened", c.opened); },
//       [](save::RecordReader& r, const ItemChest&, bool& opened) { r.Bool("ChestOpened", opened); },
//       [](ItemChest& c, const bool& opened) { if (opened) c.SetOpenedState(); }), true);
//
// `C` may be a component class, an interface a component derives from, or GameObject (the handler
// then runs for every object of the group). `Staged` starts value-initialised.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/SaveRecord.h"

#include <new>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ash::save {

// Attribute order inside each element: handlers of one element run in ascending order.
namespace order {
inline constexpr int kPlayer = 100;         // "Player": every attribute, from the player
inline constexpr int kEnemy = 100;          // "EnemyObject": position ... "Agression"
inline constexpr int kItemTake = 100;       // "ItemObject": "ItemTake" (built in)
inline constexpr int kMonitorOpened = 100;  // "InteractObject": card monitor
inline constexpr int kChestOpened = 200;    //                   item chest
inline constexpr int kSecretOpened = 300;   //                   secret button
inline constexpr int kLevelerSecret = 400;  //                   secret lever
inline constexpr int kSecretEntered = 100;  // "TechnicalObject": secret trigger
inline constexpr int kCheckpoint = 200;     //                    checkpoint trigger
}  // namespace order

struct GroupRecord {
    const char* element;
    const char* group;
};
// The grouped records, in the order a save writes them.
inline constexpr GroupRecord kGroupRecords[] = {
    {"EnemyObject", "_ENEMY"},
    {"ItemObject", "_ITEM"},
    {"InteractObject", "_INTERACT"},
    {"TechnicalObject", "_TECHNICAL"},
};
inline constexpr const char* kPlayerElement = "Player";

// The first object (depth first, inactive ones included) of the running scene, then of the
// surviving objects, with a component of type C (a class or an interface); null when none.
template <class C>
C* FindFirstInScene() {
    auto walk = [](auto& self, GameObject& go) -> C* {
        if (C* c = go.GetComponent<C>()) return c;
        for (auto& child : go.children())
            if (C* c = self(self, *child)) return c;
        return nullptr;
    };
    Engine& e = Engine::Get();
    for (Scene* s : {&e.activeScene(), &e.persistentScene()})
        for (auto& root : s->roots())
            if (C* c = walk(walk, *root)) return c;
    return nullptr;
}

struct RecordHandler {
    std::string element;
    int order = 0;
    // The staged value's storage: the load keeps it in one arena per document.
    size_t stagedSize = 0;
    size_t stagedAlign = 1;
    void (*construct)(void*) = nullptr;
    void (*destroy)(void*) = nullptr;
    // What the handler saves on this object (the component, or the object itself), or null.
    void* (*pick)(const GameObject&) = nullptr;
    // For single elements: the object of the running scene that the handler serves, or null.
    GameObject* (*locate)() = nullptr;
    std::function<void(RecordWriter&, const void* target)> write;
    std::function<void(RecordReader&, const void* target, void* staged)> parse;
    std::function<void(void* target, const void* staged)> apply;
};

class RecordHandlers {
  public:
    // write(RecordWriter&, const C&); parse(RecordReader&, const C&, Staged&); apply(C&, const Staged&).
    template <class C, class Staged, class Write, class Parse, class Apply>
    static void Add(std::string element, int order, Write write, Parse parse, Apply apply);

    // The handlers of one element, in order (stable for equal orders).
    static const std::vector<const RecordHandler*>& For(std::string_view element);

  private:
    static void AddHandler(RecordHandler h);

    template <class C>
    static C* Pick(const GameObject& go) {
        if constexpr (std::is_same_v<C, GameObject>)
            return const_cast<GameObject*>(&go);
        else
            return go.GetComponent<C>();
    }
};

template <class C, class Staged, class Write, class Parse, class Apply>
void RecordHandlers::Add(std::string element, int order, Write write, Parse parse, Apply apply) {
    static_assert(std::is_invocable_v<Write&, RecordWriter&, const C&>, "write(RecordWriter&, const C&)");
    static_assert(std::is_invocable_v<Parse&, RecordReader&, const C&, Staged&>,
                  "parse(RecordReader&, const C&, Staged&)");
    static_assert(std::is_invocable_v<Apply&, C&, const Staged&>, "apply(C&, const Staged&)");
    RecordHandler h;
    h.element = std::move(element);
    h.order = order;
    h.stagedSize = sizeof(Staged);
    h.stagedAlign = alignof(Staged);
    h.construct = [](void* m) { new (m) Staged{}; };
    h.destroy = [](void* m) { static_cast<Staged*>(m)->~Staged(); };
    h.pick = [](const GameObject& go) -> void* { return Pick<C>(go); };
    h.locate = []() -> GameObject* {
        if constexpr (std::is_same_v<C, GameObject>) {
            return nullptr;
        } else {
            auto* comp = dynamic_cast<Component*>(FindFirstInScene<C>());
            return comp ? comp->gameObjectPtr() : nullptr;
        }
    };
    h.write = [write](RecordWriter& w, const void* target) { write(w, *static_cast<const C*>(target)); };
    h.parse = [parse](RecordReader& r, const void* target, void* staged) {
        parse(r, *static_cast<const C*>(target), *static_cast<Staged*>(staged));
    };
    h.apply = [apply](void* target, const void* staged) {
        apply(*static_cast<C*>(target), *static_cast<const Staged*>(staged));
    };
    AddHandler(std::move(h));
}

}  // namespace ash::save
