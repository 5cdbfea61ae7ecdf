#pragma once
// The base of the pages that programs build (the console, the editor, the
// program's own pages): a frame that answers the page interface as a page
// that offers nothing but can be activated, keeps its title and modified
// flag and announces their changes. A page being destroyed releases itself
// from its dock, so the dock never reaches a page that is gone.

#include "brandol/IPage.h"

#include <QFrame>

namespace morvel3d {

class Page : public QFrame, public IPage {
    Q_OBJECT

public:
    explicit Page(bool isDefault, QWidget* parent = nullptr);
    ~Page() override;

    // Emits titleChanged when the title differs.
    void setPageTitle(const QString& title);

    bool isDefaultPage() const override { return default_; }
    QString getPageTitle() const override { return title_; }
    QString getTabName() const override { return title_; }
    QString getGroupName() const override { return QStringLiteral("Page"); }
    // The tab name, followed by "*" while modified.
    QString getMenuName() const override;
    QObject* getEntry() const override { return nullptr; }
    QWidget* getWidget() override { return this; }
    QDockWidget* getDock() const override;
    void addToolBarActions(QWidget*) override {}
    void save() override {}
    void saveAs() override {}
    void rename() override {}
    void close() override {}
    void print() override {}
    void execute() override {}
    void exportPage() override {}
    void exportOptions(QAction*) override {}
    void cut() override {}
    void copy() override {}
    void paste() override {}
    void selectAll() override {}
    bool canSave() const override { return false; }
    bool canSaveAs() const override { return false; }
    bool canRename() const override { return false; }
    bool canClose() const override { return false; }
    bool canPrint() const override { return false; }
    bool canExport() const override { return false; }
    bool canExecute() const override { return false; }
    bool canDestroy() const override { return false; }
    bool canCut() const override { return false; }
    bool canCopy() const override { return false; }
    bool canPaste() const override { return false; }
    bool canSelectAll() const override { return false; }
    bool canBeActive() const override { return true; }
    QKeySequence getShortcut() const override { return QKeySequence(); }
    bool destroyCheck() override { return true; }
    bool getModified() const override { return modified_; }
    // Activation announces the page (hasBeenActivated).
    void setActive(bool active) override;
    // Emits modifiedChanged and titleChanged when the flag differs.
    void setModified(bool modified) override;

signals:
    void modifiedChanged(bool modified);
    void activateMe();
    void titleChanged(QString title);
    void hasBeenActivated(morvel3d::IPage* page);

private:
    bool default_;
    bool modified_ = false;
    QString title_;
};

} // namespace morvel3d
