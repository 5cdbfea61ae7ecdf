/*
 * Stands in for a form's plain label and starts a drag from the mouse press itself. The drop table
 * takes the caption from the drag's source label, so the MIME data carries no information it
 * needs.
 */
#include "DragLabel.h"

#include "DropTableView.h"

#include <QDataStream>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

DragLabel::DragLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

DragLabel* DragLabel::replace(QLabel* formLabel) {
    QWidget* box = formLabel->parentWidget();
    auto* label = new DragLabel(formLabel->text(), box);
    label->setObjectName(formLabel->objectName());
    label->setGeometry(formLabel->geometry());
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setMouseTracking(true);
    label->setFrameShape(QFrame::Box);
    label->setFrameShadow(QFrame::Raised);
    label->setLineWidth(1);
    label->setMidLineWidth(1);
    label->setAlignment(Qt::AlignCenter);
    // The swap looks up the old label's layout through its parent, so the label may be deleted
    // only afterwards.
    DropTableView::replaceInLayout(formLabel, label);
    delete formLabel;
    return label;
}

void DragLabel::mousePressEvent(QMouseEvent* event) {
    const QPixmap pixmap(QStringLiteral(":/hf/drop.png"));
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << "test";
    }
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/csv"), bytes);
    // The drag takes ownership of the MIME data, and Qt disposes of the drag.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(pixmap);
    drag->setHotSpot(event->pos());
    // Returns only when the drag has ended; a drop may hide this label meanwhile.
    drag->exec(Qt::DropActions(0xff));
}
