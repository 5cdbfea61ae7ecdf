/*
 * Keeps a list of checkable set names in step with the kernel on one side and the plot item on the
 * other. A click reaches onListItemChanged(), which calls addSet() or removeSet(), and these emit
 * the signals for the plot item. Kernel notices arrive as queued calls to onAddedGeomSet() and
 * onRemovedGeomSet(), which add or delete unchecked rows without emitting either signal. For both
 * of these slots an empty name means the whole list rather than one set.
 */
#include "brandol/GeomSetAttributeWidget.h"

#include "cassel/ProgramAccess.h"
#include "morvel/IProgram.h"
#include "vessik/IGeometry.h"

#include <QListWidget>

#include <memory>

namespace morvel3d {

namespace {
QString setName(const morvel::IThing* thing) {
    const auto* set = dynamic_cast<const IGeomSet*>(thing);
    return set ? set->name() : QString();
}
} // namespace

GeomSetAttributeWidget::GeomSetAttributeWidget(const QString& caption, QWidget* parent)
    : AttributeWidget(caption, parent), list_(new QListWidget(this)) {
    addTextTool(QString());
    textConnect(this, SLOT(addSet(QString)), SIGNAL(setAdded(QString)));
    list_->setSortingEnabled(true);
    addContentWidget(list_);
    list_->show();
    connect(list_, &QListWidget::itemChanged, this, &GeomSetAttributeWidget::onListItemChanged);
    // The empty name reads the sets that already exist and attaches the kernel signals; it needs
    // list_ to be in place.
    onAddedGeomSet(QString());
}

GeomSetAttributeWidget::~GeomSetAttributeWidget() = default;

void GeomSetAttributeWidget::addSet(const QString& name) {
    if (list_->findItems(name, Qt::MatchExactly).isEmpty()) {
        auto* item = new QListWidgetItem(name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        list_->addItem(item);
    }
    // Checking an unchecked item fires itemChanged, which enters addSet() again. That inner call
    // finds the item already checked, so setting it changes nothing and the recursion ends there.
    for (QListWidgetItem* item : list_->findItems(name, Qt::MatchExactly))
        item->setCheckState(Qt::Checked);
    emit setAdded(name);
}

void GeomSetAttributeWidget::removeSet(const QString& name) {
    const QList<QListWidgetItem*> items = list_->findItems(name, Qt::MatchExactly);
    // Unknown names emit nothing. A known set is only unchecked and keeps its row.
    if (items.isEmpty()) return;
    for (QListWidgetItem* item : items)
        item->setCheckState(Qt::Unchecked);
    emit setRemoved(name);
}

void GeomSetAttributeWidget::onListItemChanged(QListWidgetItem* item) {
    if (!item) return;
    const QString text = item->text();
    if (item->checkState() == Qt::Checked)
        addSet(text);
    else
        removeSet(text);
}

void GeomSetAttributeWidget::onAddedGeomSet(const QString& name) {
    if (!name.isEmpty()) {
        if (!list_->findItems(name, Qt::MatchExactly).isEmpty()) return;
        // The item is set up before it joins the list, so its flags and check state fire no
        // itemChanged.
        auto* item = new QListWidgetItem(name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        list_->addItem(item);
        return;
    }
    ClaimProgram claim(ProgramAccess::noTimeout);
    IGeometry* geometry =
        claim.granted() && claim.program() ? morvel::findInterface<IGeometry>(claim.program()) : nullptr;
    // Without a claim or geometry nothing is attached and the flag stays false, so a later call
    // with an empty name tries again.
    if (!geometry) return;
    // The nested calls carry a name and return from the branch above, so they make no further
    // claim.
    for (const IGeomSet* set = geometry->firstSet(); set; set = set->nextSet())
        if (!set->name().isEmpty()) onAddedGeomSet(set->name());
    // A repeated full read must not attach the slots again, or each kernel notice would arrive
    // twice.
    if (kernelSignalsConnected_) return;
    using Slot = morvel::AutoSlot1<GeomSetAttributeWidget, const morvel::IThing*, const morvel::IContainer*>;
    auto added = std::make_unique<Slot>(this, &GeomSetAttributeWidget::addedIGeomSet);
    auto removed = std::make_unique<Slot>(this, &GeomSetAttributeWidget::removedIGeomSet);
    const QString name1 = QString::fromLatin1(typeid(Slot).name());
    attachSlot(geometry->sets().getAddedSignal(), std::move(added), name1);
    attachSlot(geometry->sets().getRemovedSignal(), std::move(removed), name1);
    kernelSignalsConnected_ = true;
}

void GeomSetAttributeWidget::onRemovedGeomSet(const QString& name) {
    if (name.isEmpty()) {
        // Names are collected first because deleting items while counting through the rows would
        // shift them and skip some.
        QStringList names;
        for (int i = 0; i < list_->count(); ++i) {
            const QListWidgetItem* item = list_->item(i);
            if (item->checkState() != Qt::Checked && !item->text().isEmpty()) names << item->text();
        }
        for (const QString& n : names)
            onRemovedGeomSet(n);
        return;
    }
    for (QListWidgetItem* item : list_->findItems(name, Qt::MatchExactly))
        if (item->checkState() != Qt::Checked) {
            list_->removeItemWidget(item);
            // Deleting a list item also takes it out of its widget. The loop runs over the list
            // findItems() returned, so this does not disturb it.
            delete item;
        }
}

void GeomSetAttributeWidget::addedIGeomSet(const morvel::IThing* thing) {
    // The name is copied out now, so the queued slot never touches the thing, which may be gone by
    // the time it runs.
    QMetaObject::invokeMethod(this, "onAddedGeomSet", Qt::QueuedConnection, Q_ARG(QString, setName(thing)));
}

void GeomSetAttributeWidget::removedIGeomSet(const morvel::IThing* thing) {
    QMetaObject::invokeMethod(this, "onRemovedGeomSet", Qt::QueuedConnection, Q_ARG(QString, setName(thing)));
}

} // namespace morvel3d
