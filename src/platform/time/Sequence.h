#pragma once
// Step sequences as C++20 coroutines: a component starts one, and it waits seconds, real
// seconds, frames or a condition between its steps. A sequence stops when its owner is
// destroyed or deactivated.
//
//   Sequence Blink() { for (;;) { show(); co_await Wait::seconds(0.5f); hide(); co_await Wait::frames(1); } }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

// Identifies a running sequence; 0 means none.
using SequenceHandle = uint64_t;

// What a sequence waits for before its next step.
struct Wait {
    enum class Kind { Seconds, RealSeconds, Frames, Until };
    Kind kind = Kind::Frames;
    double amount = 1;
    std::function<bool()> pred;

    // Scaled seconds of game time (stands still at time scale 0).
    static Wait seconds(float s) { return {Kind::Seconds, double(s), {}}; }
    // Real (unscaled) seconds.
    static Wait realSeconds(float s) { return {Kind::RealSeconds, double(s), {}}; }
    // A number of frames (1 = the next frame).
    static Wait frames(int n) { return {Kind::Frames, double(n), {}}; }
    // Until the condition holds (checked once a frame).
    static Wait until(std::function<bool()> p) { return {Kind::Until, 0, std::move(p)}; }
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // The wait a suspended sequence is in, as the runner keeps it.
    struct Pending {
        Wait wait;
        bool armed = false;   // deadline fixed against the clock
        double deadline = 0;  // absolute time for seconds waits
        int framesLeft = 0;
        bool onChild = false;  // waiting for a nested sequence
    };

    struct promise_type {
        Pending pending;
        Handle child;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct WaitAwaiter {
            Wait w;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle h) noexcept {
                h.promise().pending = Pending{};
                h.promise().pending.wait = std::move(w);
            }
            void await_resume() const noexcept {}
        };
        struct ChildAwaiter {
            Handle c;
            bool await_ready() const noexcept { return !c; }
            void await_suspend(Handle h) noexcept {
                h.promise().pending = Pending{};
                h.promise().pending.onChild = true;
                h.promise().child = c;
            }
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(Wait w) { return WaitAwaiter{std::move(w)}; }
        // Awaiting another sequence runs it to its end before this one goes on.
        ChildAwaiter await_transform(Sequence s) { return ChildAwaiter{s.release()}; }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    // Hands the coroutine over to the runner.
    Handle release() { return std::exchange(h_, {}); }
    // True when the sequence holds a coroutine.
    explicit operator bool() const { return bool(h_); }

private:
    Handle h_;
};

}  // namespace eng
