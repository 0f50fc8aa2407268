#pragma once
// The enabled components of one kind, kept in a flat list so a renderer walks them without searching
// the scene tree every frame.
#include <cstddef>
#include <vector>

namespace ash {

template <class T>
class RenderList {
  public:
    static const std::vector<T*>& All() { return items(); }
    static void Add(T* t) {
        if (t->renderListIndex_ != kNone) return;
        t->renderListIndex_ = items().size();
        items().push_back(t);
    }
    static void Remove(T* t) {
        size_t i = t->renderListIndex_;
        if (i == kNone) return;
        auto& v = items();
        v[i] = v.back();
        v[i]->renderListIndex_ = i;
        v.pop_back();
        t->renderListIndex_ = kNone;
    }
    static constexpr size_t kNone = static_cast<size_t>(-1);

  private:
    static std::vector<T*>& items() {
        static std::vector<T*> v;
        return v;
    }
};

}  // namespace ash
