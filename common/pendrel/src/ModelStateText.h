#pragma once
// The command record of the model-state page: one entry per recorded
// command, in order; a failed one is marked with "!" at the start of its
// line. The view keeps where each entry ends (the document's character
// count after it), so it selects whole entries, remembers the block of
// entries copied last (shown light cyan) and selects the remainder recorded
// since. Copying completes the selection to whole lines; with "Filter on
// Copy" on it drops marked and empty lines and puts the scripting
// language's "quill create" definitions first.

#include <QPlainTextEdit>
#include <QPointer>
#include <QVector>

class QAction;

namespace morvel3d {

class ModelStateText : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ModelStateText(QWidget* parent = nullptr);
    ModelStateText(const QString& text, QWidget* parent = nullptr);

    void setActions(QAction* copy, QAction* selectAll, QAction* selectRemainder, QAction* clearSelection);
    void appendLine(const QString& text);
    void markLastLineError();
    void clearRecord();
    void lineRange(int first, int last, int& start, int& end) const;
    void selectLines(int first, int last);
    bool hasSelection() const { return textCursor().hasSelection(); }
    bool canSelectRemainder() const;
    bool canClearSelection() const;
    // Turns the filter on without a signal.
    void enableFilterCopy() { filterCopy_ = true; }
    // Clears the cursor's selection and keeps the copied block.
    void clearCursorSelection();
    bool filterCopy() const { return filterCopy_; }
    const QVector<qint32>& lineEnds() const { return lineEnds_; }
    int copiedFirstLine() const { return copiedFirstLine_; }
    int copiedLastLine() const { return copiedLastLine_; }
    static QString filterCopiedText(const QString& text);

signals:
    void updateCommands();
    void filterCopyChanged(bool on);

public slots:
    void activateConnections();
    void deactivateConnections();
    void onUpdateCommands() { emit updateCommands(); }
    void onCopy();
    void onSelectAll();
    void onSelectRemainder();
    void onClearSelection();
    void setFilterCopy(bool on);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void highlight(int start, int end);

    bool filterCopy_ = true;
    QPointer<QAction> copyAction_;
    QPointer<QAction> selectAllAction_;
    QPointer<QAction> selectRemainderAction_;
    QPointer<QAction> clearSelectionAction_;
    QVector<qint32> lineEnds_;
    qint32 copiedFirstLine_ = -1;
    qint32 copiedLastLine_ = -1;
};

} // namespace morvel3d
