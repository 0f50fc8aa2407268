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
// A component declares its records in its own registration (ASH_REGISTER), with its place among
// the element's other handlers stated by the component itself:
//
//   ASH_REGISTER(ItemChest, Component) {
//       t.Field("opened", &ItemChest::opened, Saved("ChestOpened").Runtime());
//       // "InteractObject": after the card monitor (100), before the secret button (300).
//       t.Use(save::Fields("InteractObject", 200));
//   }
//
// save::Fields writes and reads the fields declared Saved(...), in declaration order (base type
// first). A record that needs more than that gives its own three steps:
//
//   t.Use(save::Record<bool>("InteractObject", 200,
//       [](save::RecordWriter& w, const ItemChest& c) { w.Bool("ChestOpened", c.opened); },
//       [](save::RecordReader& r, const ItemChest&, bool& opened) { r.Bool("ChestOpened", opened); },
//       [](ItemChest& c, const bool& opened) { if (opened) c.SetOpenedState(); }));
//
// `Staged` starts value-initialised. The "ItemTake" attribute of every "ItemObject" belongs to the
// save format itself (ItemRecord.cpp) and runs for every object of the group, at order 100.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "state/SaveRecord.h"

#include <new>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ash::save {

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
// A component of which a scene holds one is its registered instance: no walk of a large level.
template <class C>
C* FindFirstInScene() {
    if constexpr (requires { C::InstanceOrNull(); }) return C::InstanceOrNull();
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
    // The handlers of one element, in order (stable for equal orders).
    static const std::vector<const RecordHandler*>& For(std::string_view element);

    // What save::Record and save::Fields attach; `C` may also be GameObject (every object of the group).
    // write(RecordWriter&, const C&); parse(RecordReader&, const C&, Staged&); apply(C&, const Staged&).
    template <class C, class Staged, class Write, class Parse, class Apply>
    static void Add(std::string element, int order, Write write, Parse parse, Apply apply) {
        AddHandler(
            Make<C, Staged>(std::move(element), order, std::move(write), std::move(parse), std::move(apply)));
    }
    template <class C, class Staged, class Write, class Parse, class Apply>
    static RecordHandler Make(std::string element, int order, Write write, Parse parse, Apply apply);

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
RecordHandler RecordHandlers::Make(std::string element, int order, Write write, Parse parse, Apply apply) {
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
    return h;
}

// The format's own "ItemTake" of every "ItemObject" (ItemRecord.cpp).
RecordHandler ItemTakeRecord();

// ---- saved fields ----------------------------------------------------------------------------

// Values read from a record for the fields declared Saved(...), waiting to be applied.
using SavedValues = std::vector<std::pair<const FieldInfo*, ScalarValue>>;

// The saved fields of `type` (base type first) as attributes, in declaration order.
void WriteSavedFields(const TypeInfo& type, const Component& c, RecordWriter& w);
// False, with the reader's error set, when a required attribute is absent or a value is bad.
bool ReadSavedFields(const TypeInfo& type, RecordReader& r, SavedValues& out);
void ApplySavedFields(Component& c, const SavedValues& values);

template <class Staged, class Write, class Parse, class Apply>
struct RecordCodec {
    std::string element;
    int order;
    Write write;
    Parse parse;
    Apply apply;
    template <class T>
    void AttachTo(TypeInfo&) && {
        RecordHandlers::Add<T, Staged>(std::move(element), order, std::move(write), std::move(parse),
                                       std::move(apply));
    }
};

// A record of the component's own: see the top of this file.
template <class Staged, class Write, class Parse, class Apply>
RecordCodec<Staged, Write, Parse, Apply> Record(std::string element, int order, Write write, Parse parse,
                                                Apply apply) {
    return {std::move(element), order, std::move(write), std::move(parse), std::move(apply)};
}

struct FieldsCodec {
    std::string element;
    int order;
    template <class T>
    void AttachTo(TypeInfo& type) && {
        const TypeInfo* t = &type;
        RecordHandlers::Add<T, SavedValues>(
            std::move(element), order, [t](RecordWriter& w, const T& c) { WriteSavedFields(*t, c, w); },
            [t](RecordReader& r, const T&, SavedValues& v) { ReadSavedFields(*t, r, v); },
            [](T& c, const SavedValues& v) { ApplySavedFields(c, v); });
    }
};

// The component's Saved(...) fields as its part of `element`.
inline FieldsCodec Fields(std::string element, int order) {
    return {std::move(element), order};
}

}  // namespace ash::save
