#pragma once
// The command console's module: its five actions (New, Call, Save, Save As,
// Restore) become kernel commands ("new", "call", "save", "restore"); it
// follows the model-state file the kernel last saved or restored, lists the
// project's saved states in the project page's "Saved States" tab, keeps
// its block "TerminalModule" (version 2) in the interface project file and
// takes the console's program arguments ("quit", "-test", "call", state
// files). Also the process-wide font and colours of listing pages, kept in
// QSettings group "Terminal" ("list font", "list color", "list back").
//
// One module at a time; it needs the main window and the command interface
// when it is initialized. Commands need the command interface and do
// nothing without it.

#include "brandol/GuiModule.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QPointer>

#include <memory>

namespace morvel3d {

class FileListModel;

class TerminalModule : public GuiModule {
    Q_OBJECT

public:
    static const QString stateFileType;

    TerminalModule();
    ~TerminalModule() override;
    static TerminalModule* instance() { return instance_; }

    QString getName() const override { return QStringLiteral("Terminal"); }
    int getPriority() const override { return 30; }
    void initialize() override;
    void resetProject() override;
    void save(QDataStream& stream, bool ask) override;
    void restore(QDataStream& stream) override;
    void arrangeDocks(unsigned kind) override;
    QStringList processArguments(const QStringList& arguments) override;
    FileStateMap getFileStates() const override;

    QString getStateFile() const { return stateFile_; }
    QString lastStatePath() const { return lastStatePath_; }
    QString lastDataFile() const { return lastDataFile_; }
    FileListModel* savedStates() const { return savedStates_.get(); }
    bool internalModified() const { return internalModified_; }
    bool modelModified() const { return modelModified_; }
    QAction* newAction() const { return newAction_; }
    QAction* callAction() const { return callAction_; }
    QAction* saveAction() const { return saveAction_; }
    QAction* saveAsAction() const { return saveAsAction_; }
    QAction* restoreAction() const { return restoreAction_; }

    // Queues "save" with the path, or runs it and puts its reply into
    // waitString.
    void sendSave(const QString& path, QString* waitString);
    // The chosen name, or empty when cancelled or when a synchronous save
    // answered an error.
    QString chooseAndSave(QString* waitString);
    // Offers to save an unsaved model state; the state file relative to the
    // current directory.
    QString checkUnsavedState();

    static QFont getListFont();
    static QColor getListColor();
    static QColor getListBackground();
    static void loadListSettings();
    static void saveListSettings();

signals:
    void projectReset();

public slots:
    void executeNew();
    void executeCall();
    void executeCall(const QString& name);
    void executeSave();
    void executeSaveAs();
    void executeRestore(QString* waitString);
    void executeRestore() { executeRestore(static_cast<QString*>(nullptr)); }
    void executeRestore(const QString& filename, QString* waitString);
    void executeRestore(const QString& filename) { executeRestore(filename, nullptr); }
    void executeRestore(const QStringList& filename);
    void closeAllPrintPages();
    void onPushInputItem(const char* type, const QString& name, bool start);
    void onPopInputItem(const char*, const QString&) {}
    void onSaveModelState(const QString& name);
    void onRestoreModelState(const QString& name);
    void onResetModelState();
    static void setListFont(const QFont& font);
    static void setListColor(const QColor& color);
    static void setListBackground(const QColor& color);

private slots:
    void onOpenRequested(const QString& fullPathName);
    void onCloseRequested(const QString& fullPathName);
    void onModelModified(bool b);
    void setInternalModified(bool b);
    void setInternalModified() { setInternalModified(true); }

private:
    void stateFileChanged(const QString& name);
    void updateModified() { setModified(internalModified_ || modelModified_); }

    static TerminalModule* instance_;
    QString stateFile_;
    QString lastStatePath_;
    QString lastDataFile_;
    QPointer<QAction> newAction_, callAction_, saveAction_, saveAsAction_, restoreAction_;
    std::unique_ptr<FileListModel> savedStates_;
    bool internalModified_ = false;
    bool modelModified_ = false;
};

} // namespace morvel3d
