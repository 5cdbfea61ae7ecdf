/*
 * Ties a page to a dock and tracks which dock is active. The constructor takes its names from the
 * page and enters the dock in list_; activate makes it active_ and tells the page; releasePage
 * cuts the tie when the page goes first. Both statics hold QPointers, so a destroyed dock reads as
 * null there.
 */
#include "brandol/MorvelDockWidget.h"

#include "brandol/IPage.h"

#include <QAction>
#include <QApplication>

namespace morvel3d {

QList<QPointer<MorvelDockWidget>> MorvelDockWidget::list_;
QPointer<MorvelDockWidget> MorvelDockWidget::active_;

MorvelDockWidget::MorvelDockWidget(IPage* page, QWidget* parent) : QDockWidget(parent), page_(page) {
    setObjectName(page->getGroupName() + QLatin1Char('_') + page->getTabName());
    setWindowTitle(page->getTabName());
    // setWidget makes the dock the parent of the page's widget, and Page looks for its dock
    // through that parent.
    setWidget(page->getWidget());
    action_ = new QAction(page->getTabName(), this);
    action_->setShortcut(page->getShortcut());
    action_->setShortcutContext(Qt::ApplicationShortcut);
    connect(action_, &QAction::triggered, this, [this] { activate(true); });
    // A page that takes another name (read from its file, renamed) gives
    // the dock, its Windows-menu entry and its layout name the new one.
    if (auto* notifier = dynamic_cast<QObject*>(page))
        connect(notifier, SIGNAL(titleChanged(QString)), this, SLOT(followPageName()));
    list_ << this;
}

void MorvelDockWidget::followPageName() {
    if (!page_) return;
    const QString name = page_->getTabName();
    // Page also emits titleChanged when only its modified flag flips; the name is then the same
    // and nothing needs renaming.
    if (name == windowTitle()) return;
    setObjectName(page_->getGroupName() + QLatin1Char('_') + name);
    setWindowTitle(name);
    action_->setText(name);
}

MorvelDockWidget::~MorvelDockWidget() {
    list_.removeAll(QPointer<MorvelDockWidget>(this));
    list_.removeAll(QPointer<MorvelDockWidget>());
}

MorvelDockWidget* MorvelDockWidget::getActive() { return active_; }

QList<MorvelDockWidget*> MorvelDockWidget::getList() {
    QList<MorvelDockWidget*> docks;
    for (const QPointer<MorvelDockWidget>& d : list_)
        if (d) docks << d;
    return docks;
}

void MorvelDockWidget::adjustForTabification() {
    if (active_ && active_->isVisible()) active_->raise();
}

void MorvelDockWidget::activate(bool focus) {
    // Set before the page's setActive below, so code that the page triggers there finds this dock
    // through getActive.
    active_ = this;
    show();
    raise();
    if (!page_) return;
    QWidget* widget = page_->getWidget();
    // a page that holds the focus already keeps it where it is
    QWidget* focused = QApplication::focusWidget();
    if (focus && widget && focused != widget && !widget->isAncestorOf(focused)) widget->setFocus(Qt::OtherFocusReason);
    page_->setActive(true);
}

void MorvelDockWidget::releasePage(IPage* page) {
    // A call for a page that this dock does not hold changes nothing.
    if (page != page_) return;
    page_ = nullptr;
    // getActive then answers null rather than a dock without a page.
    if (active_ == this) active_ = nullptr;
}

void MorvelDockWidget::onHide() { hide(); }

} // namespace morvel3d
