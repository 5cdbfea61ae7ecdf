/*
 * Fills a list widget with text entries and reads them back by walking the rows, so the widget's
 * items are the one store of texts and ticks. Clicks are passed on as the entry's text with its
 * tick.
 */
#include "brandol/TextList.h"

namespace morvel3d {

TextList::TextList(bool checkable, QWidget* parent) : QListWidget(parent), checkable_(checkable) {
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item) emit entrySelected(item->text(), item->checkState() == Qt::Checked);
    });
}

QListWidgetItem* TextList::addEntry(const QString& text, bool checked) {
    // Constructing the item with the list as parent appends it and gives the list its ownership.
    auto* item = new QListWidgetItem(text, this);
    if (checkable_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    } else {
        // New items are user-checkable by default, so the flag has to be taken away.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
    return item;
}

void TextList::addEntries(const QStringList& texts, bool checked) {
    for (const QString& t : texts)
        addEntry(t, checked);
}

bool TextList::selectEntry(const QString& text) {
    // The comparison is exact and case-sensitive; when nothing matches, the current row stays as
    // it was.
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == text) {
            setCurrentRow(i);
            return true;
        }
    return false;
}

QStringList TextList::entries() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

QStringList TextList::checkedEntries() const {
    QStringList texts;
    if (!checkable_) return texts;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked) texts << item(i)->text();
    return texts;
}

} // namespace morvel3d
