#include "brandol/ControlPanel2.h"

#include <QAction>
#include <QStackedWidget>

namespace morvel3d {

ControlPanel2* ControlPanel2::global_ = nullptr;

ControlPanel2::ControlPanel2(QWidget* parent) : QDockWidget(tr("Control Panel"), parent) {
    setObjectName(QStringLiteral("Control Panel"));
    entries_ = new QStackedWidget(this);
    setWidget(entries_);
    action_ = new QAction(windowTitle(), this);
    connect(action_, &QAction::triggered, this, [this] {
        show();
        raise();
    });
    global_ = this;
}

ControlPanel2::~ControlPanel2() {
    if (global_ == this) global_ = nullptr;
}

void ControlPanel2::onHide() { hide(); }

} // namespace morvel3d
