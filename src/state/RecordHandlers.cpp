/*
 * Keeps the process-wide table of record handlers and moves a component's saved fields to and from
 * record attributes. Add files each handler under its element, sorted by order, and For hands out
 * that list, which saving and loading both walk so that they agree on the sequence. Reading only
 * collects values in a staged list; ApplySavedFields is the step that changes the component, after
 * ReadSavedFields has succeeded.
 */
#include "state/RecordHandlers.h"

#include <algorithm>
#include <map>
#include <memory>

namespace ash::save {
namespace {

struct Store {
    // Held by pointer because byElement keeps raw pointers to the handlers, which must not move
    // when this vector grows.
    std::vector<std::unique_ptr<RecordHandler>> all;
    std::map<std::string, std::vector<const RecordHandler*>, std::less<>> byElement;

    Store() { Add(ItemTakeRecord()); }
    void Add(RecordHandler h) {
        all.push_back(std::make_unique<RecordHandler>(std::move(h)));
        const RecordHandler* added = all.back().get();
        auto& list = byElement[added->element];
        list.push_back(added);
        // Stable, so handlers with equal order keep their order of registration: 300, 100, 100
        // becomes 100, 100, 300 with the earlier 100 first.
        std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->order < b->order; });
    }
};

Store& GetStore() {
    static Store s;
    return s;
}

}  // namespace

void RecordHandlers::AddHandler(RecordHandler h) {
    GetStore().Add(std::move(h));
}

const std::vector<const RecordHandler*>& RecordHandlers::For(std::string_view element) {
    static const std::vector<const RecordHandler*> kNone;
    Store& s = GetStore();
    auto it = s.byElement.find(element);
    return it == s.byElement.end() ? kNone : it->second;
}

void WriteSavedFields(const TypeInfo& type, const Component& c, RecordWriter& w) {
    for (const FieldInfo* f : type.AllFields()) {
        if (f->savedAs.empty()) continue;
        const char* n = f->savedAs.c_str();
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int32_t>)
                    w.Int(n, v);
                else if constexpr (std::is_same_v<V, float>)
                    w.Float(n, v);
                else if constexpr (std::is_same_v<V, bool>)
                    w.Bool(n, v);
                else if constexpr (std::is_same_v<V, std::string>)
                    w.Text(n, v);
                else
                    w.Vector(n, v);
            },
            f->getScalar(c));
    }
}

bool ReadSavedFields(const TypeInfo& type, RecordReader& r, SavedValues& out) {
    for (const FieldInfo* f : type.AllFields()) {
        if (f->savedAs.empty()) continue;
        // A field tied to an attribute the record lacks is skipped, even when it is otherwise
        // required.
        if (!f->onlyWith.empty() && !r.Has(f->onlyWith.c_str())) continue;
        const char* n = f->savedAs.c_str();
        const bool required = f->absent == WhenAbsent::Fail;
        // Starting from the field's zero also picks the variant alternative, and with it the
        // reader call used below.
        ScalarValue value = f->scalarZero;
        bool present = std::visit(
            [&](auto& v) -> bool {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int32_t>)
                    return required ? r.Int(n, v) : r.OptionalInt(n, v);
                else if constexpr (std::is_same_v<V, float>)
                    return required ? r.Float(n, v) : r.OptionalFloat(n, v);
                else if constexpr (std::is_same_v<V, bool>)
                    return required ? r.Bool(n, v) : r.OptionalBool(n, v);
                else if constexpr (std::is_same_v<V, std::string>)
                    return required ? r.Text(n, v) : r.OptionalText(n, v);
                else
                    return required ? r.Vector(n, v) : r.OptionalVector(n, v);
            },
            value);
        if (!r.ok()) return false;
        // An absent optional attribute is staged as zero only under Clear; otherwise the component
        // keeps its current value.
        if (present || f->absent == WhenAbsent::Clear) out.emplace_back(f, std::move(value));
    }
    return true;
}

void ApplySavedFields(Component& c, const SavedValues& values) {
    for (const auto& [f, v] : values) f->setScalar(c, v);
}

}  // namespace ash::save
