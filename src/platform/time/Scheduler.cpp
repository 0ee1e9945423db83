/*
 * Keeps delayed method calls and coroutine sequences in two lists and moves them on against clocks
 * it only reads. Starting adds an entry, while cancelling or stopping only flags one; the two run
 * methods erase flagged entries at the end of their pass. A called method or resumed step can
 * therefore start or stop others in mid-pass. Entries sit behind unique_ptr, so their addresses
 * hold when a list grows.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/os/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace eng {

// One pending call. raw only identifies the owner in comparisons; the call goes through target,
// which is tested first. A rate of 0 or less means a single call.
struct Scheduler::Invocation {
    Ref<Behaviour> target;
    const Behaviour* raw = nullptr;
    std::string method;
    double due = 0;
    float rate = -1;
    bool cancelled = false;
    uint64_t seq = 0;
};

// A started sequence with the ones nested in it: the bottom of the stack is the started coroutine,
// the top is the one to resume next. The entry owns these handles and frees them from the top
// down, so a child goes before the parent awaiting it.
struct Scheduler::SeqEntry {
    SequenceHandle id = 0;
    Ref<Behaviour> owner;
    const Behaviour* raw = nullptr;
    std::vector<Sequence::Handle> stack;
    uint64_t armedFrame = 0;
    bool dead = false;
    ~SeqEntry() {
        while (!stack.empty()) {
            stack.back().destroy();
            stack.pop_back();
        }
    }
};

Scheduler::Scheduler(const TimeState& time) : time_(time) {}

Scheduler::~Scheduler() = default;

void Scheduler::clear() {
    sequences_.clear();
    invocations_.clear();
}

// ---------------------------------------------------------------- invocation

void Scheduler::invoke(Behaviour* b, const std::string& method, float delay, float rate) {
    if (!b->methodTable().find(method)) {
        Log::error("cannot invoke \"" + method + "\": no such method on " +
                   (b->gameObject() ? b->gameObject()->name : std::string("?")));
        return;
    }
    auto inv = std::make_unique<Invocation>();
    inv->target = Ref<Behaviour>(b);
    inv->raw = b;
    inv->method = method;
    // A negative delay counts as 0, and even then the method waits for a runInvocations pass.
    inv->due = time_.time + std::max(0.f, delay);
    inv->rate = rate;
    inv->seq = ++invokeSeq_;
    invocations_.push_back(std::move(inv));
}

void Scheduler::cancelInvoke(const Behaviour* b, const std::string* method) {
    for (auto& inv : invocations_)
        if (inv->raw == b && (!method || inv->method == *method)) inv->cancelled = true;
}

bool Scheduler::isInvoking(const Behaviour* b, const std::string* method) const {
    for (auto& inv : invocations_)
        if (!inv->cancelled && inv->raw == b && inv->target && (!method || inv->method == *method))
            return true;
    return false;
}

size_t Scheduler::pendingInvocations() const {
    size_t n = 0;
    for (auto& inv : invocations_) n += (!inv->cancelled && inv->target) ? 1 : 0;
    return n;
}

void Scheduler::runInvocations() {
    // Due entries are collected before any method is called, so an invocation added by one of them
    // waits for the next pass even with delay 0.
    std::vector<Invocation*> due;
    for (auto& inv : invocations_)
        if (!inv->cancelled && inv->due <= time_.time) due.push_back(inv.get());
    if (!due.empty()) {
        std::sort(due.begin(), due.end(), [](const Invocation* a, const Invocation* b) {
            return a->due != b->due ? a->due < b->due : a->seq < b->seq;
        });
        for (Invocation* inv : due) {
            // A method called earlier in this loop may have cancelled this entry.
            if (inv->cancelled) continue;
            Behaviour* b = inv->target.get();
            if (!b || b->destroyPending()) {
                inv->cancelled = true;
                continue;
            }
            if (inv->rate > 0) {
                // Adding to due, not to the current time, keeps the rhythm: due 1.0 with rate 0.5
                // run at 1.2 gives 1.5. Run at 3.0, 1.5 is already past, so it becomes 3.5 and the
                // missed calls are skipped, not made up.
                inv->due += inv->rate;
                if (inv->due <= time_.time) inv->due = time_.time + inv->rate;
            } else {
                // Flagged before the call, so the method no longer counts as pending while it runs
                // and can invoke itself anew.
                inv->cancelled = true;
            }
            b->CallMethod(inv->method);
        }
    }
    std::erase_if(invocations_,
                  [](const std::unique_ptr<Invocation>& i) { return i->cancelled || !i->target; });
}

// ---------------------------------------------------------------- sequences

SequenceHandle Scheduler::startSequence(Behaviour* owner, Sequence seq) {
    if (!seq) return 0;
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy() ||
        owner->destroyPending()) {
        Log::warn("a sequence cannot start on an inactive or destroyed object");
        return 0;
    }
    auto e = std::make_unique<SeqEntry>();
    e->id = nextSeqId_++;
    e->owner = Ref<Behaviour>(owner);
    e->raw = owner;
    // release() takes the handle out of seq, whose destructor would otherwise destroy the
    // coroutine.
    e->stack.push_back(seq.release());
    SeqEntry* raw = e.get();
    sequences_.push_back(std::move(e));
    // The sequence may finish in here; that only flags the entry, so raw can still be read below.
    resumeSequence(*raw);
    return raw->id;
}

void Scheduler::stopSequence(SequenceHandle h) {
    for (auto& e : sequences_)
        if (e->id == h) e->dead = true;
}

void Scheduler::stopSequencesOf(const Behaviour* owner) {
    for (auto& e : sequences_)
        if (e->raw == owner) e->dead = true;
}

size_t Scheduler::runningSequences() const {
    size_t n = 0;
    for (auto& e : sequences_) n += e->dead ? 0 : 1;
    return n;
}

// Fixes a relative wait against the clock once, when the coroutine suspends: 0.5 seconds at time
// 10 gives deadline 10.5.
void Scheduler::armWait(Sequence::Pending& p) {
    switch (p.wait.kind) {
        case Wait::Kind::Seconds:
            p.deadline = time_.time + p.wait.amount;
            break;
        case Wait::Kind::RealSeconds:
            p.deadline = time_.realtime + p.wait.amount;
            break;
        case Wait::Kind::Frames:
            p.framesLeft = int(p.wait.amount);
            break;
        case Wait::Kind::Until:
            break;
    }
    p.armed = true;
}

// Not a pure test: a frame wait counts down on each call, so ask once a frame. frames(3) armed in
// frame 10 goes 2, 1, 0 and is ready in frame 13.
bool Scheduler::waitReady(Sequence::Pending& p) {
    if (p.onChild) return false;
    switch (p.wait.kind) {
        case Wait::Kind::Seconds:
            return time_.time + 1e-9 >= p.deadline;
        case Wait::Kind::RealSeconds:
            return time_.realtime + 1e-9 >= p.deadline;
        case Wait::Kind::Frames:
            return --p.framesLeft <= 0;
        case Wait::Kind::Until:
            return !p.wait.pred || p.wait.pred();
    }
    return true;
}

// Runs the top coroutine in a loop until one reaches a wait, the stack empties, or the entry is
// dead. Parent and child steps can thus follow each other within one call.
void Scheduler::resumeSequence(SeqEntry& e) {
    while (!e.dead && !e.stack.empty()) {
        Sequence::Handle h = e.stack.back();
        h.resume();
        // Tested before done(), because a coroutine that threw is also done and would pass for a
        // normal finish. The error ends the whole stack; a parent never gets to catch it.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                Log::error(std::string("a sequence failed: ") + ex.what());
            } catch (...) {
                Log::error("a sequence failed");
            }
            e.dead = true;
            return;
        }
        if (h.done()) {
            h.destroy();
            e.stack.pop_back();
            if (e.stack.empty()) {
                e.dead = true;
                return;
            }
            e.stack.back().promise().pending.onChild = false;
            continue;  // the parent goes on at once
        }
        if (Sequence::Handle c = h.promise().child) {
            // Cleared so that this coroutine's next wait is not taken for the same child again.
            h.promise().child = {};
            e.stack.push_back(c);
            continue;  // a nested sequence starts at once
        }
        armWait(h.promise().pending);
        e.armedFrame = time_.frameCount;
        return;
    }
}

void Scheduler::runSequences() {
    // Indexed, with the size read each time, because a resumed sequence may start another and grow
    // the vector.
    for (size_t i = 0; i < sequences_.size(); ++i) {
        SeqEntry* e = sequences_[i].get();
        if (e->dead) continue;
        Behaviour* owner = e->owner.get();
        if (!owner || owner->destroyPending() || !owner->gameObject()->activeInHierarchy()) {
            e->dead = true;
            continue;
        }
        // A wait armed in this frame is first tested in the next one; otherwise frames(1) armed
        // during Update would end in the same frame.
        if (e->armedFrame == time_.frameCount) continue;
        if (waitReady(e->stack.back().promise().pending)) resumeSequence(*e);
    }
    std::erase_if(sequences_, [](const std::unique_ptr<SeqEntry>& e) { return e->dead; });
}

}  // namespace eng
