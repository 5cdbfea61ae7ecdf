/*
 * Keeps control pages in a stack and shows one at a time with its name above. Each entry is
 * wrapped in a scroll area and the stack holds these areas, so a lookup goes through the area to
 * the entry inside. addEntry leads to showEntry, which switches the page and refreshes the
 * caption; page changes and renames refresh it too. global_ points to the panel constructed last.
 */
#include "brandol/ControlPanel2.h"

#include "brandol/ControlPanelEntry.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace morvel3d {

ControlPanel2* ControlPanel2::global_ = nullptr;

ControlPanel2::ControlPanel2(QWidget* parent) : QDockWidget(tr("Control Panel"), parent) {
    setObjectName(QStringLiteral("Control Panel"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    caption_ = new QLabel(body);
    caption_->setObjectName(QStringLiteral("Control Panel Caption"));
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    caption_->setContentsMargins(4, 2, 4, 2);
    caption_->hide();
    entries_ = new QStackedWidget(body);
    layout->addWidget(caption_);
    layout->addWidget(entries_, 1);
    setWidget(body);
    connect(entries_, &QStackedWidget::currentChanged, this, &ControlPanel2::updateCaption);
    action_ = new QAction(windowTitle(), this);
    connect(action_, &QAction::triggered, this, [this] {
        show();
        raise();
    });
    global_ = this;
}

ControlPanel2::~ControlPanel2() {
    // An older panel going away must not clear the pointer to a newer one.
    if (global_ == this) global_ = nullptr;
    // the entries go with the panel: their settings first
    for (int i = 0; i < entries_->count(); ++i)
        if (auto* area = qobject_cast<QScrollArea*>(entries_->widget(i)))
            if (auto* entry = qobject_cast<ControlPanelEntry*>(area->widget())) entry->storeSettings();
}

int ControlPanel2::indexOf(const ControlPanelEntry* entry) const {
    for (int i = 0; i < entries_->count(); ++i)
        if (auto* area = qobject_cast<QScrollArea*>(entries_->widget(i)); area && area->widget() == entry) return i;
    return -1;
}

void ControlPanel2::addEntry(ControlPanelEntry* entry) {
    if (!entry) return;
    if (indexOf(entry) < 0) {
        auto* area = new QScrollArea(entries_);
        area->setFrameShape(QFrame::NoFrame);
        // Lets the area widen the entry to the dock; the entry's minimum size decides when scroll
        // bars appear.
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setWidget(entry);
        entries_->addWidget(area);
        // The renamed entry need not be the shown one; updateCaption reads the current entry, so
        // the caption stays right either way.
        connect(entry, &ControlPanelEntry::nameChanged, this, &ControlPanel2::updateCaption);
        // the entry gone first takes its scroll area with it
        connect(entry, &QObject::destroyed, area, &QObject::deleteLater);
    }
    showEntry(entry);
}

void ControlPanel2::showEntry(ControlPanelEntry* entry) {
    const int index = indexOf(entry);
    if (index < 0) return;
    entries_->setCurrentIndex(index);
    // setCurrentIndex emits currentChanged only on a real change, so the caption is refreshed here
    // for a page already in front.
    updateCaption();
}

ControlPanelEntry* ControlPanel2::currentEntry() const {
    auto* area = qobject_cast<QScrollArea*>(entries_->currentWidget());
    return area ? qobject_cast<ControlPanelEntry*>(area->widget()) : nullptr;
}

QString ControlPanel2::caption() const { return caption_->text(); }

void ControlPanel2::updateCaption() {
    ControlPanelEntry* entry = currentEntry();
    caption_->setText(entry ? entry->getName() : QString());
    // With no entry the caption row disappears instead of staying as an empty strip.
    caption_->setVisible(entry != nullptr);
}

void ControlPanel2::onHide() { hide(); }

} // namespace morvel3d
