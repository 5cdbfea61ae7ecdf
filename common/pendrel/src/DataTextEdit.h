#pragma once
// The text widget of the data-file editor: plain text without line
// wrapping. Return keeps the current line's indentation; Tab and Shift+Tab
// indent and unindent a selected block of lines by one tab; two dots after
// a block keyword ("def", "if", "loop", "while", "com") expand into the
// block's skeleton at the line's indentation. The context menu is the
// standard one, then the editor module's actions (addContextMenuAction)
// and the command channel's execute action. Edits go through the text
// cursor (one undo step each); the clipboard is never touched.
//
// The signals are for the owner's actions (the editor page connects
// them); the widget emits none of them itself. Focus and pointer changes
// emit cursorPositionChanged so the owner's status line follows.

#include <QList>
#include <QPointer>
#include <QTextEdit>

class QAction;
class QFileInfo;
class QMenu;
class QPagedPaintDevice;

namespace morvel3d {

class DataTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit DataTextEdit(QWidget* parent = nullptr);
    ~DataTextEdit() override;

    // Shown by every editor's context menu, in the order added; an action
    // that is gone is passed over.
    static void addContextMenuAction(QAction* action);
    static const QList<QPointer<QAction>>& contextActions() { return contextActions_; }

    // Prints the text under the line "FILE: name, DATE: date" and a rule of
    // "-" (at most 80); the document is left as it was.
    virtual void printWithHeader(QPagedPaintDevice* printer, const QFileInfo& file);
    virtual bool hasSelection() const;
    // The context menu at pos (widget coordinates); the caller owns it.
    QMenu* createContextMenu(const QPoint& pos);
    // The skeleton a keyword expands into, each line indented by indent;
    // empty for a word that has none.
    static QString blockTemplate(const QString& keyword, const QString& indent);

public slots:
    virtual void setCopyAvailable(bool available) { copyAvailable_ = available; }

signals:
    void blockCommentSelection();
    void blockUncommentSelection();
    void validate();
    void validateClear();
    void execute();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool indentSelection(bool unindent);
    bool expandTemplate();

    bool copyAvailable_ = false;
    int dotCount_ = 0;
    static QList<QPointer<QAction>> contextActions_;
};

} // namespace morvel3d
