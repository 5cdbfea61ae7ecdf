/*
 * Draws the imported microseismic events as spheres and answers mouse-over queries about them.
 * Drawing runs in two passes over the event list: the first finds the amplitude and extent needed
 * for the automatic scale, and the second places the spheres. Each sphere the display keeps gets a
 * record at the same index, which is how a picked object number leads back to its amplitude and
 * time. The setters and the signals of the attributes, the display and the kernel do not draw;
 * they request a regeneration, and that rebuilds spheres and records together.
 */
#include "plotitems/cracks/PlotItemsAcousticEmissionImported.h"

#include "plotitems/cracks/EventSpheres.h"

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "cycle/ImportedMicroseismicEvent.h"
#include "cycle/LatticeInterface.h"

#include "gorsk/Exception.h"

#include <QDataStream>
#include <QDateTimeEdit>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::ImportedMicroseismicEvent;
using morvellattice::LatticeInterface;

namespace {

const char* const blockName = "PlotItemsAcousticEmissionImported";
// The order must follow the ColorBy values, because the index picked in the list control is stored
// directly as colorBy_ and the caption looks its text up by the same index.
const char* const colorNames = "amplitude,date/time,stage";
const QString dateFormat = QStringLiteral("MM-dd-yyyy hh:mm:ss.zzz");

// An index outside the list gives an empty string instead of reading past the end; with
// colorNames, 1 gives "date/time" and 3 gives "".
QString listItem(const char* list, int i) {
    const QStringList parts = QString::fromLatin1(list).split(QLatin1Char(','));
    return i >= 0 && i < parts.size() ? parts[i] : QString();
}

// Returns null while no lattice interface exists, so a caller must test the pointer as well as the
// list's size.
const QVector<ImportedMicroseismicEvent>* importedEvents() {
    return LatticeInterface::me_ ? LatticeInterface::me_->importedMicroseismicEvents() : nullptr;
}

} // namespace

PlotItemsAcousticEmissionImported::PlotItemsAcousticEmissionImported(QObject* parent)
    : PlotItem(parent, 0), spheres_(nullptr, nullptr, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &scale_);
    insertEntityPrivate(nullptr, &map_);
    insertEntityPrivate(nullptr, &spheres_);
    scale_.setBool(true);
    spheres_.setColorByContour(true);
    spheres_.setPointDrawMode(2);
    // The reference is read once here; a later change arrives through setReferenceDateTime, copy
    // or restore.
    if (LatticeInterface::me_) reference_ = LatticeInterface::me_->importedMicroseismicEventReferenceTime();
    auto regenerate = [this] { regenerateRequired(true); };
    connect(&map_, &AttMap::mapChanged, this, regenerate);
    connect(&spheres_, &Entity::renderRequired, this, regenerate);
    connect(&spheres_, &Entity::changed, this, regenerate);
    if (AttContour* contour = spheres_.getAttContour()) connect(contour, &Entity::changed, this, regenerate);
    connect(&scale_, &Entity::changed, this, regenerate);
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
}

PlotItemsAcousticEmissionImported::~PlotItemsAcousticEmissionImported() = default;

void PlotItemsAcousticEmissionImported::setColorBy(int colorBy) {
    // The early return keeps a setting that has not changed from emitting the signal and
    // requesting another regeneration.
    if (colorBy == colorBy_) return;
    colorBy_ = colorBy;
    emit colorByChanged(colorBy);
    regenerateRequired(true);
}

void PlotItemsAcousticEmissionImported::setReferenceDateTime(const QDateTime& reference) {
    if (reference == reference_) return;
    reference_ = reference;
    regenerateRequired(true);
}

void PlotItemsAcousticEmissionImported::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemsAcousticEmissionImported*>(other);
    if (!o) return;
    colorBy_ = o->colorBy_;
    reference_ = o->reference_;
}

void PlotItemsAcousticEmissionImported::reset(RenderTarget* target) {
    PlotItem::reset(target);
    colorBy_ = Amplitude;
}

void PlotItemsAcousticEmissionImported::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    QString line = QStringLiteral("Color by: ") + listItem(colorNames, colorBy_);
    if (colorBy_ == DateTime) line += QStringLiteral("-secs");
    legend->add(painter, line, 4, true);
}

