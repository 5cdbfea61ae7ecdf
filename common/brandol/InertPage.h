#pragma once
// The answers of a page that offers no actions of its own and can only be
// activated: every action does nothing, every can* but canBeActive is
// false, no entry and no shortcut. Pages derive from it and override what
// they offer.

#include "brandol/IPage.h"

#include <QKeySequence>

namespace morvel3d {

class InertPage : public IPage {
public:
    QObject* getEntry() const override { return nullptr; }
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
};

} // namespace morvel3d
