/*
 * Runs an item's fill with its exceptions caught here, and turns a nested call into a request for
 * a later regeneration.
 */
#include "GenerationGuard.h"

#include "cassel/PlotItem.h"

#include <QtGlobal>

#include <exception>

bool GenerationGuard::run(morvel3d::PlotItem& item, const std::function<void()>& fill,
                          const std::function<void()>& clear) {
    if (running_) {
        item.regenerateRequired(true);
        return false;
    }
    running_ = true;
    QString failure;
    try {
        fill();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    running_ = false;
    if (failure.isEmpty()) {
        reported_ = false;
        failure_.clear();
        return true;
    }
    clear();
    failure_ = failure;
    // reported_ stays set through repeated failures, so an item that fails at every redraw warns
    // once; a later success arms the warning again.
    if (!reported_) {
        qWarning("%s: the plot could not be generated: %s", qUtf8Printable(item.getTypeName()),
                 qUtf8Printable(failure));
        reported_ = true;
    }
    return false;
}
