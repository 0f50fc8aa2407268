// "ItemObject": a placed item is either still in the level or taken (its object switched off).
#include "state/RecordHandlers.h"

namespace ash {
namespace {

[[maybe_unused]] const bool kItemRecord =
    (save::RecordHandlers::Add<GameObject, bool>(
         "ItemObject", save::order::kItemTake,
         [](save::RecordWriter& w, const GameObject& item) { w.Bool("ItemTake", !item.activeSelf()); },
         [](save::RecordReader& r, const GameObject&, bool& taken) { r.Bool("ItemTake", taken); },
         [](GameObject& item, const bool& taken) {
             if (taken) item.SetActive(false);
         }),
     true);

}  // namespace
}  // namespace ash
