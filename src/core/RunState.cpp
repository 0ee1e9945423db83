/*
 * Points current() at the newest living RunScope's state, or at a shared blank one.
 */
#include "core/RunState.h"

namespace dm {

namespace {

RunState*& active() {
    static RunState* run = nullptr;
    return run;
}

RunState& outsideRuns() {
    static RunState blank;
    return blank;
}

}  // namespace

RunState& RunState::current() {
    if (RunState* run = active()) return *run;
    return outsideRuns();
}

RunScope::RunScope() : previous_(active()) {
    outsideRuns() = RunState{};
    active() = &state_;
}

RunScope::~RunScope() {
    // Scopes must end in reverse order of creation, as each restores the pointer it saved.
    active() = previous_;
    outsideRuns() = RunState{};
}

}  // namespace dm
