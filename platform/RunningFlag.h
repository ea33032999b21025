#pragma once
// A routine that pauses for events (a wait, a box) can be started again from
// those events. It holds its flag through this while it runs; a second start
// finds the flag set and does nothing, and the flag is down again however
// the first run ends.
class RunningFlag {
public:
    explicit RunningFlag(bool& running) : running_(running), entered_(!running) { running_ = true; }
    ~RunningFlag()
    {
        if (entered_) running_ = false;
    }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
    // False when the routine was running already: the caller returns.
    bool entered() const { return entered_; }

private:
    bool& running_;
    bool entered_;
};
