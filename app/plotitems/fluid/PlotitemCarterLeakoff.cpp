/*
 * Draws a marker at each open fluid joint, coloured by the start time or the volume of its
 * leak-off, and reports the value on mouse-over. displayType_ steers the whole item: it selects
 * the value in walk, the unit in the caption and the wording in pickLines. Changing it or the size
 * option asks for a regenerate, in which generate clears the markers before walk refills markers_
 * and records_ side by side. Save and restore carry the markers inside the item's own block, ahead
 * of the two options.
 */
#include "plotitems/fluid/PlotitemCarterLeakoff.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <QComboBox>

#include <cmath>

namespace {
const char* const blockName = "PlotitemCarterLeakoff";
// The position in the list is the DisplayType value: 0 is initial time, 1 is volume. The control
// row, the caption and the range check on restore all rely on this, so list and enum have to
// change together.
const QStringList& typeNames() {
    static const QStringList names = QStringLiteral("initial time,volume").split(QLatin1Char(','));
    return names;
}
} // namespace

PlotitemCarterLeakoff::PlotitemCarterLeakoff(QObject* parent)
    : FluidRecordItem(parent, {"Carter leak-off", "cleakoff", "Monitor/Carter offsets"}) {
    insertEntityPrivate(nullptr, &markers_);
    insertEntityPrivate(nullptr, &map_);
    // The markers go in the item's own block.
    markers_.setSkipOperation(SkipSave | SkipRestore, true);
    // The option exists twice, here and in the markers; setUsesSameSize keeps the two equal
    // afterwards.
    markers_.usesSameSize = usesSameSize_;
    setUpValueMarkers(markers_);
    regenerateOn(map_);
}

PlotitemCarterLeakoff::~PlotitemCarterLeakoff() = default;

void PlotitemCarterLeakoff::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotitemCarterLeakoff*>(other)) {
        setUsesSameSize(o->usesSameSize_);
        setDisplayType(o->displayType_);
    }
}

void PlotitemCarterLeakoff::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // The range test protects at() below, because setDisplayType accepts any int.
    if (!FluidItemModel::hasDescription() || displayType_ < 0 || displayType_ >= typeNames().size()) return;
    const QString unit = displayType_ == InitialTime    ? QStringLiteral(" (secs)")
                         : FluidItemModel::fieldUnits() ? QStringLiteral(" (ft3)")
                                                        : QStringLiteral(" (m3)");
    FluidItemText::addLine(painter, legend, typeNames().at(displayType_) + unit);
}

morvel3d::AWList PlotitemCarterLeakoff::addControls(QWidget* parent) {
    morvel3d::AWList list;
    auto* type = FluidItemControls::listRow(parent, tr("Display type"), typeNames(), displayType_, this,
                                            SLOT(setDisplayType(int)), SIGNAL(displayTypeChanged(int)));
    list << type;
    auto* size =
        FluidItemControls::boolRow(parent, tr("Uses same size"), usesSameSize_, this, SLOT(setUsesSameSize(bool)),
                                   SIGNAL(usesSameSizeChanged(bool)), tr("Uses the same marker size to plot markers"));
    list << size;
    return list + PlotItem::addControls(parent);
}

void PlotitemCarterLeakoff::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    // The order markers, size option, type must match restoreFields; the type is written as qint32
    // to fix its width in the stream.
    markers_.save(stream);
    stream << usesSameSize_ << qint32(displayType_);
}

void PlotitemCarterLeakoff::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    bool sameSize = true;
    qint32 type = 0;
    markers_.restore(stream);
    stream >> sameSize >> type;
    block.end();
    // Checked before the setters run, so a refused type such as 2 leaves usesSameSize_ and
    // displayType_ as they were; the base part and the markers have already been read by then.
    if (type < 0 || type >= typeNames().size())
        throw Exception(QStringLiteral("%1: display type %2 is not one of the list").arg(blockName).arg(type));
    setUsesSameSize(sameSize);
    setDisplayType(type);
}

morvel3d::PlotItem* PlotitemCarterLeakoff::getClone(QObject* parent) const { return new PlotitemCarterLeakoff(parent); }

void PlotitemCarterLeakoff::setUsesSameSize(bool on) {
    // An unchanged value ends here, which spares a regenerate and stops a control that answers the
    // signal by calling the slot again.
    if (on == usesSameSize_) return;
    usesSameSize_ = on;
    markers_.usesSameSize = on;
    emit usesSameSizeChanged(on);
    regenerateRequired(true);
}

void PlotitemCarterLeakoff::setDisplayType(int type) {
    if (type == displayType_) return;
    displayType_ = type;
    emit displayTypeChanged(type);
    regenerateRequired(true);
}

void PlotitemCarterLeakoff::generate(morvel3d::RenderTarget* target) {
    // walk only adds markers; without this the previous ones would stay.
    markers_.clear();
    generateRecords(target);
}

void PlotitemCarterLeakoff::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    // The mean pipe length is in metres; the marker meets positions in ft.
    const double sizeUnit = m.units ? morvellattice::units::feetPerMetre : 1.0;
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        if (!joint.isOpen()) return;
        const DVect3 position = map_.transform(joint.getPosition(m.units));
        // The start time is taken as it is, so a joint whose leak-off has not begun is drawn with
        // its value of -1. The volume comes already converted according to m.units.
        const double value = displayType_ == InitialTime ? joint.getLeakoffStartTime()
                             : displayType_ == Volume    ? joint.getLeakoffVolume(m.units)
                                                         : 0.0;
        // A mean pipe length of 3 m gives a size of 2 m, or about 6.56 in field units.
        const double size = joint.getAverageLength() / 1.5 * sizeUnit;
        if (std::isnan(value)) return; // no colour for it
        markers_.addMarker(position, 0, value, size);
        // Added right after its marker and numbered from 1, so the third marker of a run starting
        // with no records has number 3. The value is narrowed to float, for the mouse-over text
        // only.
        records_.push_back({records_.size() + 1, joint.getSeq(), float(value)});
    });
}

QStringList PlotitemCarterLeakoff::pickLines(qint64 number) const {
    const LeakoffMarkerRecord* r = record(number);
    if (!r || r->number == 0) return {};
    // The record holds just a number, so its meaning comes from displayType_; a change of type
    // asks for a regenerate, which replaces the values.
    const QString text =
        displayType_ == Volume ? QStringLiteral("Id = %1, Volume %2") : QStringLiteral("Id = %1, Initial time %2");
    return {text.arg(FluidItemText::shownId(r->jointId), FluidItemText::exp3(r->value))};
}

bool PlotitemCarterLeakoff::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    return vertexAt(markers_, index, out);
}
