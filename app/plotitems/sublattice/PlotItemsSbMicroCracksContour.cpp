/*
 * Gives each zone a microcrack value for the grid contour. getGridValue asks the zone for its
 * crack data under the current filters and aperture cap, drops zones at or below the connectivity
 * threshold, and divides the chosen quantity by the zone volume. The setters store a setting and
 * ask for a new plot; the controls, copy and restore all go through them. Whether the cap can be
 * edited also depends on check boxes of the model-input form, which may be absent.
 */
#include "plotitems/sublattice/PlotItemsSbMicroCracksContour.h"

#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/attributes/FractureFilterRows.h"
#include "plotitems/sublattice/PlotItemSbStressContour.h"
#include "plotitems/sublattice/SbInputForm.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "model/UnitFactors.h"
#include "zones/IZoneData.h"
#include "zones/IZoneExport.h"

#include <QCheckBox>
#include <QDataStream>

#include <cmath>
#include <limits>

using namespace morvel3d;

namespace {
const QString blockName = QStringLiteral("PlotItemsSbMicroCracksContour");
constexpr double largest = std::numeric_limits<double>::max();
constexpr double millidarcyPerSquareMetre = 1.013249966e15;
// A NaN on either side counts as a change, so setting NaN over NaN still notifies and regenerates.
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }
} // namespace

PlotItemsSbMicroCracksContour::PlotItemsSbMicroCracksContour(QObject* parent) : PlotItemGridContour(parent) {}

PlotItemsSbMicroCracksContour::~PlotItemsSbMicroCracksContour() = default;

// The position of a name here is the number getGridValue switches on: 0 density, 1 porosity, 2
// permeability, 3 fluid. The list with units must keep the same order.
QString PlotItemsSbMicroCracksContour::getVariableNames() const {
    return QStringLiteral("density,fracture porosity,permeability tensor,fluid saturarion");
}

QString PlotItemsSbMicroCracksContour::getVariableNamesWithUnits(bool fieldUnits) const {
    return fieldUnits ? QStringLiteral("density (#of cracks),fracture porosity(Fraction),permeability tensor(mD),fluid "
                                       "saturarion(Fraction)")
                      : QStringLiteral("density (#of cracks),fracture porosity(Fraction),permeability tensor(m2),fluid "
                                       "saturarion(Fraction)");
}

// Same order as the codes of PlotItemSbStressContour::component, which picks the permeability
// value; a name moved here would label another component.
QString PlotItemsSbMicroCracksContour::getComponentNames() const {
    return QStringLiteral(
        "principal magnitude,principal maximun,principal intermediate,principal minimum,xx,xy,xz,yy,yz,zz");
}

double PlotItemsSbMicroCracksContour::getGridValue(const morvellattice::ILattice* lattice,
                                                   const morvellattice::IZone* zone) {
    auto* z = const_cast<morvellattice::IZoneExport*>(dynamic_cast<const morvellattice::IZoneExport*>(zone));
    if (!z) return 0.0;
    // The cap is handed to fractureData by address, so it has to be a named local that outlives
    // the call. With the cap switched off, -1 is passed instead of the stored value.
    const double cap = useThisCap_ ? apertureCap_ : -1.0;
    const DVect3 edges = zone->extent().size();
    const double volume = edges.x() * edges.y() * edges.z();
    // A flat zone has no volume to divide by. Leaving here also spares it the crack computation.
    if (volume == 0.0) return 0.0;
    const morvellattice::IZoneData* data =
        z->fractureData(lattice, getFieldUnits(), includeNaturalFractures_, &cap, includeOpenFractures_, false, false);
    // every counted crack carries a fluid element
    if (!data || connectivityThreshold_ >= double(data->crackNumber())) return 0.0;
    // Each quantity is a sum over the zone made into a value per volume: 12 cracks in a zone of 2
    // by 3 by 4 give 12 / 24 = 0.5. With the default threshold of 0.5, a zone needs a crack number
    // of at least 1 to get this far; at a threshold of 1 it needs 2.
    switch (getContourBy()) {
    case 0:
        return data->crackCount() / volume;
    case 1:
        return data->fractureVolume() / volume;
    case 2: {
        const double k = PlotItemSbStressContour::component(data->permeabilitySum(), getComponent());
        return (getFieldUnits() ? k * millidarcyPerSquareMetre : k) / volume;
    }
    case 3:
        return data->fluidVolume() / volume;
    default:
        return 0.0;
    }
}

