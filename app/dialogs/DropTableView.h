#pragma once
// The table of the text imports that names the text columns: each caption
// label dropped on it (a QLabel, such as a DragLabel) appends its caption to
// columnLabels, which become the header of its QStandardItemModel, and is
// hidden until the dialog shows it again, unless its caption contains
// "skip". A file dropped from outside is handed on by readFile (the first
// local file only). The background is Highlight while a drag is over the
// table, Dark otherwise; a drag that leaves without dropping empties
// columnLabels (the header stays).

#include <QStringList>
#include <QTableView>

class QLabel;
class QMimeData;
class QUrl;

class DropTableView : public QTableView {
    Q_OBJECT

public:
    explicit DropTableView(QWidget* parent = nullptr);

    // Puts a DropTableView in the place of the form's table view in its
    // group box's layout (object name, geometry, drops accepted) and
    // deletes the form's view.
    static DropTableView* replace(QTableView* formView);

    // Puts to in the place of from in the layout of from's parent that
    // holds it (nested layouts included); from stays to be deleted.
    static void replaceInLayout(QWidget* from, QWidget* to);

    // A caption label dropped: its caption names the next column.
    void dropLabel(QLabel* label);
    // Files dropped: the first local file is handed on by readFile.
    void dropUrls(const QList<QUrl>& urls);

    QStringList columnLabels;

signals:
    void changed(const QMimeData* mimeData);
    void readFile(const QString& fileName);

public slots:
    void clear();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
