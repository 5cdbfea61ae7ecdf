/*
 * Keeps rows of normalised absolute path and state, and serves them to Qt views as a flat list.
 * Notices from outside come in through the public slots, which find the row by path and change it
 * through setState() or between the model's begin and end calls, so attached views follow. In the
 * other direction a view only emits openRequested or closeRequested; the state changes when the
 * matching notice comes back. Closed and Broken are decided by a look at the disk when a row is
 * added, closed or restored, not watched afterwards.
 */
#include "brandol/FileListModel.h"

#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QMenu>

namespace morvel3d {

FileListModel::FileListModel(const QString& title, QObject* parent) : QAbstractListModel(parent), title_(title) {}

FileListModel::~FileListModel() = default;

void FileListModel::setIcon(int state, const QString& path) {
    // Keeps the index within icons_, whose five places let the states 1 to 4 index it directly.
    if (state < FileData::Saved || state > FileData::Broken) return;
    icons_[state] = QIcon(path);
    if (!rows_.isEmpty()) emit dataChanged(index(0), index(rows_.size() - 1), {Qt::DecorationRole});
}

QWidget* FileListModel::getView(QWidget* parent) {
    auto* view = new QListView(parent);
    view->setObjectName(title_);
    view->setModel(this);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid() || i.row() >= rows_.size()) return;
        const Row& r = rows_[i.row()];
        if (r.state == FileData::Closed || r.state == FileData::Broken) emit openRequested(r.path);
    });
    connect(view, &QListView::customContextMenuRequested, this, [this, view](const QPoint& at) { showMenu(view, at); });
    return view;
}

void FileListModel::showMenu(QWidget* widget, const QPoint& at) {
    // The cast holds because the only caller, the lambda in getView(), passes its own QListView.
    auto* view = static_cast<QListView*>(widget);
    // the row under the mouse, not the current one
    const QModelIndex i = view->indexAt(at);
    if (!i.isValid() || i.row() >= rows_.size()) return;
    // Path and state are copied because the menu runs its own event loop, during which the rows
    // may change or go.
    const QString path = rows_[i.row()].path;
    const int state = rows_[i.row()].state;
    QMenu menu(view);
    QAction* open = menu.addAction(tr("&Open"));
    QAction* close = menu.addAction(tr("&Close"));
    open->setEnabled(state == FileData::Closed || state == FileData::Broken);
    close->setEnabled(state == FileData::Saved || state == FileData::Unsaved);
    // A scroll area reports the menu position in viewport coordinates, hence the mapping from the
    // viewport. A dismissed menu returns null and matches neither action.
    QAction* chosen = menu.exec(view->viewport()->mapToGlobal(at));
    if (chosen == open)
        emit openRequested(path);
    else if (chosen == close)
        emit closeRequested(path);
}

QString FileListModel::absolute(const QString& path) {
    // Gives each file one spelling to compare by: with "/p" as the current directory, "a/../b.dat"
    // becomes "/p/b.dat". An empty path stays empty, which callers take as no file. Symbolic links
    // are not resolved.
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

int FileListModel::closedState(const QString& path) {
    return QFileInfo::exists(path) ? FileData::Closed : FileData::Broken;
}

// The argument is normalised here, so callers may pass any spelling. An empty path finds nothing,
// since no row is ever stored with one.
int FileListModel::findRow(const QString& path) const {
    const QString p = absolute(path);
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].path == p) return i;
    return -1;
}

QString FileListModel::getPath(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].path : QString(); }

int FileListModel::getState(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].state : 0; }

QStringList FileListModel::getOpenFiles() const {
    QStringList open;
    for (const Row& r : rows_)
        if (r.state == FileData::Saved || r.state == FileData::Unsaved) open << r.path;
    return open;
}

QStringList FileListModel::getFiles() const {
    QStringList all;
    for (const Row& r : rows_)
        all << r.path;
    return all;
}

