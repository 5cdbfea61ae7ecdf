/*
 * Builds a title row and source rows whose plus buttons all lead to one slot, itemSelected, which
 * turns the pressed row's index into an identifier and emits it. The index is the link between the
 * two: -1 marks the title row, and other values are positions in the content list.
 */
#include "brandol/AttributeWidgetSelection.h"

#include "cassel/AttributeTools.h"

#include <QLineEdit>
#include <QSpinBox>

namespace morvel3d {

namespace {
const QString plusIcon = QStringLiteral(":/PlotItem/Icons/plus.png");
}

AttributeWidgetSelection::AttributeWidgetSelection(const QString& title, QWidget* parent)
    : AttributeWidget(title, parent) {
    setIndex(-1);
    addButtonTool(plusIcon);
    number_ = addIntTool(1, 1, 2147483647);
    addStretchTool(1);
    setOpen(true);
    connect(this, &AttributeWidget::buttonPressed, this, &AttributeWidgetSelection::itemSelected);
}

void AttributeWidgetSelection::clearItems() {
    // deleting a row shrinks the list under the walk: read the index again
    for (int i = 0; i < contentCount();) {
        QWidget* row = contentAt(i);
        if (!row) {
            ++i;
            continue;
        }
        delete row;
    }
}

void AttributeWidgetSelection::addItem(const QString& text, quint64 id) {
    auto* row = new AttributeWidget(QString::number(id));
    row->setWhatsThis(QStringLiteral("Press the plus sign to designate a source to be used for this item"));
    // Taken before the row is appended, so it equals the row's position: with two rows present the
    // new one gets 2, which contentAt finds again. Removing a single row from the middle would
    // break this match for those after it.
    row->setIndex(contentCount());
    row->addButtonTool(plusIcon);
    row->addTextTool(text)->setReadOnly(true);
    row->setValue(QVariant::fromValue<quint64>(id));
    connect(row, &AttributeWidget::buttonPressed, this, &AttributeWidgetSelection::itemSelected);
    addContentWidget(row);
}

void AttributeWidgetSelection::itemSelected(int index) {
    quint64 id;
    if (index < 0) {
        id = quint64(number_->value());
    } else {
        auto* row = qobject_cast<AttributeWidget*>(contentAt(index));
        if (!row) return;
        id = row->value().toULongLong();
    }
    emit selected(quintptr(id));
}

} // namespace morvel3d
