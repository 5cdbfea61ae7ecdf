/*
 * Wraps the axes display item as a plot item and adds a caption switch. Changes of axes_ are
 * passed on as this item's own signals, while setCaption emits them itself. The switch decides in
 * renderCaption whether the legend gets an entry, and save and restore carry it through the
 * stream.
 */
#include "brandol/PlotItemAxes.h"

#include "cassel/AttText.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include <QDataStream>

namespace morvel3d {

PlotItemAxes::PlotItemAxes(QObject* parent) : PlotItem(parent) {
    insertEntityPrivate(nullptr, &axes_);
    connect(&axes_, &Entity::renderRequired, this, &Entity::renderRequired);
    connect(&axes_, &Entity::changed, this, &Entity::changed);
}

PlotItemAxes::~PlotItemAxes() = default;

PlotItem* PlotItemAxes::getClone(QObject* parent) const {
    auto* c = new PlotItemAxes(parent);
    c->copy(this);
    // The caption switch is a member of this class, so it is carried over apart from copy.
    c->setCaption(caption_);
    return c;
}

void PlotItemAxes::setCaption(bool on) {
    // An unchanged value emits nothing, which ends the echo between the switch and the control
    // tied to captionChanged.
    if (on == caption_) return;
    caption_ = on;
    emit captionChanged(on);
    emit changed();
    emit renderRequired();
}

void PlotItemAxes::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend || !caption_) return;
    legend->setAttText(legend->getTitleText());
    legend->add(painter, getSpecificName(), 1, true);
}

AWList PlotItemAxes::addControls(QWidget* parent) {
    AWList widgets;
    for (int i = 0; i < 3; ++i) {
        AttLine* line = axes_.getAxisLine(i);
        widgets << line->addControls(parent, line->getName());
    }
    auto* size = AttributeWidget::addRow(tr("Size"), parent);
    DoubleEdit* edit = size->addDoubleTool(axes_.getSize(), 1e-300, 1e300);
    connect(edit, &DoubleEdit::valueChanged, &axes_, [this](const double& v) { axes_.setSize(v); });
    widgets << size;
    return widgets;
}

AWList PlotItemAxes::addCaptionControls(QWidget* parent) {
    auto* w = AttributeWidget::addRow(tr("Caption"), parent);
    w->addBoolTool(caption_);
    w->boolConnect(this, SLOT(setCaption(bool)), SIGNAL(captionChanged(bool)));
    return {w};
}

void PlotItemAxes::save(QDataStream& stream) const {
    PlotItem::save(stream);
    // The base writes its data before this block opens; restore has to read in the same order.
    SaveBlock block(stream, 1, QStringLiteral("PlotItemAxes"));
    stream << caption_;
}

void PlotItemAxes::restore(QDataStream& stream) {
    PlotItem::restore(stream);
    RestoreBlock block(stream, 1, QStringLiteral("PlotItemAxes"));
    // Starts from the present value and is applied only while the stream is good, so a failed read
    // leaves the caption as it was.
    bool caption = caption_;
    stream >> caption;
    if (stream.status() == QDataStream::Ok) setCaption(caption);
}

} // namespace morvel3d