AWList PlotItemsAcousticEmissionImported::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* when = AttributeWidget::addRow(QStringLiteral("Date/Time Reference"), parent);
    auto* edit = new QDateTimeEdit(reference_, when);
    edit->setObjectName(QStringLiteral("referenceDateTime"));
    edit->setDisplayFormat(dateFormat);
    when->addContentWidget(edit);
    when->setOpen(true);
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, &PlotItemsAcousticEmissionImported::setReferenceDateTime);
    list.append(when);
    AttributeWidget* color = AttributeWidget::addRow(QStringLiteral("ColorBy"), parent);
    color->addListTool(QString::fromLatin1(colorNames).split(QLatin1Char(',')), colorBy_);
    color->addStretchTool(1);
    color->listConnect(this, SLOT(setColorBy(int)), SIGNAL(colorByChanged(int)));
    list.append(color);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemsAcousticEmissionImported::save(QDataStream& stream) const {
    PlotItem::save(stream);
    // The two values are written in the order restore reads them, with the colour choice at a
    // fixed 32-bit width. Changing the order or a type would make existing blocks unreadable under
    // the same version.
    SaveBlock block(stream, 0, QLatin1String(blockName));
    stream << qint32(colorBy_) << reference_;
}

void PlotItemsAcousticEmissionImported::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 0, QLatin1String(blockName));
        // The values go into locals first, so the members are set after the stream check, the end
        // of the block and the range test have been passed.
        qint32 colorBy = 0;
        QDateTime reference;
        stream >> colorBy >> reference;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        // The list runs from 0 to 2, so a stored 3 or -1 raises an exception before either setter
        // is called.
        if (colorBy < Amplitude || colorBy > Stage)
            throw Exception(QStringLiteral("%1: colour choice %2 is not one of the list").arg(blockName).arg(colorBy));
        setColorBy(colorBy);
        setReferenceDateTime(reference);
    });
}

void PlotItemsAcousticEmissionImported::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemsAcousticEmissionImported::generate(RenderTarget* target) {
    clear();
    PlotItem::generate(target);
    // a failure leaves no pick records behind (the base empties the displays and reports it)
    try {
        fill(target);
    } catch (...) {
        clear();
        throw;
    }
}

void PlotItemsAcousticEmissionImported::fill(RenderTarget* target) {
    const QVector<ImportedMicroseismicEvent>* events = importedEvents();
    if (!events || events->isEmpty()) return;
    double amax = -std::numeric_limits<double>::max();
    DCube box;
    for (const ImportedMicroseismicEvent& e : *events) {
        amax = std::max(amax, e.amp());
        // The box is built from mapped positions, the same ones the spheres are placed at, so the
        // view size used for scaling matches what is drawn.
        box.expand(map_.transform(e.pos()));
    }
    eventspheres::autoScale(scale_, std::abs(amax), eventspheres::viewSize(target, box));
    // The factor is read after the automatic scaling, which may have just changed it.
    const double factor = scale_.getScale();
    for (const ImportedMicroseismicEvent& e : *events) {
        // Milliseconds from the reference to the event: an event 1.5 s before the reference has
        // offset -1500 and, when coloured by time, the value -1.5.
        const qint64 offset = reference_.msecsTo(e.dateTime());
        const double value = colorBy_ == DateTime ? double(offset) / 1000.0
                             : colorBy_ == Stage  ? double(e.stage())
                                                  : e.amp();
        // a record only for a sphere the display kept, so that sphere n is record n
        if (spheres_.addSphere(map_.transform(e.pos()), factor * e.amp(), 0, value, 0) < 0) continue;
        ImportedEventRecord r;
        // Ordinals start at 1, which lets processMouseOver treat 0 as an empty record.
        r.ordinal = int32_t(records_.size()) + 1;
        r.amplitude = float(e.amp());
        r.offsetMs = offset;
        records_.push_back(r);
    }
}

QStringList PlotItemsAcousticEmissionImported::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    // The object number is checked against the records before use; with nothing picked, or no
    // matching record, the base's lines are returned unchanged.
    if (n < 0 || size_t(n) >= records_.size() || records_[size_t(n)].ordinal == 0) return lines;
    const ImportedEventRecord& r = records_[size_t(n)];
    // The event's time is rebuilt by adding the stored offset to the reference that fill measured
    // it from.
    lines << QStringLiteral("Magnitude = %1, Time = %2")
                 .arg(double(r.amplitude), 0, 'e', 3, QLatin1Char(' '))
                 .arg(reference_.addMSecs(r.offsetMs).toString(dateFormat));
    return lines;
}

bool PlotItemsAcousticEmissionImported::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (out && int(n) < spheres_.getVertexCount()) *out = spheres_.getVertex(int(n));
    return true;
}
