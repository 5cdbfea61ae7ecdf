/*
 * Holds the project page's column of tabs, records the newest page in global_ and signals when the
 * page is activated.
 */
#include "brandol/ProjectPage.h"

#include <QDockWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morvel3d {

ProjectPage* ProjectPage::global_ = nullptr;

ProjectPage::ProjectPage(QWidget* parent) : QWidget(parent), tabs_(new QTabWidget(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tabs_);
    global_ = this;
}

ProjectPage::~ProjectPage() {
    // A later page may have replaced this one in global_, and its entry must stay.
    if (global_ == this) global_ = nullptr;
}

QDockWidget* ProjectPage::getDock() const { return qobject_cast<QDockWidget*>(parent()); }

// A null widget adds nothing and gives -1.
int ProjectPage::addTab(QWidget* widget, const QString& title) { return widget ? tabs_->addTab(widget, title) : -1; }

void ProjectPage::setActive(bool active) {
    if (!active) return;
    setFocus(Qt::OtherFocusReason);
    emit hasBeenActivated(this);
}

} // namespace morvel3d
