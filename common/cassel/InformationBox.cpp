/*
 * Builds a dialog around a two-column tree in which each property is one top-level row, and reads
 * the rows back by index. Plain entries and vectors are reduced to text, while rows with widgets
 * also lay a holder over the second column.
 */
#include "cassel/InformationBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morvel3d {

InformationBox::InformationBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Information"));
    auto* layout = new QVBoxLayout(this);
    tools_ = new QHBoxLayout;
    // The stretch comes first, so tools appended later sit at the right edge.
    tools_->addStretch(1);
    layout->addLayout(tools_);
    rows_ = new QTreeWidget(this);
    rows_->setObjectName(QStringLiteral("informationRows"));
    rows_->setColumnCount(2);
    rows_->setHeaderHidden(true);
    rows_->setRootIsDecorated(false);
    rows_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(rows_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

InformationBox::~InformationBox() = default;

void InformationBox::addEntry(const QString& label, const QString& text) {
    // Constructing the item with the tree as parent appends the row and gives the tree ownership.
    new QTreeWidgetItem(rows_, QStringList{label, text});
}

void InformationBox::addEntry(const QString& label, double value) { addEntry(label, number(value)); }

void InformationBox::addVector(const QString& label, double x, double y, double z) {
    // For example 0.5, 2 and 1234567 give "(0.5, 2, 1.23457e+06)".
    addEntry(label, QStringLiteral("(%1, %2, %3)").arg(number(x), number(y), number(z)));
}

void InformationBox::addGeneral(const QString& label, const QList<QWidget*>& widgets, const QString& text) {
    auto* item = new QTreeWidgetItem(rows_, QStringList{label, text});
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    int count = 0;
    for (QWidget* w : widgets)
        if (w) {
            layout->addWidget(w);
            ++count;
        }
    if (!text.isEmpty()) layout->addWidget(new QLabel(text, holder));
    layout->addStretch(1);
    // The count is kept in the item's user data and leaves out null widgets and the text label.
    // The text is also the item's own, which is where entryText finds it.
    item->setData(0, Qt::UserRole, count);
    rows_->setItemWidget(item, 1, holder);
}

int InformationBox::entryWidgetCount(int row) const {
    const QTreeWidgetItem* item = rows_->topLevelItem(row);
    // A row without a stored count yields an invalid variant, which converts to 0; a row out of
    // range gives 0 as well.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

int InformationBox::entryCount() const { return rows_->topLevelItemCount(); }

QString InformationBox::entryLabel(int row) const {
    const QTreeWidgetItem* item = rows_->topLevelItem(row);
    return item ? item->text(0) : QString();
}

QString InformationBox::entryText(int row) const {
    const QTreeWidgetItem* item = rows_->topLevelItem(row);
    return item ? item->text(1) : QString();
}

void InformationBox::setPickObject(const PickObject& pick) { pick_ = pick; }

// The tree deletes its items and the widgets set on them, so widgets handed to addGeneral must not
// be used afterwards.
void InformationBox::clear() { rows_->clear(); }

} // namespace morvel3d
