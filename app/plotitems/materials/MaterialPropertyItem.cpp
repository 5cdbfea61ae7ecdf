/*
 * Holds what the property contours have in common: generate empties the points and records, then
 * lets the subclass's fill add them again in step. Point n and record n describe the same object,
 * and the mouse-over and position lookups depend on that. Values are converted before they are
 * stored, so a change of property or contour range asks for a new generate. The caption uses the
 * unit flag that fill left behind.
 */
#include "MaterialPropertyItem.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"

#include "core/Kernel.h"
#include "model/UnitFactors.h"

using namespace morvel3d;
namespace units = morvellattice::units;

namespace {

// The three name tables are indexed by the Property values, so their order must follow the enum.
// An item that offers fewer properties uses the first ones.
const char* const names[] = {"Young's Modulus", "Fracture toughness", "Tensile strength", "UCS", "Density"};
const char* const fieldUnitNames[] = {"Young's Modulus (psi)", "Fracture toughness (psi*in^0.5)",
                                      "Tensile strength (psi)", "UCS (psi)", "Density (lb/ft^3)"};
const char* const siUnitNames[] = {"Young's Modulus (Pa)", "Fracture toughness (Pa*m^0.5)", "Tensile strength(Pa)",
                                   "UCS (Mpa)", " Density (kg/m^3)"};

} // namespace

MaterialPropertyItem::MaterialPropertyItem(QObject* parent, int properties, const QString& entityWord)
    : PlotItem(parent, 0), points_(1, nullptr, nullptr), properties_(properties), entityWord_(entityWord) {
    insertEntityPrivate(nullptr, &points_);
    // The handlers only request a generate. They are connected with this as context, so Qt drops
    // them when the item is destroyed.
    const auto regenerate = [this] { regenerateRequired(true); };
    connect(&points_, &Entity::renderRequired, this, regenerate);
    AttContour* contour = points_.getAttContour();
    connect(contour, &Entity::renderRequired, this, regenerate);
    connect(contour, &AttContour::maximumChanged, this, regenerate);
    connect(contour, &AttContour::minimumChanged, this, regenerate);
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
}

MaterialPropertyItem::~MaterialPropertyItem() = default;

// UCS has its own case because it is scaled in SI too: 5e7 Pa shows as 50, while a tensile
// strength of 5e7 Pa stays 5e7.
double MaterialPropertyItem::shown(int property, double v, bool fieldUnits) {
    switch (property) {
    case YoungsModulus:
    case TensileStrength:
        return fieldUnits ? v * units::psiPerPascal : v;
    case Toughness:
        return fieldUnits ? v * units::psiRootInchPerPascalRootMetre : v;
    case Ucs:
        return fieldUnits ? v * units::psiPerPascal : v * units::megapascalPerPascal;
    case Density:
        return fieldUnits ? v * units::poundPerCubicFootPerKgPerCubicMetre : v;
    default:
        return v;
    }
}

QString MaterialPropertyItem::propertyName(int choice) const {
    return choice >= 0 && choice < properties_ ? QLatin1String(names[choice]) : QString();
}

// The early return also ends the echo with the list control: the signal updates the list, and if
// the list calls back with the same choice nothing more happens. The field is set before the
// signal for that reason.
void MaterialPropertyItem::setContourBy(int choice) {
    if (choice == contourBy_) return;
    contourBy_ = choice;
    emit contourByChanged(choice);
    regenerateRequired(true);
}

void MaterialPropertyItem::reset(RenderTarget* target) {
    PlotItem::reset(target);
    contourBy_ = YoungsModulus;
}

void MaterialPropertyItem::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    // Stays empty for a choice outside the offered properties, which also keeps the index inside
    // the name tables.
    QString unit;
    if (contourBy_ >= 0 && contourBy_ < properties_)
        unit = QLatin1String(fieldUnits_ ? fieldUnitNames[contourBy_] : siUnitNames[contourBy_]);
    legend->add(painter, QStringLiteral("Contour of ") + unit, 4, true);
}

AWList MaterialPropertyItem::propertyControl(QWidget* parent) {
    // The list position is passed to setContourBy as the property number, so the entries must stay
    // in table order with none left out.
    QStringList choices;
    for (int i = 0; i < properties_; ++i)
        choices << QLatin1String(names[i]);
    AttributeWidget* w = AttributeWidget::addRow(QStringLiteral("Property Name"), parent);
    w->addListTool(choices, contourBy_);
    w->addStretchTool(1);
    w->listConnect(this, SLOT(setContourBy(int)), SIGNAL(contourByChanged(int)));
    return {w};
}

void MaterialPropertyItem::generate(RenderTarget* target) {
    // Points and records are emptied together, before fill, so that no record of the previous
    // generate can be paired with a new point.
    points_.clear();
    records_.clear();
    points_.getAttContour()->clear();
    PlotItem::generate(target);
    try {
        fill();
    } catch (...) {
        // A fill that throws may have added part of the records. Emptying them makes both lookups
        // below find nothing, and the exception still reaches the caller.
        records_.clear();
        throw;
    }
}

QStringList MaterialPropertyItem::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    // The object number counts from 0; a negative one or one past the records adds no line to the
    // base's.
    if (n < 0 || size_t(n) >= records_.size()) return lines;
    const MaterialPropertyRecord& r = records_[size_t(n)];
    lines << QStringLiteral("%1 = %2, %3 %4")
                 .arg(entityWord_)
                 .arg(r.entity)
                 .arg(propertyName(contourBy_))
                 .arg(double(r.value), 0, 'e', 3);
    return lines;
}

// out may be null when the caller only wants to know whether object n exists.
bool MaterialPropertyItem::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    if (out) *out = points_.getVertex(int(n));
    return true;
}
