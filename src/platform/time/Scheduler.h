#pragma once
// Named delayed invocations and step sequences of behaviours, run by the world once a frame
// (invocations after Update, then sequences). An invocation or sequence whose owner is
// destroyed ends without running; a sequence also ends when its owner is deactivated.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/Sequence.h"
#include "platform/time/Time.h"

namespace eng {

class Behaviour;

class Scheduler {
  public:
    // Reads the clocks of the world that owns it.
    explicit Scheduler(const TimeState& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls b's named method after delay seconds of scaled time, then every rate seconds
    // when rate > 0; an unknown method is refused with a log line.
    void invoke(Behaviour* b, const std::string& method, float delay, float rate);
    // Cancels b's pending invocations (of one method, or all when method is null).
    void cancelInvoke(const Behaviour* b, const std::string* method);
    // True when b has a pending invocation (of one method, or any when method is null).
    bool isInvoking(const Behaviour* b, const std::string* method) const;
    // Number of pending invocations.
    size_t pendingInvocations() const;

    // Starts a sequence owned by a live behaviour; it runs to its first wait at once.
    // 0 (with a log line) when the owner is inactive or being destroyed.
    SequenceHandle startSequence(Behaviour* owner, Sequence seq);
    // Stops one sequence.
    void stopSequence(SequenceHandle h);
    // Stops every sequence of an owner.
    void stopSequencesOf(const Behaviour* owner);
    // Number of running sequences.
    size_t runningSequences() const;

    // Runs the invocations that are due, in due order (then in the order they were asked).
    void runInvocations();
    // Resumes the sequences whose wait is over.
    void runSequences();
    // Drops every invocation and sequence without running them.
    void clear();

  private:
    struct Invocation;
    struct SeqEntry;
    void resumeSequence(SeqEntry& e);
    bool waitReady(Sequence::Pending& p);
    void armWait(Sequence::Pending& p);

    const TimeState& time_;
    std::vector<std::unique_ptr<Invocation>> invocations_;
    uint64_t invokeSeq_ = 0;
    std::vector<std::unique_ptr<SeqEntry>> sequences_;
    uint64_t nextSeqId_ = 1;
};

}  // namespace eng
