#include "brandol/Page.h"

#include "brandol/MorvelDockWidget.h"

namespace morvel3d {

Page::Page(bool isDefault, QWidget* parent) : QFrame(parent), default_(isDefault) {}

Page::~Page() {
    // while the dock itself is being destroyed it is no MorvelDockWidget
    // any more, and the cast finds none
    if (auto* dock = qobject_cast<MorvelDockWidget*>(parent())) dock->releasePage(this);
}

void Page::setPageTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    emit titleChanged(title_);
}

QString Page::getMenuName() const { return modified_ ? getTabName() + QLatin1Char('*') : getTabName(); }

QDockWidget* Page::getDock() const { return qobject_cast<QDockWidget*>(parent()); }

void Page::setActive(bool active) {
    if (active) emit hasBeenActivated(this);
}

void Page::setModified(bool modified) {
    if (modified == modified_) return;
    modified_ = modified;
    emit modifiedChanged(modified_);
    emit titleChanged(title_);
}

} // namespace morvel3d
