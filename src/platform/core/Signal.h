#pragma once
// The engine's one subscription mechanism. Connect gives a scoped subscription: its Connection
// disconnects when destroyed, so a component that keeps the Connection as a member is never called
// after its death. Add gives a subscription removed by id, for lists that expose Add/RemoveListener.
// Subscribers belong to the signal: a copy starts with none.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ash {

namespace detail {
struct SlotListBase {
    virtual ~SlotListBase() = default;
    virtual void Remove(int id) = 0;
};
}  // namespace detail

class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SlotListBase> list, int id) : list_(std::move(list)), id_(id) {}
    Connection(Connection&& o) noexcept : list_(std::move(o.list_)), id_(std::exchange(o.id_, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            list_ = std::move(o.list_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto l = list_.lock()) l->Remove(id_);
        list_.reset();
        id_ = 0;
    }
    bool connected() const { return id_ != 0 && !list_.expired(); }

  private:
    std::weak_ptr<detail::SlotListBase> list_;
    int id_ = 0;
};

template <class... A>
class Signal {
  public:
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    // Subscribers move with the signal (their Connections keep working); the source is left empty.
    Signal(Signal&& o) noexcept = default;
    Signal& operator=(Signal&& o) noexcept = default;

    [[nodiscard]] Connection Connect(std::function<void(A...)> fn) {
        // Add first: the first subscription makes the list the Connection must point at.
        int id = Add(std::move(fn));
        return Connection(list_, id);
    }
    // A subscription that lasts until Remove(id) or Clear().
    int Add(std::function<void(A...)> fn) {
        if (!list_) list_ = std::make_shared<List>();
        auto slot = std::make_shared<Slot>(Slot{++list_->nextId, std::move(fn), true});
        list_->slots.push_back(slot);
        return slot->id;
    }
    void Remove(int id) {
        if (list_) list_->Remove(id);
    }
    void Clear() {
        if (!list_) return;
        for (auto& s : list_->slots) s->live = false;
        list_->slots.clear();
    }

    // Subscribers connected during the call are not called; those removed during it are skipped.
    void Emit(A... args) const {
        if (!list_) return;
        auto snapshot = list_->slots;
        for (auto& s : snapshot)
            if (s->live && s->fn) s->fn(args...);
    }

    size_t size() const { return list_ ? list_->slots.size() : 0; }

  private:
    struct Slot {
        int id;
        std::function<void(A...)> fn;
        bool live;
    };
    struct List : detail::SlotListBase {
        std::vector<std::shared_ptr<Slot>> slots;
        int nextId = 0;
        void Remove(int id) override {
            for (auto it = slots.begin(); it != slots.end(); ++it)
                if ((*it)->id == id) {
                    (*it)->live = false;
                    slots.erase(it);
                    return;
                }
        }
    };
    std::shared_ptr<List> list_;  // made by the first subscription
};

}  // namespace ash
