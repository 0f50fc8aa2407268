/*
 * Runs timed sequences by parking suspended coroutines in waiting lists and resuming them from
 * Scheduler::Step. Start takes the coroutine frame out of its Task, wraps it in a CoState and runs
 * it at once. A co_await on a timer, a frame or a condition then reaches a Wait method, which
 * records the handle in leaf and queues the state. Step picks the entries that are due and hands
 * them to Resume. During a resume g_current points at the running sequence, which is how an
 * awaiter finds the state it belongs to.
 */
#include "platform/core/Coroutine.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ash {
namespace {
CoState* g_current = nullptr;

Scheduler* ActiveScheduler() {
    Engine* e = Engine::Current();
    return e ? &e->scheduler() : nullptr;
}
}  // namespace

CoState::~CoState() {
    if (root) root.destroy();
}

void Task::promise_type::unhandled_exception() {
    Log::Error("A timed sequence threw an exception and was stopped");
    if (state) state->done = true;
}

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // Control goes back to the awaiting parent, so leaf must follow; the child has finished
        // and cannot be resumed again.
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    // No parent is left, so the whole sequence has ended; Resume destroys the frame once control
    // returns to it.
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Task::await_suspend(std::coroutine_handle<> parent) noexcept {
    CoState* s = Scheduler::current();
    h_.promise().continuation = parent;
    h_.promise().state = s;
    // The child starts at once through the returned handle, and a later wake-up must reach the
    // child, not the parent.
    if (s) s->leaf = h_;
    return h_;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) {
    // At game time 2.0 a wait of 0.5 is due at 2.5 and resumes in the first later frame that
    // reaches it.
    if (auto* sc = ActiveScheduler())
        sc->WaitGame(Scheduler::current(), h, Engine::Current()->time().time + seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) {
    if (auto* sc = ActiveScheduler())
        sc->WaitReal(Scheduler::current(), h, Engine::Current()->time().realtimeSinceStartup + seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<> h) {
    if (auto* sc = ActiveScheduler()) sc->WaitFrame(Scheduler::current(), h);
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) {
    if (auto* sc = ActiveScheduler()) sc->WaitUntil(Scheduler::current(), h, predicate);
}

CoState* Scheduler::current() {
    return g_current;
}

Scheduler::~Scheduler() {
    while (!game_.empty()) game_.pop();
    while (!real_.empty()) real_.pop();
    frame_.clear();
    until_.clear();
}

std::shared_ptr<CoState> Scheduler::Start(Component* owner, Task task) {
    // Ownership of the frame passes to the CoState here, so the Task's destructor finds nothing to
    // destroy.
    auto h = task.release();
    if (!h) return nullptr;
    auto s = std::make_shared<CoState>();
    s->root = h;
    s->leaf = h;
    s->owner = owner;
    h.promise().state = s.get();
    // Known to the owner before it runs, so a sequence that deactivates its own object stops.
    if (owner) owner->coroutines_.push_back(s);
    Resume(s);
    return s;
}

void Scheduler::Cancel(const std::shared_ptr<CoState>& s) {
    if (!s || s->done || s->cancelled) return;
    s->cancelled = true;
    s->until = nullptr;
    // A sequence that stops itself is torn down when it next suspends.
    if (!s->running && s->root) {
        s->root.destroy();
        s->root = {};
    }
}

void Scheduler::Resume(std::shared_ptr<CoState> s) {
    if (s->cancelled || s->done || !s->leaf) return;
    // A running sequence may start another, which nests Resume; the outer one has to be current
    // again afterwards.
    CoState* prev = g_current;
    g_current = s.get();
    s->running = true;
    s->leaf.resume();
    s->running = false;
    g_current = prev;
    if ((s->cancelled || s->done) && s->root) {
        s->root.destroy();
        s->root = {};
    }
}

std::shared_ptr<CoState> Scheduler::Own(CoState* s) {
    return s ? s->shared_from_this() : nullptr;
}

void Scheduler::WaitGame(CoState* s, std::coroutine_handle<> h, double wake) {
    if (!s) return;
    s->leaf = h;
    game_.push({wake, seq_++, frame_no_, Own(s)});
}

void Scheduler::WaitReal(CoState* s, std::coroutine_handle<> h, double wake) {
    if (!s) return;
    s->leaf = h;
    real_.push({wake, seq_++, frame_no_, Own(s)});
}

void Scheduler::WaitFrame(CoState* s, std::coroutine_handle<> h) {
    if (!s) return;
    s->leaf = h;
    frame_.emplace_back(frame_no_, Own(s));
}

void Scheduler::WaitUntil(CoState* s, std::coroutine_handle<> h, std::function<bool()> p) {
    if (!s) return;
    s->leaf = h;
    s->until = std::move(p);
    until_.push_back(Own(s));
}

void Scheduler::Step(double time, double realtime, int64_t frame) {
    frame_no_ = frame;
    if (!frame_.empty()) {
        // Resumed code may wait again and append to frame_, so the loop walks a detached list.
        auto list = std::move(frame_);
        frame_.clear();
        for (auto& [f, s] : list) {
            if (f < frame)
                Resume(s);
            else
                frame_.emplace_back(f, std::move(s));
        }
    }
    auto drain = [&](auto& heap, double now) {
        std::vector<Entry> later;
        while (!heap.empty() && heap.top().wake <= now) {
            Entry e = heap.top();
            heap.pop();
            if (e.state->cancelled) continue;
            // Queued this frame: a wait always lasts into a later frame.
            if (e.frame >= frame)
                later.push_back(std::move(e));
            else
                Resume(e.state);
        }
        // Put back only after the loop, which would otherwise keep popping the same due entries
        // without end.
        for (auto& e : later) heap.push(std::move(e));
    };
    drain(game_, time);
    drain(real_, realtime);
    if (!until_.empty()) {
        auto list = std::move(until_);
        until_.clear();
        for (auto& s : list) {
            if (s->cancelled || s->done) continue;
            if (s->until && s->until()) {
                // Cleared before resuming, since the resumed code may store a new condition
                // through another WaitUntil.
                s->until = nullptr;
                Resume(s);
            } else {
                until_.push_back(std::move(s));
            }
        }
    }
}

}  // namespace ash
