#include "state/RecordHandlers.h"

#include <algorithm>
#include <map>
#include <memory>

namespace ash::save {
namespace {

struct Store {
    std::vector<std::unique_ptr<RecordHandler>> all;
    std::map<std::string, std::vector<const RecordHandler*>, std::less<>> byElement;
};

Store& GetStore() {
    static Store s;
    return s;
}

}  // namespace

void RecordHandlers::AddHandler(RecordHandler h) {
    Store& s = GetStore();
    s.all.push_back(std::make_unique<RecordHandler>(std::move(h)));
    const RecordHandler* added = s.all.back().get();
    auto& list = s.byElement[added->element];
    list.push_back(added);
    std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->order < b->order; });
}

const std::vector<const RecordHandler*>& RecordHandlers::For(std::string_view element) {
    static const std::vector<const RecordHandler*> kNone;
    Store& s = GetStore();
    auto it = s.byElement.find(element);
    return it == s.byElement.end() ? kNone : it->second;
}

}  // namespace ash::save
