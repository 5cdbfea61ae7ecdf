/*
 * Gives a group of controls a content area, an action to show and hide it and a settings place of
 * its own. Subclasses supply the name and the content; the load and save wrappers open the
 * settings groups around their overrides.
 */
#include "brandol/ControlSet.h"

#include <QAction>
#include <QSettings>
#include <QVBoxLayout>

namespace morvel3d {

ControlSet::ControlSet(QWidget* parent, const QString& moduleName) : QWidget(parent), module_(moduleName) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    content_ = new QWidget(this);
    layout_ = new QVBoxLayout(content_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->setAlignment(Qt::AlignTop);
    outer->addWidget(content_);
}

ControlSet::~ControlSet() = default;

QAction* ControlSet::getAction() {
    if (!action_) {
        action_ = new QAction(getIcon(), getTitle(), this);
        action_->setCheckable(true);
        // Set before the connection, so taking over the present state does not call setVisible.
        // isVisible would also be false while merely the parent is not shown.
        action_->setChecked(!isHidden());
        connect(action_, &QAction::toggled, this, &QWidget::setVisible);
    }
    return action_;
}

void ControlSet::setStretch(int stretch) {
    stretch_ = stretch;
    QWidget* holder = parentWidget();
    if (!holder) return;
    QList<QBoxLayout*> layouts = holder->findChildren<QBoxLayout*>();
    // The holder's own layout is tried first, then the nested ones; setStretchFactor returns true
    // only for the layout that holds this set.
    if (auto* own = qobject_cast<QBoxLayout*>(holder->layout())) layouts.prepend(own);
    for (QBoxLayout* layout : layouts)
        if (layout->setStretchFactor(this, stretch)) return;
}

void ControlSet::setDirection(QBoxLayout::Direction direction) { layout_->setDirection(direction); }

void ControlSet::loadSettings(QSettings& settings) {
    // Both groups are closed again because one QSettings object serves several sets in a row; key
    // k of set S in module M lies at M/S/k.
    settings.beginGroup(module_);
    settings.beginGroup(getName());
    loadInternal(settings);
    settings.endGroup();
    settings.endGroup();
}

void ControlSet::saveSettings(QSettings& settings) const {
    settings.beginGroup(module_);
    settings.beginGroup(getName());
    saveInternal(settings);
    settings.endGroup();
    settings.endGroup();
}

} // namespace morvel3d
