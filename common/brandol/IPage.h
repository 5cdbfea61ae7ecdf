#pragma once
// A page of the main window (a plot page, the project page, the console):
// what it is called, what the File and Edit menus may do with it, and its
// activation. Implementations are QObjects whose signals modifiedChanged
// (bool), activateMe (), titleChanged (QString) and hasBeenActivated
// (IPage*) notify the window.

#include <QKeySequence>
#include <QMetaType>
#include <QString>

class QAction;
class QDockWidget;
class QWidget;

namespace morvel3d {

class IPage {
public:
    virtual ~IPage() = default;
    virtual bool isDefaultPage() const = 0;
    virtual QString getPageTitle() const = 0;
    virtual QString getTabName() const = 0;
    virtual QString getGroupName() const = 0;
    // Name in the File menu's page entries; a trailing "*" marks changes.
    virtual QString getMenuName() const = 0;
    // The page's control panel entry, or null.
    virtual QObject* getEntry() const = 0;
    virtual QWidget* getWidget() = 0;
    virtual QDockWidget* getDock() const = 0;
    virtual void addToolBarActions(QWidget* toolBar) = 0;
    virtual void save() = 0;
    virtual void saveAs() = 0;
    virtual void rename() = 0;
    virtual void close() = 0;
    virtual void print() = 0;
    virtual void execute() = 0;
    virtual void exportPage() = 0;
    // Gives the action the page's export submenu.
    virtual void exportOptions(QAction* action) = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void selectAll() = 0;
    virtual bool canSave() const = 0;
    virtual bool canSaveAs() const = 0;
    virtual bool canRename() const = 0;
    virtual bool canClose() const = 0;
    virtual bool canPrint() const = 0;
    virtual bool canExport() const = 0;
    virtual bool canExecute() const = 0;
    virtual bool canDestroy() const = 0;
    virtual bool canCut() const = 0;
    virtual bool canCopy() const = 0;
    virtual bool canPaste() const = 0;
    virtual bool canSelectAll() const = 0;
    virtual bool canBeActive() const = 0;
    virtual QKeySequence getShortcut() const = 0;
    virtual bool destroyCheck() = 0;
    virtual bool getModified() const = 0;
    virtual void setActive(bool active) = 0;
    virtual void setModified(bool modified) = 0;
};

} // namespace morvel3d

Q_DECLARE_METATYPE(morvel3d::IPage*)
