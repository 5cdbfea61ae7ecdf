/*
 * Turns parts of the model description into polygons, primitives and labels for one generation of
 * the sketch. Each draw pass asks the context for its named element first and tests the switch
 * afterwards, so the name is in the element list even when nothing gets drawn. The two box
 * outlines share the corner and face helpers. Positions flagged as global go through the context's
 * frame before they reach a shape, while others are used as stored. The passes keep no state
 * between calls; everything they produce lands in the context's shapes, elements and labels.
 */
#include "plotitems/sketch/SketchBlockPasses.h"

#include "plotitems/sketch/SketchContext.h"

#include "cassel/AttList.h"
#include "cassel/DI2Labels.h"
#include "geometry/Util.h"
#include "model/ModelData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double degree = 0.017453292519943295;

// The six faces of an axis-aligned box, corners in the order drawn.
void addBoxFaces(SketchContext& c, int element, const DVect3 corner[8]) {
    // corner index: bit 0 upper x, bit 1 upper y, bit 2 upper z
    static const int faces[6][4] = {{0, 1, 3, 2}, {0, 4, 6, 2}, {0, 1, 5, 4}, {4, 5, 7, 6}, {6, 2, 3, 7}, {7, 3, 1, 5}};
    // Consecutive corners of a row differ in a single bit, so the outline follows box edges and
    // does not cross itself. Row {0, 1, 3, 2} goes round the lower z face: lower x, upper x, then
    // the same two at upper y in reverse. Swapping two entries would give a bow-tie.
    for (const auto& f : faces)
        c.shapes.addPolygon(element, {corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]]});
}

// Fills out in the bit order addBoxFaces indexes by, so the two must change together. Index 5 is
// binary 101 and gives upper x, lower y, upper z.
void cornersOf(const DVect3& lo, const DVect3& hi, DVect3 out[8]) {
    for (int i = 0; i < 8; ++i)
        out[i] = DVect3(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
}

} // namespace

// The element is created before the model type is looked at, so a model of another type still
// lists "Rock" and drawOrigin can find that name for its label.
void SketchBlockPasses::drawRock(SketchContext& c) {
    const int e = c.element(QStringLiteral("Rock"));
    if (!c.isOn(e) || c.model.modelType != 1) return;
    c.shapes.addBox(e, DVect3(0, 0, 0), DVect3(c.model.length, c.model.width, c.model.height));
}

// The marker scales with the block length, and its text moves further out once the marker is
// larger than 2. A length of 100 gives s = 2 and an offset of 0.5; a length of 150 gives s = 3 and
// an offset of 2. A reference point with positive x puts the text on the negative x side.
void SketchBlockPasses::drawOrigin(SketchContext& c) {
    const int e = c.element(QStringLiteral("Origin"));
    if (!c.isOn(e)) return;
    const double s = std::abs(c.model.length) / 50;
    c.shapes.addBox(e, DVect3(0, 0, 0), DVect3(s, s, s));
    const double v = s <= 2 ? 0.5 : 2.0;
    const double x = c.model.referencePoint.x() > 0 ? -v : v;
    const DVect3 at(x, 0, v);
    // The label carries the index of "Rock", not of "Origin". findLabel is a lookup by name, so
    // this string has to match the one drawRock registers.
    c.labels.addLabel(at, at, QStringLiteral("0,0,0"), c.elements.findLabel(QStringLiteral("Rock")));
}

// The extent is taken as already being in the model frame, so its corners are drawn without
// conversion.
void SketchBlockPasses::drawSubLatticeGrid(SketchContext& c) {
    const int e = c.element(QStringLiteral("Sub-lattice grid"));
    if (!c.model.subgridActive || !c.isOn(e) || c.model.subgridExtent.isEmpty()) return;
    DVect3 corner[8];
    cornersOf(c.model.subgridExtent.lower(), c.model.subgridExtent.upper(), corner);
    addBoxFaces(c, e, corner);
}

// Needs both a non-empty extent and at least one zone, so an extent without zones draws nothing.
void SketchBlockPasses::drawBlockModel(SketchContext& c) {
    const int e = c.element(QStringLiteral("Tarqa3D Block Model"));
    const DCube& box = c.model.blockModelExtent;
    if (box.isEmpty() || c.model.blockModelZones.empty() || !c.isOn(e)) return;
    DVect3 corner[8];
    cornersOf(box.lower(), box.upper(), corner);
    // The eight corners are converted one by one, after the box has been expanded. Converting just
    // lower and upper and expanding then would give an axis-aligned box again and lose the turn.
    // With an azimuth of 90 degrees and a zero reference, corner (1, 0, 0) lands on (0, 1, 0).
    if (c.model.blockModelUsesGlobalCoordinates)
        for (DVect3& p : corner)
            p = c.frame.point(p);
    addBoxFaces(c, e, corner);
}