void PlotItemsSbMicroCracksContour::setIncludeNaturalFractures(bool on) {
    if (on == includeNaturalFractures_) return;
    includeNaturalFractures_ = on;
    emit includeNaturalFracturesChanged(on);
    regenerateRequired(true);
}

void PlotItemsSbMicroCracksContour::setIncludeOpenFractures(bool on) {
    if (on == includeOpenFractures_) return;
    includeOpenFractures_ = on;
    emit includeOpenFracturesChanged(on);
    regenerateRequired(true);
}

void PlotItemsSbMicroCracksContour::setUseThisCap(bool on) {
    if (on == useThisCap_) return;
    useThisCap_ = on;
    regenerateRequired(true);
}

void PlotItemsSbMicroCracksContour::setApertureCap(const double& cap) {
    if (!differs(cap, apertureCap_)) return;
    apertureCap_ = cap;
    emit apertureCapChanged(cap);
    regenerateRequired(true);
}

void PlotItemsSbMicroCracksContour::setConnectivityThreshold(const double& threshold) {
    if (!differs(threshold, connectivityThreshold_)) return;
    // Any negative value is stored as -1 and anything above 1 as 1: -0.2 becomes -1, 5 becomes 1,
    // and 0.5 stays. The comparison above uses the value received, not the limited one.
    connectivityThreshold_ = threshold < 0.0 ? -1.0 : threshold > 1.0 ? 1.0 : threshold;
    emit connectivityThresholdChanged(threshold);
    regenerateRequired(true);
}

void PlotItemsSbMicroCracksContour::setUseThisCapEnabled(bool on) {
    emit useThisCapEnabled(on && SbInputForm::isChecked("allowApertureChangeCbx"));
}

void PlotItemsSbMicroCracksContour::copy(const Entity* other) {
    PlotItemGridContour::copy(other);
    const auto* o = qobject_cast<const PlotItemsSbMicroCracksContour*>(other);
    if (!o) return;
    // The setters are used instead of plain assignment so that this item's open controls follow
    // and the plot is regenerated for each setting that differs.
    setIncludeNaturalFractures(o->includeNaturalFractures_);
    setIncludeOpenFractures(o->includeOpenFractures_);
    setApertureCap(o->apertureCap_);
    setUseThisCap(o->useThisCap_);
    setConnectivityThreshold(o->connectivityThreshold_);
}

void PlotItemsSbMicroCracksContour::reset(RenderTarget* target) { PlotItemGridContour::reset(target); }

