/*
 * Shows text lines under a collapsible caption and keeps the caption's collapsed flag in two
 * independent stores, a binary stream and QSettings. Text arrives through displayInfo, which hands
 * it straight to the display; the lines themselves are written to neither store here. In each save
 * and load pair the base class goes first, so its data precede this class's block on both sides of
 * the stream.
 */
#include "ControlSetInfo.h"

#include "ControlSetIcon.h"
#include "PullDownCaption.h"
#include "TextDisplay.h"

#include "cassel/SaveBlock.h"

#include <QAction>
#include <QSettings>

namespace morvel3d {

ControlSetInfo::ControlSetInfo(QWidget* parent, const QString& moduleName) : ControlSet(parent, moduleName) {
    text_ = new TextDisplay(content());
    text_->show();
    caption_ = new PullDownCaption(text_, QStringLiteral("Information"), false, content(), true);
    connect(caption_, &PullDownCaption::closeButtonPressed, getAction(), &QAction::toggle);
    contentLayout()->addWidget(caption_);
    contentLayout()->addWidget(text_);
    text_->setLines(QStringList());
}

QIcon ControlSetInfo::getIcon() const {
    return controlSetIcon(QStringLiteral(":/Icons/infopane_on.png"), QStringLiteral(":/Icons/infopane_off.png"));
}

void ControlSetInfo::displayInfo(const QStringList& lines) { text_->setLines(lines); }

void ControlSetInfo::setDirection(QBoxLayout::Direction direction) {
    contentLayout()->setDirection(direction);
    caption_->setDirection(direction);
}

void ControlSetInfo::save(QDataStream& stream) const {
    ControlSet::save(stream);
    SaveBlock block(stream, 0, QStringLiteral("ControlSetInfo"));
    stream << caption_->isControlledHidden();
}

void ControlSetInfo::restore(QDataStream& stream) {
    ControlSet::restore(stream);
    RestoreBlock block(stream, 0, QStringLiteral("ControlSetInfo"));
    bool hidden = false;
    stream >> hidden;
    // The flag stays in a local until the block is closed, so an exception from the read or from
    // end() leaves the caption untouched.
    block.end();
    caption_->setHidden(hidden);
}

void ControlSetInfo::saveInternal(QSettings& settings) const {
    ControlSet::saveInternal(settings);
    settings.setValue(QStringLiteral("message"), caption_->isControlledHidden());
}

void ControlSetInfo::loadInternal(QSettings& settings) {
    ControlSet::loadInternal(settings);
    // A missing key counts as false, so without stored settings the lines start out visible.
    caption_->setHidden(settings.value(QStringLiteral("message"), false).toBool());
}

} // namespace morvel3d
