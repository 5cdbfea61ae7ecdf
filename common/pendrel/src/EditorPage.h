#pragma once
// A page holding one data file in a DataTextEdit: loading and saving, the
// file's name through save-as and rename, changes made to the file on disk
// by others, search and replace, go to line, block comments, validation by
// the kernel (the problem lines shown by the highlighter), printing, and
// handing the file to the command interpreter ("call"). Every page is in
// the process-wide pageList; the editor module works on it and on the
// current page. Each notice carries the absolute path and fileType.
//
// Files are read as Latin-1 (CR dropped) and written as Latin-1 through a
// QSaveFile, so unedited bytes come back as they were and a failed save
// leaves the previous file. A file larger than maxFileSize or with a line
// longer than maxLineLength is refused with a message naming it.

#include "brandol/Page.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>

class QAction;

namespace morvel3d {

class DataTextEdit;
class HighlightInfo;
class Highlighter;

class EditorPage : public Page {
    Q_OBJECT

public:
    static constexpr qint64 maxFileSize = 32 * 1024 * 1024;
    static constexpr int maxLineLength = 65536;
    static QList<EditorPage*> pageList;
    static EditorPage* currentPage;
    static const QString fileType;

    // The text is filled by the caller (setText or setNewFileText).
    EditorPage(HighlightInfo* info, const QString& fileName, QWidget* parent = nullptr);
    ~EditorPage() override;

    // currentPage; else the last page made, which becomes current.
    static EditorPage* getCurrentPage();
    // The page of the file, the path compared ignoring case.
    static EditorPage* findPage(const QString& fullPathName);
    static void addContextAction(QAction* action);
    // The whole file as Latin-1 with CR dropped; a warning naming the file
    // and false when it cannot be read or is too large. A null text only
    // checks that the file opens.
    static bool readFile(QString* text, const QString& fileName);

    QString getTabName() const override { return fileInfo_.baseName(); }
    QString getGroupName() const override { return QStringLiteral("Editor"); }
    void addToolBarActions(QWidget* toolBar) override;
    void save() override;
    void saveAs() override;
    void rename() override;
    void close() override;
    void print() override;
    void execute() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void selectAll() override;
    bool canSave() const override;
    bool canSaveAs() const override { return true; }
    bool canRename() const override { return true; }
    bool canClose() const override { return true; }
    bool canPrint() const override { return true; }
    bool canExecute() const override { return true; }
    bool canCut() const override;
    bool canCopy() const override;
    bool canPaste() const override;
    bool canSelectAll() const override;
    bool destroyCheck() override;
    void setActive(bool active) override;

    QFileInfo fileInfo() const { return fileInfo_; }
    QString fullPath() const { return fileInfo_.absoluteFilePath(); }
    DataTextEdit* textEdit() const { return textEdit_; }
    Highlighter* highlighter() const { return highlighter_; }

    void setText(const QString& text);
    void setNewFileText();
    void reload();
    // False (after a warning) when the file cannot be written; the page
    // keeps its name, text and modified state then.
    bool saveToFile(const QString& path);
    void updateTitle();

    void undo();
    void redo();
    bool clear();
    bool hasSelection() const;
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    bool canPasteText() const;
    void find();
    void findNext();
    void replace();
    // The number of replacements (no dialog, no message): every match of
    // the search text from the start of the document, never wrapping.
    int replaceAll(const QString& findText, const QString& replaceText, bool matchCase, bool wholeWords);
    void gotoLine();
    void gotoLine(int line);
    void showErrorLine(int line);

    virtual void updateFileTime();
    virtual bool fileChangedExternally();

    // The search state the find and replace dialogs start from.
    QString findText;
    QString replaceText;
    bool matchCase = false;
    bool wholeWords = false;
    bool searchBackward = false;

public slots:
    void setActive() { setActive(true); }
    void setBackground(const QColor& color);
    void setDocumentModified();
    void setTabSize(int size);
    void blockCommentSelection();
    void blockUncommentSelection();
    void validate();
    void clearValidation();
    void rename(const QString& name);
    void checkFocusGained();
    void updateStatusMessage();

signals:
    void copyAvailable(bool available);
    void redoAvailable(bool available);
    void undoAvailable(bool available);
    void closeNotice(const QString& fullPathName, const QString& type);
    void saveNotice(const QString& fullPathName, const QString& type);
    void renameNotice(const QString& oldFullPathName, const QString& newFullPathName, const QString& type);
    void modifiedNotice(const QString& fullPathName, const QString& type);
    void noLongerModifiedNotice(const QString& fullPathName, const QString& type);
    void statusMessageChanged(const QString& message);
    void requestActionList(QList<QAction*>* list);

private:
    QString fileFilter(const QString& anyFiles) const;
    void replaceSelectedLines(bool comment);

    QFileInfo fileInfo_;
    QDateTime fileTime_;
    DataTextEdit* textEdit_;
    Highlighter* highlighter_;
    HighlightInfo* info_;
};

} // namespace morvel3d