AWList PlotItemsSbMicroCracksContour::addControls(QWidget* parent) {
    AWList list;
    fracturefilter::appendRows(list, parent, this, includeNaturalFractures_, includeOpenFractures_);

    const QString capText = QStringLiteral("Use this aperture cap for conductivity calculation");
    AttributeWidget* useCap = AttributeWidget::addRow(capText, parent);
    useCap->setToolTip(capText);
    CheckButton* useCapBox = useCap->addBoolTool(useThisCap_);
    useCap->addStretchTool(1);
    useCap->boolConnect(this, SLOT(setUseThisCap(bool)), SIGNAL(useThisCapChanged(bool)));
    QWidget* form = SbInputForm::form();
    if (form) {
        // The form is known only as a QWidget, so its signals are named by string and matched at
        // run time. Renaming one in the form still compiles, but the connection then fails with no
        // more than a Qt warning.
        connect(form, SIGNAL(allowApertureChangeCbxToggled(bool)), this, SLOT(setUseThisCapEnabled(bool)));
        connect(form, SIGNAL(permFunctionStressChkToggled(bool)), this, SLOT(setUseThisCapEnabled(bool)));
    }
    connect(this, &PlotItemsSbMicroCracksContour::useThisCapEnabled, useCap, &QWidget::setEnabled);
    // Sets the starting state by hand, since the connections above act only on later toggles.
    // Without a form the box reads as unchecked and the row starts disabled.
    useCap->setEnabled(SbInputForm::isChecked("allowApertureChangeCbx"));
    list.append(useCap);

    // the cap's own row lies inside the use-cap row, not in the list
    AttributeWidget* cap =
        new AttributeWidget(SbInputForm::isChecked("useFieldUnitsChk") ? QStringLiteral("Aperture cap (in)")
                                                                       : QStringLiteral("Aperture cap (m)"),
                            useCap);
    // Being a child of the use-cap row, the cap row is disabled along with it, whatever its own
    // state.
    useCap->addContentWidget(cap);
    DoubleEdit* capEdit = cap->addDoubleTool(apertureCap_, -largest, largest);
    cap->doubleConnect(this, SLOT(setApertureCap(const double&)), SIGNAL(apertureCapChanged(const double&)));
    if (capEdit) {
        capEdit->setPrecision(6);
        // This range binds only the editor. setApertureCap does not limit what it gets, so a value
        // set from elsewhere can lie outside 0 to 99.99.
        capEdit->setRange(0.0, 99.99);
    }
    if (form) connect(form, SIGNAL(allowApertureChangeCbxToggled(bool)), cap, SLOT(setEnabled(bool)));
    if (useCapBox) connect(useCapBox, SIGNAL(toggled(bool)), cap, SLOT(setEnabled(bool)));
    cap->setEnabled(useCap->isEnabled() && useThisCap_);

    AttributeWidget* threshold = AttributeWidget::addRow(QStringLiteral("Connectivity Threshold"), parent);
    DoubleEdit* thresholdEdit = threshold->addDoubleTool(connectivityThreshold_, -largest, largest);
    if (thresholdEdit) {
        thresholdEdit->setPrecision(6);
        thresholdEdit->setRange(-1.0, 1.0);
    }
    threshold->addStretchTool(1);
    threshold->doubleConnect(this, SLOT(setConnectivityThreshold(const double&)),
                             SIGNAL(connectivityThresholdChanged(const double&)));
    list.append(threshold);
    list.append(PlotItemGridContour::addControls(parent));
    return list;
}

void PlotItemsSbMicroCracksContour::save(QDataStream& stream) const {
    PlotItemGridContour::save(stream);
    SaveBlock block(stream, 2, blockName);
    // restore reads the fields in this order. The threshold and the open-fracture flag stand last
    // because older blocks end before them; a new field belongs at the end, with a higher version.
    stream << includeNaturalFractures_ << useThisCap_ << apertureCap_ << connectivityThreshold_
           << includeOpenFractures_;
}

void PlotItemsSbMicroCracksContour::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItemGridContour::restore(stream);
        RestoreBlock block(stream, 2, blockName);
        // The locals start from the current settings, so a field that an older block lacks keeps
        // its value: a version 1 block sets the threshold but leaves the open-fracture flag alone.
        // The members change only once the whole block has been read and checked.
        bool natural = includeNaturalFractures_, useCap = useThisCap_, open = includeOpenFractures_;
        double cap = apertureCap_, threshold = connectivityThreshold_;
        stream >> natural >> useCap >> cap;
        if (block.version() >= 1) stream >> threshold;
        if (block.version() >= 2) stream >> open;
        blockrestore::checkStream(stream, blockName);
        block.end();
        setIncludeNaturalFractures(natural);
        setUseThisCap(useCap);
        setApertureCap(blockrestore::limitOrUnset(cap, apertureCap_));
        setConnectivityThreshold(blockrestore::limitOrUnset(threshold, connectivityThreshold_));
        setIncludeOpenFractures(open);
    });
}
