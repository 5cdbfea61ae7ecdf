#pragma once
// The GUI module that edits data files in docked editor pages: the data
// file and edit actions (validation only when allowed), the "Data File..."
// entry of the New Item menu and its part of the Edit menu, the "Data
// Files" list (a tab of the project page), the options tab and the
// highlighting settings every page shares, its block of the interface
// project ("EditorModule" v2: the list and the open files), and the
// kernel's notices: files that commands read join the list, and an error
// in a listed file opens it at the failing line.
//
// The pages are EditorPage::pageList; the module keeps no list of its own.
// A host creates the module, registers it with its main window and calls
// initialize once.

#include "brandol/FileListModel.h"
#include "brandol/GuiModule.h"

#include <QColor>
#include <QList>

class QAction;

namespace morvel3d {

class EditorPage;
class HighlightInfo;
class IPage;
class OptionsDialog;

class EditorModule : public GuiModule {
    Q_OBJECT

public:
    static EditorModule* global_;

    explicit EditorModule(QObject* parent = nullptr, bool allowValidation = true);
    // Writes the highlighting settings; the pages stay with their docks.
    ~EditorModule() override;

    QString getName() const override { return QStringLiteral("Editor"); }
    int getPriority() const override { return 30; }
    void initialize() override;
    void resetProject() override;
    void save(QDataStream& stream, bool interactive) override;
    // Throws Exception for a damaged block.
    void restore(QDataStream& stream) override;
    void arrangeDocks(unsigned kind) override;
    void saveAllItems() override;
    QStringList processArguments(const QStringList& arguments) override;
    FileStateMap getFileStates() const override;

    HighlightInfo* highlightInfo() const { return highlightInfo_; }
    FileListModel& fileListModel() { return fileListModel_; }
    bool allowValidation() const { return allowValidation_; }
    bool internalModified() const { return internalModified_; }
    // "data%1.%2" with the first n from 1 whose file does not exist in the
    // current directory, absolute.
    static QString uniqueDataFileName(const QString& extension);
    // The page for path in a dock beside the current page's (or the
    // largest dock); a page already open for path is closed first.
    EditorPage* createPage(const QString& path);

    QAction* newAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* openAction = nullptr;
    QAction* closeAction = nullptr;
    QAction* saveAllAction = nullptr;
    QAction* closeAllAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* findAction = nullptr;
    QAction* findNextAction = nullptr;
    QAction* replaceAction = nullptr;
    QAction* blockCommentAction = nullptr;
    QAction* blockUncommentAction = nullptr;
    QAction* gotoLineAction = nullptr;
    QAction* validateAction = nullptr;
    QAction* validateClearAction = nullptr;
    QAction* separator1 = nullptr;
    QAction* separator2 = nullptr;
    QAction* separator3 = nullptr;

public slots:
    EditorPage* newDataFile(const QString& caption = QString(), const QString& message = QString());
    void openDataFile(const QStringList& names);
    void openDataFile(const QString& name);
    void openDataFile();
    void closeAllDataFiles();
    void saveAllDataFiles();
    void saveDataFile();
    void closeDataFile();
    void closeDataFile(const QString& fullPathName);
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void clear();
    void selectAll();
    void find();
    void findNext();
    void replace();
    void blockCommentSelection();
    void blockUncommentSelection();
    void gotoLine();
    void validate();
    void validateClear();
    void editMenuAboutToShow();
    void editPageActivated();
    void clipboardChanged();
    void optionsDialog(morvel3d::OptionsDialog* od);
    void setBackground(const QColor& color);
    void setTabSize(int size);
    void onPushInputItem(const char* type, const QString& name, bool start);
    void onPopInputItem(const char* type, const QString& name);
    void onStartProcessingFile(const QString& fullPathName, const QString& type);
    // The kernel's error in a listed file opens it at the failing line, and
    // the calling file named by "    From line N of source F." at line N.
    void onError(const QString& error, int line, const QString& file, bool expected);

signals:
    void statusMessageChanged(const QString& message);
    void editorFileOpened(const QString& fileName);

private slots:
    void onModifiedChanged();
    void setInternalModified(bool b = true);
    void onRequestActionList(QList<QAction*>* list);
    void onApplicationActivated();

private:
    bool anyPageModified() const;
    void markOpened();
    void enableForPage(EditorPage* page, bool mainWindowActions);
    QString dataFilePatterns() const;

    HighlightInfo* highlightInfo_ = nullptr;
    FileListModel fileListModel_;
    bool internalModified_ = false;
    bool allowValidation_;
};

} // namespace morvel3d
