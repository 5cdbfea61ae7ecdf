#pragma once
// A list of the files a GUI module works with ("Plot Files", "Data Files",
// "Saved States"), one row per absolute path with its state:
//
//   Saved (1)    open, with nothing unsaved
//   Closed (2)   known to the project, not open
//   Unsaved (3)  open, with changes not written
//   Broken (4)   not open, and the file no longer exists
//
// The module feeds it the notices of its pages (openFile, closeFile,
// fileHasBeenSaved, ...); the list's views ask the module to open or close
// a row's file (openRequested, closeRequested) on a double click or from
// their context menu, which acts on the row under the mouse. Each state
// shows the icon set for it.

#include <QAbstractListModel>
#include <QIcon>
#include <QStringList>
#include <QVector>

class QDataStream;
class QWidget;

namespace morvel3d {

class FileData {
public:
    enum State { Saved = 1, Closed = 2, Unsaved = 3, Broken = 4 };
};

class FileListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit FileListModel(const QString& title, QObject* parent = nullptr);
    ~FileListModel() override;

    const QString& getTitle() const { return title_; }
    void setIcon(int state, const QString& path);

    // A new view of the list, owned by parent (or by the caller without
    // one).
    QWidget* getView(QWidget* parent = nullptr);

    // The row of the file, -1 when it is not listed.
    int findRow(const QString& path) const;
    QString getPath(int row) const;
    // 0 for a row that does not exist.
    int getState(int row) const;
    // The open files (Saved or Unsaved), in row order.
    QStringList getOpenFiles() const;
    QStringList getFiles() const;

    // Block "FileListModel", version 1: the count, then each path and
    // state. Restoring replaces the list; nothing is open afterwards, so
    // open rows come back Closed, and rows whose file is gone Broken. A
    // damaged block throws Exception and leaves the list as it was.
    void save(QDataStream& stream) const;
    void restore(QDataStream& stream);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

public slots:
    // Lists the file as Closed (Broken when it does not exist); a listed
    // file keeps its state.
    void addFile(const QString& path);
    // The file is open: Saved, listed first when it was not.
    void openFile(const QString& path);
    void closeFile(const QString& path);
    void fileHasBeenSaved(const QString& path);
    void fileHasBeenModified(const QString& path);
    // The row of oldPath takes newPath; a row already holding newPath goes.
    void fileHasBeenRenamed(const QString& oldPath, const QString& newPath);
    void clear();

signals:
    void openRequested(const QString& path);
    void closeRequested(const QString& path);

private:
    struct Row {
        QString path;
        int state;
    };
    static QString absolute(const QString& path);
    static int closedState(const QString& path);
    void setState(int row, int state);
    void showMenu(QWidget* view, const QPoint& at);

    QString title_;
    QVector<Row> rows_;
    QIcon icons_[5];
};

} // namespace morvel3d