void FileListModel::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("FileListModel"));
    stream << qint32(rows_.size());
    for (const Row& r : rows_)
        stream << r.path << qint32(r.state);
}

void FileListModel::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("FileListModel"));
    qint32 count = 0;
    // The string's length field and the state take 4 bytes each, so a count of 3 needs at least 24
    // bytes left. The product is formed in 64 bits so that a huge count cannot overflow and pass.
    stream >> count;
    // each row takes at least its string's length field and its state
    if (stream.status() != QDataStream::Ok || count < 0 || qint64(count) * 8 > block.remaining())
        throw Exception("The FileListModel block holds a bad count.");
    // Rows are gathered apart from rows_, so an exception halfway leaves the list and its views
    // untouched.
    QVector<Row> rows;
    for (qint32 i = 0; i < count; ++i) {
        QString path;
        qint32 state = 0;
        stream >> path >> state;
        if (stream.status() != QDataStream::Ok || state < FileData::Saved || state > FileData::Broken)
            throw Exception("The FileListModel block is damaged.");
        path = absolute(path);
        if (path.isEmpty()) continue;
        // The stored state is only checked for its range; the new one comes from whether the file
        // exists now.
        rows << Row{path, closedState(path)};
    }
    block.end();
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

// A flat list must report no children for a valid parent.
int FileListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return QVariant();
    const Row& r = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return QFileInfo(r.path).fileName();
    case Qt::ToolTipRole:
        return QDir::toNativeSeparators(r.path);
    case Qt::DecorationRole:
        return icons_[r.state];
    default:
        return QVariant();
    }
}

void FileListModel::setState(int row, int state) {
    // Also takes the -1 of findRow(), so saved and modified notices for unlisted files do nothing.
    // An unchanged state sends no signal.
    if (row < 0 || row >= rows_.size() || rows_[row].state == state) return;
    rows_[row].state = state;
    emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}

void FileListModel::addFile(const QString& path) {
    const QString p = absolute(path);
    if (p.isEmpty() || findRow(p) >= 0) return;
    beginInsertRows(QModelIndex(), rows_.size(), rows_.size());
    rows_ << Row{p, closedState(p)};
    endInsertRows();
}

void FileListModel::openFile(const QString& path) {
    const QString p = absolute(path);
    if (p.isEmpty()) return;
    if (findRow(p) < 0) {
        // The new row enters as Saved at once, so views never see it in a closed state first.
        beginInsertRows(QModelIndex(), rows_.size(), rows_.size());
        rows_ << Row{p, FileData::Saved};
        endInsertRows();
        return;
    }
    setState(findRow(p), FileData::Saved);
}

void FileListModel::closeFile(const QString& path) {
    const int row = findRow(path);
    if (row >= 0) setState(row, closedState(rows_[row].path));
}

void FileListModel::fileHasBeenSaved(const QString& path) { setState(findRow(path), FileData::Saved); }

void FileListModel::fileHasBeenModified(const QString& path) { setState(findRow(path), FileData::Unsaved); }

void FileListModel::fileHasBeenRenamed(const QString& oldPath, const QString& newPath) {
    const int row = findRow(oldPath);
    const QString p = absolute(newPath);
    // Leaving when the path is unchanged matters: otherwise the search below would find this very
    // row as the one in the way and remove it.
    if (row < 0 || p.isEmpty() || p == rows_[row].path) return;
    const int taken = findRow(p);
    if (taken >= 0) {
        beginRemoveRows(QModelIndex(), taken, taken);
        rows_.remove(taken);
        endRemoveRows();
    }
    // Searched again because the removal may have shifted the row: with A at 0 and B at 1,
    // renaming B to A removes row 0 and leaves B at 0.
    const int at = findRow(oldPath);
    rows_[at].path = p;
    // No roles are named, since the name and the tool tip both change; the state is kept.
    emit dataChanged(index(at), index(at));
}

void FileListModel::clear() {
    if (rows_.isEmpty()) return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

} // namespace morvel3d
