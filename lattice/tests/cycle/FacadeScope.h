#pragma once
// A lattice facade for the life of a test, with an event pump to stop the
// library's long loops: each time the library pumps interface events
// (LatticeInterface::checkGuiEvents, ProgressReporter) one tick of the check
// runs, and a check that answers false sets the facade's cancel flag, so
// that checkGuiEvents answers false from then on. The facade and the
// Global singleton are per process: one scope at a time.

#include "cycle/LatticeInterface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <memory>

namespace facadetest {

// The process's application object, created on first use (the event pump
// needs one) and kept to the end of the process.
inline void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "lattice-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

// Runs check once per pumping of the events; cancels when it answers false.
class CancelTicker : public QObject {
public:
    CancelTicker(morvellattice::LatticeInterface& facade, std::function<bool()> check)
        : facade_(facade), check_(std::move(check)) {
        post();
    }
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (!check_()) facade_.setCanceled(true);
        post(); // one tick per pumping: an event posted while events are sent waits for the next
        return true;
    }

private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    morvellattice::LatticeInterface& facade_;
    std::function<bool()> check_;
};

struct FacadeScope {
    FacadeScope() { ensureApplication(); }
    ~FacadeScope() {
        ticker.reset();
        // Ticks still posted belong to the deleted ticker: drop them.
        QCoreApplication::removePostedEvents(nullptr, QEvent::User);
    }
    // The check runs at every later pumping of events; null stops it.
    void cancelWhen(std::function<bool()> check) {
        ticker.reset();
        QCoreApplication::removePostedEvents(nullptr, QEvent::User);
        facade.setCanceled(false);
        if (check) ticker = std::make_unique<CancelTicker>(facade, std::move(check));
    }

    morvellattice::LatticeInterface facade;
    std::unique_ptr<CancelTicker> ticker;
};

} // namespace facadetest
