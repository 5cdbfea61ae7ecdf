#pragma once
// A module of the GUI (the plot module, the console, the project page's
// module ...): it keeps its part of the interface project, its part of a
// layout, and the files it has open. The main window lists its modules by
// priority (lower first, equal priorities in registration order).

#include "brandol/FileStateEntry.h"

#include <QDataStream>
#include <QObject>
#include <QStringList>

namespace morvel3d {

class GuiModule : public QObject {
    Q_OBJECT

public:
    explicit GuiModule(QObject* parent = nullptr);
    ~GuiModule() override;

    // The name under which the module's data stand in a project file.
    virtual QString getName() const = 0;
    virtual int getPriority() const { return 0; }
    virtual void initialize() {}
    virtual void resetProject() {}
    virtual void save(QDataStream& stream, bool interactive);
    virtual void restore(QDataStream& stream);
    virtual void saveLayout(QDataStream&) {}
    virtual void restoreLayout(QDataStream&) {}
    // kind 0 horizontal, 1 vertical, 2 single, 3 wide.
    virtual void arrangeDocks(unsigned) {}
    virtual void saveAllItems() {}
    // Takes the program arguments it handles and returns the others.
    virtual QStringList processArguments(const QStringList& arguments) { return arguments; }
    virtual FileStateMap getFileStates() const { return {}; }

    // Whether the module holds changes not yet in the project.
    bool isModified() const { return modified_; }
    // Emits modifiedChanged for a new state.
    void setModified(bool modified);

signals:
    void modifiedChanged(bool modified);

private:
    bool modified_ = false;
};

} // namespace morvel3d
