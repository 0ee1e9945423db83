#pragma once
// The daily spin's timer and its store. DailySpinManager knows whether the free spin of the
// day is on offer: it is 24 hours after the last free spin (and on the very first visit).
// SpinstoreManager reads and writes the coins and the banked spins the wheel uses. Both live
// for the whole run; a later copy removes itself.
#include "platform/os/DateTime.h"
#include "platform/scene/World.h"

namespace dm {

class DailySpinManager : public eng::Behaviour {
  public:
    int currentDay = 1;
    bool isClaimed = false;
    bool isSpinAvailable = false;
    eng::DateTime currentDate, oldDate;
    eng::TimeSpan difference;                // time since the last free spin
    eng::Ref<eng::GameObject> DailySpinObj;  // the menu's "free spin" mark

    // The live manager, or nullptr.
    static DailySpinManager* Instance() { return instance_.get(); }

    // Keeps the first instance for the run; a later one destroys its object.
    void Awake() override;
    // The first check: the free spin is offered on a first visit and 24 hours after the last.
    void Start() override;
    // Keeps the time since the last free spin, offers the spin once it is due and shows the
    // menu's mark while it is on offer.
    void Update() override;

    // Reads the last free spin's moment into difference (writing now when there is none).
    void CheckforDayNew();
    // Decides isSpinAvailable from difference.
    void CheckatStart();
    // The login-day counter moves on by one and today's claim is marked.
    void UpdateNextDay();
    void consumeTodaysBonus();
    // currentDay and isClaimed from the stored counter.
    void initialize();
    // Hours, minutes and seconds of the time since the last free spin.
    int hours() const { return difference.Hours(); }
    int Min() const { return difference.Minutes(); }
    int Sec() const { return difference.Seconds(); }

    // A free spin has just been recorded: the first-visit offer is over.
    void freeSpinRecorded() { neverSpun_ = false; }

  private:
    static inline eng::Ref<DailySpinManager> instance_;
    bool neverSpun_ = false;  // no readable moment of a last free spin was stored
};

class SpinstoreManager : public eng::Behaviour {
  public:
    // The live store, or nullptr.
    static SpinstoreManager* Instance() { return instance_.get(); }
    void Awake() override;

    int GetTotalCashCount() const;
    void addCash(int n);
    // Takes n coins (a negative balance counts as 0 first).
    void consumeCash(int n);
    int GetTotalXPCount() const;
    void addXP(int n);
    int GetTotalSpins() const;
    void addSpins(int n);
    // One spin fewer, never below 0.
    void consumeSpin();

  private:
    static inline eng::Ref<SpinstoreManager> instance_;
};

}  // namespace dm
