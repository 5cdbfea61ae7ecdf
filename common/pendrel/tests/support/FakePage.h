/*
 * Plays the part of a page towards a window, being both the widget shown and the IPage that is
 * asked about it. Many queries return public fields, which a test may change at any time because
 * nothing is cached. Operations such as save and cut do no work and append their own name to log,
 * which therefore shows what was called and in what order. The flags do not guard the operations:
 * save is logged even while canSave is false.
 */
#pragma once
// A page for the tests: its answers are fields the test sets, and it logs
// the operations the window calls.

#include "brandol/IPage.h"

#include <QDockWidget>
#include <QStringList>
#include <QWidget>

// QWidget has to stay the first base, because moc expects the QObject side there.
class FakePage : public QWidget, public morvel3d::IPage {
    Q_OBJECT

public:
    explicit FakePage(const QString& name, QWidget* parent = nullptr) : QWidget(parent), name(name) {
        setFocusPolicy(Qt::StrongFocus);
    }

    bool isDefaultPage() const override { return false; }
    QString getPageTitle() const override { return name; }
    QString getTabName() const override { return name; }
    QString getGroupName() const override { return group; }
    QString getMenuName() const override { return menuName.isEmpty() ? name : menuName; }
    QObject* getEntry() const override { return nullptr; }
    QWidget* getWidget() override { return this; }
    // Gives a dock only while the page is its direct child, as after QDockWidget::setWidget;
    // without a parent the cast gives null.
    QDockWidget* getDock() const override { return qobject_cast<QDockWidget*>(parent()); }
    void addToolBarActions(QWidget*) override { log << "addToolBarActions"; }
    void save() override { log << "save"; }
    void saveAs() override { log << "saveAs"; }
    void rename() override { log << "rename"; }
    // Hides QWidget::close, so a call through the page or IPage leaves the widget open.
    void close() override { log << "close"; }
    void print() override { log << "print"; }
    void execute() override { log << "execute"; }
    void exportPage() override { log << "exportPage"; }
    void exportOptions(QAction*) override {}
    void cut() override { log << "cut"; }
    void copy() override { log << "copy"; }
    void paste() override { log << "paste"; }
    void selectAll() override { log << "selectAll"; }
    bool canSave() const override { return can[0]; }
    bool canSaveAs() const override { return can[1]; }
    bool canRename() const override { return can[2]; }
    bool canClose() const override { return can[3]; }
    bool canPrint() const override { return can[4]; }
    bool canExport() const override { return can[5]; }
    bool canExecute() const override { return can[6]; }
    bool canDestroy() const override { return false; }
    bool canCut() const override { return edit[0]; }
    bool canCopy() const override { return edit[1]; }
    bool canPaste() const override { return edit[2]; }
    bool canSelectAll() const override { return edit[3]; }
    bool canBeActive() const override { return activatable; }
    QKeySequence getShortcut() const override { return shortcut; }
    bool destroyCheck() override { return false; }
    bool getModified() const override { return false; }
    void setActive(bool active) override {
        if (active) log << "setActive";
    }
    void setModified(bool) override {}

    QString name;
    QString group = QStringLiteral("Test");
    QString menuName;
    // In order: save, save as, rename, close, print, export, execute.
    bool can[7] = {false, false, false, false, false, false, false};
    bool edit[4] = {false, false, false, false};
    bool activatable = true;
    QKeySequence shortcut;
    QStringList log;
};
