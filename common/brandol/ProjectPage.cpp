#include "brandol/ProjectPage.h"

#include <QDockWidget>

namespace morvel3d {

ProjectPage* ProjectPage::global_ = nullptr;

ProjectPage::ProjectPage(QWidget* parent) : QWidget(parent) { global_ = this; }

ProjectPage::~ProjectPage() {
    if (global_ == this) global_ = nullptr;
}

QDockWidget* ProjectPage::getDock() const { return qobject_cast<QDockWidget*>(parent()); }

void ProjectPage::setActive(bool active) {
    if (!active) return;
    setFocus(Qt::OtherFocusReason);
    emit hasBeenActivated(this);
}

} // namespace morvel3d
