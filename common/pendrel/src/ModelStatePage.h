#pragma once
// The "Model State" page: the kernel's command record (ModelStateText) and
// its input files (name, date modified, size), on two tool-box pages in one
// place. Each file's state combines what the modules report of it (open,
// modified) with the disk (missing, or modified at another time than the
// kernel read it): 0 opened, 1 opened and modified, 2 closed, 3 closed and
// modified, 4 closed and missing; refreshed every 2000 ms. A double click
// asks for the file to be opened (openFile). The title names the state file
// last saved or restored. Record and files come only from a kernel program
// that registers morvel::IRecord.

#include "brandol/Page.h"

#include <QAction>
#include <QDateTime>
#include <QIcon>
#include <QPointer>

class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class QVBoxLayout;

namespace morvel3d {

class ModelStateText;

class ModelStatePage : public Page {
    Q_OBJECT

public:
    explicit ModelStatePage(QWidget* parent = nullptr);

    static QString formatSize(qint64 size, int decimals);
    void rebuild(qint64 maxlines);
    void fillRow(int row, const QString& path, const QDateTime& time, qint64 size);
    int findRow(const QString& path) const;
    int computeFileState(const QString& path) const;
    bool fileChangedOnDisk(int row, bool& gone) const;
    void setFileState(const QString& path, int state, int row, QTableWidgetItem* item);
    void clear();

    QString getGroupName() const override { return QStringLiteral("Model State"); }
    QString getTabName() const override { return QStringLiteral("Model State"); }
    QString getTypeName() const { return QStringLiteral("Model State"); }
    QString getMenuName() const override { return QStringLiteral("Model State"); }
    void addToolBarActions(QWidget* toolBar) override;
    void copy() override;
    void selectAll() override;
    bool canClose() const override { return true; }
    bool canDestroy() const override { return false; }
    bool canCopy() const override;
    bool canSelectAll() const override;
    QKeySequence getShortcut() const override { return QKeySequence(Qt::CTRL + Qt::Key_5); }
    void setActive(bool on) override;

    ModelStateText* recordView() const { return recordView_; }
    QTableWidget* fileTable() const { return fileTable_; }
    QStackedWidget* stack() const { return stack_; }
    QToolButton* commandRecordButton() const { return commandRecordButton_; }
    QToolButton* inputFilesButton() const { return inputFilesButton_; }
    QAction* copyAction() const { return copyAction_; }
    QAction* selectAllAction() const { return selectAllAction_; }
    QAction* selectRemainderAction() const { return selectRemainderAction_; }
    QAction* clearSelectionAction() const { return clearSelectionAction_; }
    static QString stateSuffix(int state);

signals:
    void setCanCopy(bool on);
    void setCanSelectAll(bool on);
    void setCanSelectRemainder(bool on);
    void setCanClearSelection(bool on);
    void pageActivated();
    void pageDeactivated();
    void openFile(QString fullPathName);

public slots:
    void fileOpened(const QString& fileName);
    void fileModifiedChanged(const QString& fullPath);
    void fileClosed(const QString& fullPath);
    void toolBoxPageChanged(int index);
    void editMenuAboutToShow();
    void sortTable(int logicalIndex, Qt::SortOrder order);
    void openFile(int row, int column);
    void onModelReset();
    void onSaveModelState(const QString& fullPathName);
    void onRestoreModelState(const QString& fullPathName);
    void onColumnResized();
    void toolButtonClicked(bool);
    void fileNamesUpdated();
    void checkFileState();
    void onLineAdded(const QString& line);
    void onLastLineCausedError();
    void onFileAdded(const QString& name, const QDateTime& time, qint64 size);
    void onDataReset(qint64 maxlines);
    void updateCommands();

private:
    void updateTitle();

    bool active_ = false;
    QPointer<QWidget> toolBar_;
    QString stateFileName_;
    QVBoxLayout* mainLayout_;
    QToolButton* commandRecordButton_;
    QToolButton* inputFilesButton_;
    QStackedWidget* stack_;
    int textIndex_ = 0;
    int tableIndex_ = 1;
    ModelStateText* recordView_;
    QTableWidget* fileTable_;
    QPointer<QAction> copyAction_, selectAllAction_, selectRemainderAction_, clearSelectionAction_;
    QIcon icons_[5];
};

} // namespace morvel3d
