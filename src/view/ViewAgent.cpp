/*
 * Runs one modal-loop turn at a time: it syncs and flushes the desktop around Qt event processing,
 * then plays one queued step, or blocks for input when a person is set. The saved turn limit
 * returns when person mode ends and on destruction.
 */
#include "view/ViewAgent.h"

#include <QApplication>
#include <climits>

#include "view/Desktop.h"

namespace zb::view {

TViewAgent::TViewAgent(TDesktop& desktop) : desktop_(desktop), savedMaxTurns_(Application().MaxModalTurns()) {}

TViewAgent::~TViewAgent() { Application().SetMaxModalTurns(savedMaxTurns_); }

void TViewAgent::SetPerson(bool on) {
    person_ = on;
    Application().SetMaxModalTurns(on ? INT_MAX : savedMaxTurns_);
}

void TViewAgent::Then(std::function<void()> step) { steps_.push_back(std::move(step)); }

bool TViewAgent::Turn(TCustomForm&) {
    desktop_.SyncForms();
    QApplication::processEvents();
    desktop_.Flush();
    if (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        desktop_.Flush();
        return true;
    }
    if (!person_) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

}  // namespace zb::view
