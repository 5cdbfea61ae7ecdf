/*
 * Stacks control sets in one column and carries their state two ways, through QSettings and
 * through a data stream. Both walk the sets in the order they were added, and reading the stream
 * finds each set again by its name. Sets must be added before activate or restore, which reach
 * only those in the list by then.
 */
#include "brandol/ControlPanelEntrySetContainer.h"

#include "brandol/ControlSet.h"

#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QAction>
#include <QDataStream>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace morvel3d {

namespace {
// Bounds the count read from a stream, so a damaged number such as 2000000 is refused before the
// loop starts.
constexpr qint32 maximumSets = 1000;
}

ControlPanelEntrySetContainer::ControlPanelEntrySetContainer(QWidget* parent) : ControlPanelEntry(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    onTop_ = new QStackedWidget(this);
    onTop_->hide();
    layout_->addWidget(onTop_);
}

ControlPanelEntrySetContainer::~ControlPanelEntrySetContainer() = default;

void ControlPanelEntrySetContainer::addControl(ControlSet* set) {
    // A set listed twice would have its state written twice.
    if (!set || sets_.contains(set)) return;
    set->setParent(this);
    layout_->addWidget(set, set->stretch());
    sets_ << set;
}

void ControlPanelEntrySetContainer::addStretch(int stretch) { layout_->addStretch(stretch); }

void ControlPanelEntrySetContainer::activate() {
    QSettings settings;
    for (ControlSet* s : sets_)
        s->loadSettings(settings);
}

void ControlPanelEntrySetContainer::storeSettings() {
    QSettings settings;
    for (const ControlSet* s : sets_)
        s->saveSettings(settings);
}

ControlSet* ControlPanelEntrySetContainer::findControl(const QString& name) const {
    for (ControlSet* s : sets_)
        if (s->getName() == name) return s;
    return nullptr;
}

void ControlPanelEntrySetContainer::placeOnTop(QWidget* widget) {
    if (!widget) return;
    // A widget shown before is still in the stack, since removeOnTop only hides the area.
    if (onTop_->indexOf(widget) < 0) onTop_->addWidget(widget);
    onTop_->setCurrentWidget(widget);
    onTop_->show();
}

void ControlPanelEntrySetContainer::removeOnTop() { onTop_->hide(); }

QSize ControlPanelEntrySetContainer::minimumSizeHint() const {
    // The panel's resizable scroll area does not shrink the entry below this height: sets asking
    // for 900 pixels in a dock of 600 leave 300 to scroll.
    return {ControlPanelEntry::minimumSizeHint().width(), sizeHint().height()};
}

void ControlPanelEntrySetContainer::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("ControlPanelEntrySetContainer"));
    stream << qint32(sets_.size());
    for (ControlSet* s : sets_) {
        SaveBlock state(stream, 1, QStringLiteral("ControlSetState"));
        stream << s->getName() << s->getAction()->isChecked();
        s->save(stream);
    }
}

void ControlPanelEntrySetContainer::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("ControlPanelEntrySetContainer"));
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > maximumSets)
        throw Exception("The control panel's state is damaged.");
    for (qint32 i = 0; i < count; ++i) {
        RestoreBlock state(stream, 1, QStringLiteral("ControlSetState"));
        QString name;
        bool shown = true;
        stream >> name >> shown;
        if (stream.status() != QDataStream::Ok) throw Exception("The control panel's state is damaged.");
        // Matching by name makes the order free: a stream holding A, B and C restores A and C when
        // B is gone.
        ControlSet* s = findControl(name);
        if (!s) continue; // the rest of its block is skipped
        s->getAction()->setChecked(shown);
        s->restore(stream);
    }
}

} // namespace morvel3d
