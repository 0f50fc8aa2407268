// "ItemObject": a placed item is either still in the level or taken (its object switched off).
#include "state/RecordHandlers.h"

namespace ash::save {

RecordHandler ItemTakeRecord() {
    // First of the element: item components add theirs after 100.
    return RecordHandlers::Make<GameObject, bool>(
        "ItemObject", 100,
        [](RecordWriter& w, const GameObject& item) { w.Bool("ItemTake", !item.activeSelf()); },
        [](RecordReader& r, const GameObject&, bool& taken) { r.Bool("ItemTake", taken); },
        [](GameObject& item, const bool& taken) {
            if (taken) item.SetActive(false);
        });
}

}  // namespace ash::save
