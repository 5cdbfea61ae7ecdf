/*
 * Keeps a display's editable values and moves them between objects, saved streams, user settings
 * and an edit panel. The switches and the background enter through the setters, so whichever path
 * brings a value, only a real difference is stored and signalled. The outline does its own copying
 * and storing, and its change signal is passed on as the object's.
 */
#include "brandol/DisplayProperties.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include <QDataStream>
#include <QSettings>

namespace morvel3d {

GlobalDisplayProperties* GlobalDisplayProperties::global_ = nullptr;

DisplayProperties::DisplayProperties(QObject* parent, bool isDefault) : QObject(parent), default_(isDefault) {
    outline_.setName(QStringLiteral("Outline"));
    // Edits made directly through getOutline() bypass the setters; this link makes them reach
    // changed() too.
    connect(&outline_, &Attribute::changed, this, &DisplayProperties::changed);
}

DisplayProperties::~DisplayProperties() = default;

void DisplayProperties::copy(const DisplayProperties* other) {
    if (!other || other == this) return;
    setActive(other->active_);
    setAutoUpdate(other->autoUpdate_);
    setBackground(other->background_);
    outline_.copy(&other->outline_);
}

void DisplayProperties::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("DisplayProperties"));
    stream << active_ << autoUpdate_ << background_;
    outline_.save(stream);
}

void DisplayProperties::restore(QDataStream& stream) {
    // The reads must keep the order in which save writes.
    RestoreBlock block(stream, 1, QStringLiteral("DisplayProperties"));
    bool active = true, autoUpdate = true;
    QColor background;
    stream >> active >> autoUpdate >> background;
    outline_.restore(stream);
    // The plain values wait in locals until the block has ended, so an exception before that
    // leaves them unchanged and unsignalled.
    block.end();
    setActive(active);
    setAutoUpdate(autoUpdate);
    setBackground(background);
}

void DisplayProperties::addControls(QWidget* parent, bool) {
    auto* background = new AttributeWidget(tr("Background"), parent);
    background->setWhatsThis(tr("Specifies\\indicates the background colour of the plot"));
    background->addColorTool(background_);
    background->addStretchTool(1);
    // Slot and signal are matched as text at run time, so renaming either still compiles but
    // breaks the link.
    background->colorConnect(this, SLOT(setBackground(QColor)), SIGNAL(backgroundChanged(QColor)));
    outline_.addControls(parent, tr("Outline"));
}

void DisplayProperties::load(QSettings& settings) {
    settings.beginGroup(QStringLiteral("Display"));
    // The present value is the default, so a missing key changes nothing.
    setActive(settings.value(QStringLiteral("active"), active_).toBool());
    setAutoUpdate(settings.value(QStringLiteral("auto update"), autoUpdate_).toBool());
    const QColor background = settings.value(QStringLiteral("background"), background_).value<QColor>();
    if (background.isValid()) setBackground(background);
    outline_.load(settings, QStringLiteral("outline"));
    settings.endGroup();
}

void DisplayProperties::store(QSettings& settings) const {
    settings.beginGroup(QStringLiteral("Display"));
    settings.setValue(QStringLiteral("active"), active_);
    settings.setValue(QStringLiteral("auto update"), autoUpdate_);
    settings.setValue(QStringLiteral("background"), background_);
    outline_.store(settings, QStringLiteral("outline"));
    settings.endGroup();
}

void DisplayProperties::init() {
    setActive(true);
    setAutoUpdate(true);
    setBackground(Qt::white);
}

void DisplayProperties::setActive(bool on) {
    if (on == active_) return;
    active_ = on;
    emit activeChanged(on);
    emit changed();
}

void DisplayProperties::setAutoUpdate(bool on) {
    if (on == autoUpdate_) return;
    autoUpdate_ = on;
    emit autoUpdateChanged(on);
    emit changed();
}

void DisplayProperties::setBackground(const QColor& color) {
    // An invalid colour is ignored and the old one stays. The value is stored before the signals
    // go out, so a slot that reads it back gets the new one.
    if (!color.isValid() || color == background_) return;
    background_ = color;
    emit backgroundChanged(color);
    emit changed();
}

GlobalDisplayProperties::GlobalDisplayProperties(QObject* parent, bool isWorkingCopy) : DisplayProperties(parent) {
    if (!isWorkingCopy) global_ = this;
}

GlobalDisplayProperties::~GlobalDisplayProperties() {
    // Destroying a working copy, or an object since replaced as global_, leaves the pointer alone.
    if (global_ == this) global_ = nullptr;
}

// Unlike the base's setters, this one does not emit changed().
void GlobalDisplayProperties::setPickingRender(bool on) {
    if (on == pickingRender_) return;
    pickingRender_ = on;
    emit pickingRenderChanged(on);
}

void GlobalDisplayProperties::setSketchMode(bool on) {
    if (on == sketchMode_) return;
    sketchMode_ = on;
    emit sketchModeChanged(on);
}

} // namespace morvel3d