// The text is also the key under which the element is found, so changing a string creates a
// separate entry that does not share the colour and switch held under the former text. Codes
// without a case, such as 14 or 18, give an empty string.
QString SketchBlockPasses::historyTypeLabel(int type) {
    switch (type) {
    case 1:
        return QStringLiteral("X-vel. history");
    case 2:
        return QStringLiteral("Y-vel. history");
    case 3:
        return QStringLiteral("Z-vel. history");
    case 4:
        return QStringLiteral("X-disp. history");
    case 5:
        return QStringLiteral("Y-disp. history");
    case 6:
        return QStringLiteral("Z-disp. history");
    case 7:
        return QStringLiteral("Fluid pressure history");
    case 8:
        return QStringLiteral("Fluid flow rate history");
    case 9:
        return QStringLiteral("Outflow fracture history");
    case 10:
        return QStringLiteral("Inflow fracture history");
    case 11:
        return QStringLiteral("Calibration force history");
    case 12:
        return QStringLiteral("Cracks history");
    case 13:
        return QStringLiteral("Cluster pressure history");
    case 16:
        return QStringLiteral("Matrix pore pressure history");
    case 17:
        return QStringLiteral("Temperature history");
    case 19:
        return QStringLiteral("Sheared volume history");
    case 20:
        return QStringLiteral("Stimulated Area Tension history");
    case 21:
        return QStringLiteral("Stimulated Area Shear history");
    case 22:
        return QStringLiteral("Stimulated Area Total history");
    case 23:
        return QStringLiteral("Fracture area history");
    case 25:
        return QStringLiteral("Fluid time step history");
    case 26:
        return QStringLiteral("Cluster flow rate history");
    case 27:
        return QStringLiteral("Total X-disp. hist.");
    case 28:
        return QStringLiteral("Total Y-disp. hist.");
    case 29:
        return QStringLiteral("Total Z-disp. hist.");
    case 30:
        return QStringLiteral("Total volume history");
    case 31:
        return QStringLiteral("Cluster volume history");
    case 32:
        return QStringLiteral("Stage unbalanced volume history");
    case 33:
        return QStringLiteral("Stage relative unbalanced volume history");
    case 34:
        return QStringLiteral("Cluster average velocity history");
    case 35:
        return QStringLiteral("Cluster total Carter leak-off");
    case 36:
        return QStringLiteral("Stage total Carter leak-off");
    case 37:
        return QStringLiteral("Fluid sub-step count history");
    case 38:
        return QStringLiteral("Fluid cycle time history");
    case 39:
        return QStringLiteral("Mechanical cycle time history");
    case 40:
        return QStringLiteral("Average fluid viscosity history");
    case 41:
        return QStringLiteral("Cluster pressure drop history");
    case 42:
        return QStringLiteral("Aperture history");
    case 43:
        return QStringLiteral("Cluster volume change history");
    case 44:
        return QStringLiteral("Stage volume change history");
    case 47:
        return QStringLiteral("Cluster placed proppant");
    case 48:
        return QStringLiteral("Stage injected volume");
    case 49:
        return QStringLiteral("Stage injected proppant");
    case 50:
        return QStringLiteral("Stage placed proppant");
    case 51:
        return QStringLiteral("Stage volume");
    case 52:
        return QStringLiteral("Fluid temperarure history");
    case 53:
        return QStringLiteral("Thermal conduction time step history");
    case 54:
        return QStringLiteral("Thermal advection time step history");
    case 55:
        return QStringLiteral("Thermal time history");
    case 56:
        return QStringLiteral("Mag-vel. hist.");
    case 57:
        return QStringLiteral("Mag-disp. hist.");
    case 58:
        return QStringLiteral("Sink Flow Rate history");
    case 59:
        return QStringLiteral("Sink Total Energy histoty");
    case 60:
        return QStringLiteral("Sink Produced Power history");
    case 61:
        return QStringLiteral("Cluster temperature history");
    case 62:
        return QStringLiteral("Sink Temperature history");
    case 63:
        return QStringLiteral("Number of Iterations(implicit solver)");
    case 64:
        return QStringLiteral("Outflow matrix history");
    case 65:
        return QStringLiteral("Inflow matrix history");
    case 66:
        return QStringLiteral("Outflow fracture and matrix history");
    case 67:
        return QStringLiteral("Inflow fracture and matrix history");
    case 68:
        return QStringLiteral("Principal magnitude stress hist.");
    case 69:
        return QStringLiteral("Principal maximum stress hist.");
    case 70:
        return QStringLiteral("Principal intermediate stress hist.");
    case 71:
        return QStringLiteral("Principal minimum stress hist.");
    case 72:
        return QStringLiteral("XX-Stress hist.");
    case 73:
        return QStringLiteral("XY-Stress hist.");
    case 74:
        return QStringLiteral("XZ-Stress hist.");
    case 75:
        return QStringLiteral("YY-Stress hist.");
    case 76:
        return QStringLiteral("YZ-Stress hist.");
    case 77:
        return QStringLiteral("ZZ-Stress hist.");
    default:
        return QString();
    }
}

