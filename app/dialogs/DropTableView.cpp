/*
 * Collects column captions from labels dropped on the table and passes on the path of a dropped
 * file. dropEvent chooses between the two by the drag's source, and the order of the label drops
 * is the order of the columns.
 */
#include "DropTableView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QStandardItemModel>
#include <QUrl>

DropTableView::DropTableView(QWidget* parent) : QTableView(parent) { clear(); }

DropTableView* DropTableView::replace(QTableView* formView) {
    QWidget* box = formView->parentWidget();
    auto* view = new DropTableView(box);
    view->setObjectName(formView->objectName());
    view->setGeometry(formView->geometry());
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAcceptDrops(true);
    replaceInLayout(formView, view);
    delete formView;
    return view;
}

void DropTableView::replaceInLayout(QWidget* from, QWidget* to) {
    QWidget* box = from->parentWidget();
    if (!box) return;
    // findChildren also lists nested layouts, so each one need search only its own items.
    for (QLayout* layout : box->findChildren<QLayout*>())
        if (QLayoutItem* old = layout->replaceWidget(from, to, Qt::FindDirectChildrenOnly)) {
            // replaceWidget hands the old layout item to the caller; deleting it leaves the widget
            // alive.
            delete old;
            return;
        }
}

void DropTableView::clear() {
    columnLabels.clear();
    setBackgroundRole(QPalette::Dark);
    emit changed(nullptr);
}

void DropTableView::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
    setBackgroundRole(QPalette::Highlight);
    emit changed(event->mimeData());
}

// Accepted here because the base view would otherwise decide by what its model can take.
void DropTableView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void DropTableView::dragLeaveEvent(QDragLeaveEvent* event) {
    clear();
    event->accept();
}

void DropTableView::dropLabel(QLabel* label) {
    const QString caption = label->text();
    columnLabels << caption;
    // A "skip" label stays visible so that it can be dropped once for each column to be passed
    // over.
    if (!caption.contains(QLatin1String("skip"), Qt::CaseInsensitive)) label->hide();
    if (auto* items = qobject_cast<QStandardItemModel*>(model())) items->setHorizontalHeaderLabels(columnLabels);
}

void DropTableView::dropUrls(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return;
    // A URL that is not a local file gives an empty path and is ignored.
    const QString path = urls.first().toLocalFile();
    if (!path.isEmpty()) emit readFile(path);
}

void DropTableView::dropEvent(QDropEvent* event) {
    // The source is null for a drag from another program, which leads to the URLs.
    if (auto* label = qobject_cast<QLabel*>(event->source()))
        dropLabel(label);
    else if (event->mimeData())
        dropUrls(event->mimeData()->urls());
    // Only the colour is reset; clear would also drop the captions gathered so far.
    setBackgroundRole(QPalette::Dark);
    event->acceptProposedAction();
}
