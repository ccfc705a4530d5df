// The user agent of the desktop: the model's modal loops turn inside the
// view's event loop. Each turn processes the window system's events; then it
// plays the next scripted step (simulated input, for tests), or, with a
// person at the screen, waits for the person's next input.
#pragma once

#include <deque>
#include <functional>

#include "platform/ui/UserAgent.h"

namespace zb::view {

class TDesktop;

class TViewAgent : public TUserAgent {
public:
    explicit TViewAgent(TDesktop& desktop);
    ~TViewAgent() override;

    // A person at the screen: loops wait for input for as long as it takes,
    // and are not ended after a number of turns.
    void SetPerson(bool on);
    bool Person() const { return person_; }
    // A step played on a later turn, in order: simulated input on the
    // widgets. An agent with no step left and no person ends the loop.
    void Then(std::function<void()> step);
    size_t Pending() const { return steps_.size(); }

    bool Turn(TCustomForm& form) override;

private:
    TDesktop& desktop_;
    std::deque<std::function<void()>> steps_;
    bool person_ = false;
    int savedMaxTurns_;
};

}  // namespace zb::view