// Has to be kept in step with historyTypeLabel: a code added there but not here is drawn as a box.
// Type 7 is a sphere, type 9 a box.
bool SketchBlockPasses::historyIsSphere(int type) {
    return (type >= 1 && type <= 8) || type == 13 || type == 16 || type == 17 || (type >= 26 && type <= 29) ||
           type == 31 || type == 34 || (type >= 41 && type <= 43) || type == 47 || type == 52 || type == 56 ||
           type == 57 || type == 61 || (type >= 68 && type <= 77);
}

// Marker sizes are worked out once for the whole model, then every history gets a marker, if its
// element is on, and a name. In a 100 x 50 x 40 model without clusters the spheres have radius 40
// / 75 = 0.53, the boxes have edge 40 / 20 = 2, and the names sit 2.2 up in y and z.
void SketchBlockPasses::drawHistoryLocations(SketchContext& c) {
    const morvellattice::ModelData& m = c.model;
    double radius = std::numeric_limits<double>::max();
    bool anyCluster = false;
    for (const auto& b : m.boreholes)
        for (const auto& s : b.segments)
            for (const auto& k : s.clusters) {
                // The smallest cluster of all boreholes sets the sphere size, so a marker stays
                // well inside the thinnest one: radii 0.5 and 0.3 give spheres of 0.06.
                radius = std::min(radius, k.radius);
                anyCluster = true;
            }
    const double smallest = std::min({m.length, m.height, m.width});
    // Without the flag, a model that has no clusters would carry the huge starting value into the
    // sphere radius.
    radius = anyCluster ? radius * 0.2 : smallest / 75;
    // A zero length makes the smallest dimension zero, so the size then falls back to the smaller
    // of height and width.
    const double size = std::abs((smallest != 0 ? smallest : std::min(m.height, m.width)) / 20);
    for (const auto& h : m.histories) {
        const DVect3 at = h.usesGlobalCoordinate ? c.frame.point(h.location) : h.location;
        const int e = c.element(historyTypeLabel(h.type));
        if (c.isOn(e)) {
            if (historyIsSphere(h.type)) {
                // Reached when a cluster has radius 0 or the smallest dimension is 0. The
                // replacement is stored in the shared variable, so the remaining spheres use it
                // too; a size of 2 gives 0.2.
                if (radius == 0) radius = 0.1 * size;
                c.shapes.addSphere(at, radius, e);
            } else {
                c.shapes.addBox(e, at, DVect3(size, size, size));
            }
        }
        // the name stays while the marker is switched off
        const DVect3 text = at + DVect3(0, 1.1 * size, 1.1 * size);
        c.labels.addLabel(text, text, h.name, -1);
    }
}

// The sink needs its flag, a positive radius and its element on; the comparison is written so that
// a NaN radius is refused as well.
void SketchBlockPasses::drawSink(SketchContext& c) {
    const auto& f = c.model.fluid;
    const int e = c.element(QStringLiteral("Sink"));
    if (!f.sinkActive || !(f.sinkRadius > 0) || !c.isOn(e)) return;
    DVect3 centre = f.sinkCoordinate;
    const double dip = f.sinkDip * degree;
    double dd = f.sinkDipDirection * degree;
    // Centre and dip direction must be converted together and before the axis is computed, because
    // the end point is derived from both. The dip itself is unaffected by a turn about z. With an
    // azimuth of 30 degrees, a dip direction of 90 becomes 60.
    if (f.sinkUsesGlobalCoordinates) {
        centre = c.frame.origin(centre);
        dd = c.frame.dipDirection(dd);
    }
    DVect3 start, end;
    morvellattice::Util::getDipDDVect(f.sinkLength, dip, dd, centre, 0.0, start, end);
    c.shapes.addCylinderSide(e, end, centre, 2 * f.sinkRadius, 24, dip, dd, 360);
    // The caps take their direction from the computed end point, so they follow the same converted
    // angles as the side.
    const DVect3 axis = SketchShapes::unitOrSame(end - centre);
    c.shapes.addCap(e, centre, -axis, f.sinkRadius, 24, dip, dd, 360);
    c.shapes.addCap(e, centre + axis * f.sinkLength, -axis, f.sinkRadius, 24, dip, dd, 360);
}
