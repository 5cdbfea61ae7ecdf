// The Edit menu (built when a module asks for it), the Windows menu
// (rebuilt whenever it opens) and the activation of the page that receives
// the keyboard focus.

#include "MorvelMainWindow.h"

#include "brandol/ControlPanel2.h"
#include "brandol/IPage.h"
#include "brandol/MorvelDockWidget.h"

#include <QAction>
#include <QFocusEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace morvel3d {

namespace {

QIcon twoStateIcon(const QString& name) {
    QIcon icon;
    icon.addFile(QStringLiteral(":/Icons/%1_normal.png").arg(name), QSize(), QIcon::Normal);
    icon.addFile(QStringLiteral(":/Icons/%1_active.png").arg(name), QSize(), QIcon::Active);
    return icon;
}

IPage* activePage() {
    MorvelDockWidget* dock = MorvelDockWidget::getActive();
    return dock ? dock->getPage() : nullptr;
}

} // namespace

void MorvelMainWindow::createEditMenu() {
    if (editMenu_) return;
    auto make = [this](const QString& icon, const QString& text, const QString& keys, const QString& tip,
                       void (MorvelMainWindow::*slot)()) {
        auto* action = new QAction(twoStateIcon(icon), text, this);
        action->setShortcut(QKeySequence(keys));
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    cutAction_ = make(QStringLiteral("cut"), tr("Cu&t"), tr("CTRL+X"),
                      tr("Remove current selection and place on clipboard (CTRL+X)"), &MorvelMainWindow::onCut);
    copyAction_ = make(QStringLiteral("copy"), tr("&Copy"), tr("CTRL+C"),
                       tr("Copy current selection to clipboard (CTRL+C)"), &MorvelMainWindow::onCopy);
    pasteAction_ = make(QStringLiteral("paste"), tr("&Paste"), tr("CTRL+V"),
                        tr("Paste text contents of clipboard into data file. (CTRL+V)"), &MorvelMainWindow::onPaste);
    selectAllAction_ = make(QStringLiteral("selectall"), tr("Select &All"), tr("CTRL+A"), tr("Select all. (CTRL+A)"),
                            &MorvelMainWindow::onSelectAll);
    editMenu_ = new QMenu(tr("&Edit"), this);
    menuBar_->insertMenu(getToolsMenu()->menuAction(), editMenu_);
    connect(editMenu_, &QMenu::aboutToShow, this, &MorvelMainWindow::editMenuAboutToShow);
    editMenu_->addAction(cutAction_);
    editMenu_->addAction(copyAction_);
    editMenu_->addAction(pasteAction_);
    editMenu_->addAction(selectAllAction_);
}

void MorvelMainWindow::editMenuAboutToShow() {
    if (!editMenu_) return;
    IPage* page = activePage();
    cutAction_->setEnabled(page && page->canCut());
    copyAction_->setEnabled(page && page->canCopy());
    pasteAction_->setEnabled(page && page->canPaste());
    selectAllAction_->setEnabled(page && page->canSelectAll());
}

void MorvelMainWindow::onCut() {
    if (IPage* page = activePage()) page->cut();
}

void MorvelMainWindow::onCopy() {
    if (IPage* page = activePage()) page->copy();
}

void MorvelMainWindow::onPaste() {
    if (IPage* page = activePage()) page->paste();
}

void MorvelMainWindow::onSelectAll() {
    if (IPage* page = activePage()) page->selectAll();
}

void MorvelMainWindow::windowsMenuAboutToShow() {
    if (!windowsMenu_) return;
    windowsMenu_->clear();
    QList<QAction*> actions;
    if (ControlPanel2::global_) actions << ControlPanel2::global_->getAction();
    for (MorvelDockWidget* dock : MorvelDockWidget::getList())
        actions << dock->getAction();
    // The numbers' shortcuts of an earlier showing go: each showing gives
    // them anew, so that no two windows share one.
    const char* const numbered = "windowNumberShortcut";
    for (QAction* a : actions)
        if (a->property(numbered).toBool()) {
            a->setShortcut(QKeySequence());
            a->setProperty(numbered, false);
        }
    // with a shortcut before without; shortcuts in Qt's key-sequence order
    std::stable_sort(actions.begin(), actions.end(), [](QAction* a, QAction* b) {
        const bool ka = !a->shortcut().isEmpty(), kb = !b->shortcut().isEmpty();
        if (ka != kb) return ka;
        return ka && a->shortcut() < b->shortcut();
    });
    for (int i = 0; i < actions.size() && i < 10; ++i) {
        QAction* a = actions[i];
        QString text = a->text();
        // drop the number an earlier showing gave it
        if (text.size() >= 4 && text[0] == QLatin1Char('&') && text[1].isDigit() && text[2] == QLatin1Char(' '))
            text = text.mid(3);
        const int n = i + 1;
        a->setText(QStringLiteral("&%1 %2").arg(n < 10 ? n : 0).arg(text));
        const QKeySequence key(Qt::CTRL | (Qt::Key_0 + n));
        const bool taken =
            std::any_of(actions.begin(), actions.end(), [&](QAction* o) { return o->shortcut() == key; });
        if (n <= 9 && a->shortcut().isEmpty() && !taken) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::ApplicationShortcut);
            a->setProperty(numbered, true);
        }
    }
    for (QAction* a : actions)
        windowsMenu_->addAction(a);
}

bool MorvelMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn) return false;
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason) return false;
    for (QObject* o = watched; o; o = o->parent()) {
        auto* dock = qobject_cast<MorvelDockWidget*>(o);
        if (!dock || !dock->getPage() || !dock->getPage()->canBeActive()) continue;
        if (dock != MorvelDockWidget::getActive()) dock->activate(true);
        break;
    }
    return false;
}

} // namespace morvel3d
