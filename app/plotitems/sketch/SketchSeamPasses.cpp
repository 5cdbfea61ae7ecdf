/*
 * Turns the model's seams, resolution records and depletion records into polygons of the sketch.
 * The passes look up a list element by name, go on when it is switched off, and otherwise hand a
 * seam to the function for its shape. The two domain passes first fill a temporary seam from their
 * record, so seams and domains share the same geometry code. Angles are stored in degrees and
 * turned into radians here, and positions flagged as global are moved into the sketch's frame
 * before corners are calculated.
 */
#include "plotitems/sketch/SketchSeamPasses.h"

#include "plotitems/sketch/SketchContext.h"

#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/SeamDXF.h"

#include "gorsk/Orientation3.h"

#include <vector>

namespace {

using morvellattice::Seam;

// Pi / 180, so a dip of 90 becomes about 1.5708.
constexpr double degree = 0.017453292519943295;

// Origin and dip direction (radians) of a seam in the sketch's frame.
void orientation(const SketchContext& c, const Seam& seam, DVect3& origin, double& dip, double& dd) {
    // The frame changes the origin and the dip direction but not the dip, which is passed on as
    // stored for global and local seams alike.
    origin = seam.origin();
    dip = seam.dip() * degree;
    dd = seam.dipDirection() * degree;
    if (seam.usesGlobalCoordinate()) {
        origin = c.frame.origin(origin);
        dd = c.frame.dipDirection(dd);
    }
}

// A DXF seam has its corners mapped one by one, since its triangles are drawn directly and no dip
// or dip direction takes part.
void drawDxfSeam(SketchContext& c, const morvellattice::SeamDXF& seam, int element) {
    const bool global = seam.usesGlobalCoordinate();
    for (const auto& f : seam.surface.faces) {
        const auto at = [&](const DVect3& p) { return global ? c.frame.point(p) : p; };
        c.shapes.addPolygon(element, {at(f.t1), at(f.t2), at(f.t3)});
    }
}

// The k-th seam (from 1) a depletion layer name starts with; 0 when the name
// starts with no number.
int layerNumber(const QString& layer) {
    // Counts the leading digits and converts just those: "12 Shale" gives 12. With no digit in
    // front the converted text is empty, the conversion fails and the result is 0; a number too
    // large for an int ends the same way.
    int digits = 0;
    while (digits < layer.size() && layer[digits].isDigit())
        ++digits;
    bool ok = false;
    const int k = layer.left(digits).toInt(&ok);
    return ok ? k : 0;
}

} // namespace

// The name is also the key of the list element, so unlabelled seams of one type share one element
// and its switch. An unknown type gives an empty name.
QString SketchSeamPasses::seamTypeName(int type) {
    switch (type) {
    case Seam::InfinitePlane:
        return QStringLiteral("Seams");
    case Seam::ClosedVolume:
        return QStringLiteral("Closed Volume seams");
    case Seam::Excavation:
        return QStringLiteral("Excavation");
    case Seam::DxfSeam:
        return QStringLiteral("DXF seams");
    default:
        return QString();
    }
}

void SketchSeamPasses::drawSeamBox(SketchContext& c, const Seam& seam, int element) {
    // A length of 0 stands for half the model's length, unlike in the prism, where it means that
    // nothing is drawn.
    const double l = seam.length() != 0 ? seam.length() : c.model.length / 2;
    DVect3 origin;
    double dip = 0, dd = 0;
    orientation(c, seam, origin, dip, dd);
    std::vector<DVect3> k;
    morvellattice::Util::calculateCubeVertices(l, seam.width(), seam.thickness(), origin, dip, dd, k);
    // The faces below index up to k[7], so a shorter result has to stop here.
    if (k.size() < 8) return;
    // Corners 0 to 3 form one face and 4 to 7 the opposite one, with corner i joined to i + 4. The
    // other four quads each take two neighbouring corners from both faces.
    c.shapes.addPolygon(element, {k[0], k[1], k[2], k[3]});
    c.shapes.addPolygon(element, {k[0], k[4], k[7], k[3]});
    c.shapes.addPolygon(element, {k[0], k[1], k[5], k[4]});
    c.shapes.addPolygon(element, {k[4], k[5], k[6], k[7]});
    c.shapes.addPolygon(element, {k[7], k[3], k[2], k[6]});
    c.shapes.addPolygon(element, {k[6], k[2], k[1], k[5]});
}

void SketchSeamPasses::drawSeamCylinder(SketchContext& c, const Seam& seam, int element) {
    // The seam's fields change meaning for a cylinder: thickness is the diameter and width is the
    // sweep in degrees, 360 being a full turn.
    const double diameter = seam.thickness(), length = seam.length(), sweep = seam.width();
    DVect3 origin;
    double dip = 0, dd = 0;
    orientation(c, seam, origin, dip, dd);
    DVect3 s, e;
    morvellattice::Util::getDipDDVect(length, dip, dd, origin, 0.0, s, e);
    const DVect3 f = SketchShapes::unitOrSame(e - s);
    // The mantle runs from e to s, so of the two points returned gs lies at the s end and ge at
    // the e end.
    const auto [gs, ge] = c.shapes.addCylinderSide(element, e, s, diameter, 24, dip, dd, sweep);
    const DVect3 far = s + f * length;
    // A partial sweep leaves the wedge open along the axis. Two flat walls close it: one at the
    // horizontal offset a, the other along the last edge of the mantle, through gs and ge.
    if (sweep != 360.0) {
        const DVect3 a = s + DVect3(std::cos(dd), -std::sin(dd), 0) * (diameter / 2);
        c.shapes.addPolygon(element, {s, far, a + f * length, a});
        c.shapes.addPolygon(element, {s, gs, ge, far});
    }
    // Both caps take -f, the direction in which the mantle was built. With +f the cross product
    // that starts the ring would change sign, and a partial cap would no longer line up with the
    // mantle.
    c.shapes.addCap(element, s, -f, diameter / 2, 24, dip, dd, sweep);
    c.shapes.addCap(element, far, -f, diameter / 2, 24, dip, dd, sweep);
}

void SketchSeamPasses::drawSeamPrism(SketchContext& c, const Seam& seam, int element) {
    if (seam.length() == 0) return;
    DVect3 origin = seam.origin(), p1 = seam.point1(), p2 = seam.point2();
    const double dip = seam.dip() * degree;
    double dd = seam.dipDirection() * degree;
    if (seam.usesGlobalCoordinate()) {
        // The two extra corner points go through the same mapping as the origin, which keeps the
        // triangle's shape consistent with its position.
        origin = c.frame.origin(origin);
        p1 = c.frame.origin(p1);
        p2 = c.frame.origin(p2);
        dd = c.frame.dipDirection(dd);
    }
    std::vector<DVect3> k;
    morvellattice::Util::calculateTriangulePrismVertices(seam.length(), origin, p1, p2, dip, dd, k);
    if (k.size() < 6) return;
    // Corners 0 to 2 are one triangular end and 3 to 5 the other, with corner i joined to i + 3 by
    // the three quads.
    c.shapes.addPolygon(element, {k[0], k[1], k[2]});
    c.shapes.addPolygon(element, {k[0], k[2], k[5], k[3]});
    c.shapes.addPolygon(element, {k[1], k[2], k[5], k[4]});
    c.shapes.addPolygon(element, {k[0], k[1], k[4], k[3]});
    c.shapes.addPolygon(element, {k[3], k[4], k[5]});
}

void SketchSeamPasses::drawSeamPlane(SketchContext& c, const Seam& seam, int element) {
    DVect3 origin;
    double dip = 0, dd = 0;
    orientation(c, seam, origin, dip, dd);
    const DVect3 n = Orientation3::getNormFromDipDD(dip, dd);
    // The two faces lie half the thickness to either side of the origin along the normal: a
    // thickness of 4 puts them at +2 and -2.
    const double h = seam.thickness() / 2;
    const auto& m = c.model;
    // The rock block reaches from -length to 0 in x and from -height to 0 in z, and is centred on
    // 0 in y.
    const DCube block(DVect3(-m.length, -m.width / 2, -m.height), DVect3(0, m.width / 2, 0));
    for (const DVect3& through : {origin + n * h, origin - n * h}) {
        QVector<DVect3> polygon;
        morvellattice::Util::findIntersectCubePoints(through, n, block, polygon);
        // A face that misses the block yields no corners, and then no polygon is added for it.
        if (!polygon.isEmpty()) c.shapes.addPolygon(element, polygon);
    }
}

void SketchSeamPasses::drawSeams(SketchContext& c) {
    for (const Seam* seam : c.model.seams) {
        if (!seam) continue;
        QString name = seamTypeName(seam->seamType());
        if (!seam->label().isEmpty()) name += QStringLiteral(" - ") + seam->label();
        // The element is requested before the type is examined, so kinds without a drawing still
        // get their entry.
        const int e = c.element(name);
        if (!c.isOn(e)) continue;
        switch (seam->seamType()) {
        case Seam::DxfSeam:
            if (const auto* dxf = dynamic_cast<const morvellattice::SeamDXF*>(seam)) drawDxfSeam(c, *dxf, e);
            break;
        case Seam::ClosedVolume:
            if (seam->shape() == Seam::Rectangular)
                drawSeamBox(c, *seam, e);
            else if (seam->shape() == Seam::Cylinder)
                drawSeamCylinder(c, *seam, e);
            else
                drawSeamPrism(c, *seam, e);
            break;
        case Seam::InfinitePlane:
            drawSeamPlane(c, *seam, e);
            break;
        default:
            break; // excavations and unknown kinds are listed only
        }
    }
}

QString SketchSeamPasses::resolutionDomainLabel(const morvellattice::ResolutionSpecification& r) {
    if (!r.resolutionName.isEmpty()) return QStringLiteral("Resolution - ") + r.resolutionName;
    return r.seamType != 0 ? QStringLiteral("Closed Vol. Resolution Domain")
                           : QStringLiteral("Infinite Resolution Domain");
}

void SketchSeamPasses::drawResolutionDomains(SketchContext& c) {
    for (const auto& r : c.model.resolutionSpecifications) {
        const int e = c.element(resolutionDomainLabel(r));
        if (!c.isOn(e)) continue;
        // A fresh seam for each record, so no value carries over from the record before.
        Seam seam;
        seam.setOrigin(r.origin);
        seam.setDip(r.dip);
        seam.setDipDirection(r.dipDirection);
        seam.setThickness(r.thickness);
        seam.setLength(r.length);
        seam.setWidth(r.width);
        seam.setPoint1(r.point1);
        seam.setPoint2(r.point2);
        seam.setUsesGlobalCoordinate(r.usesGlobalCoordinate);
        // Seam type 0 is a slab whatever its shape says; the shape is consulted for the other
        // types, where a value besides 0 and 1 falls to the prism.
        if (r.seamType == 0)
            drawSeamPlane(c, seam, e);
        else if (r.shape == 1)
            drawSeamCylinder(c, seam, e);
        else if (r.shape == 0)
            drawSeamBox(c, seam, e);
        else
            drawSeamPrism(c, seam, e);
    }
}

void SketchSeamPasses::drawDepletionDomains(SketchContext& c) {
    const auto& records = c.model.depletionSpecifications;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& d = records[i];
        const bool none = d.layerName == QLatin1String("None");
        const int e =
            c.element(none ? QStringLiteral("Depletion Domain") : QStringLiteral("Depletion Domain-") + d.layerName);
        if (!c.isOn(e)) continue;
        Seam seam;
        if (none) {
            // Without a layer the cylinder stands upright, with the record's height as its length.
            // Its origin is raised by half the height: z = -100 with height 20 gives -90.
            seam.setDip(90);
            seam.setDipDirection(0);
            seam.setLength(d.height);
            seam.setOrigin(DVect3(d.origin.x(), d.origin.y(), d.origin.z() + d.height / 2));
        } else {
            const int k = layerNumber(d.layerName);
            // The number counts seams from 1, so "3 Sand" means seams[2]. Testing k < 1 first
            // keeps k - 1 from wrapping round when it is converted to an unsigned index.
            if (k < 1 || size_t(k) > c.model.seams.size() || !c.model.seams[size_t(k - 1)]) {
                if (c.warn)
                    c.warn(QStringLiteral("Depletion"),
                           QStringLiteral("Invalid layer specification '%1' for depletion index '%2'")
                               .arg(d.layerName)
                               .arg(i + 1));
                continue;
            }
            const Seam& layer = *c.model.seams[size_t(k - 1)];
            seam.assignFrom(layer);
            // The layer's thickness becomes the cylinder's length, and adding 90 to the dip sets
            // the axis across the layer: a flat layer gives an upright cylinder. With thickness 6
            // and the layer's origin at z = -50, the cylinder's origin is at -47.
            seam.setLength(layer.thickness());
            seam.setDip(layer.dip() + 90);
            seam.setOrigin(DVect3(d.origin.x(), d.origin.y(), layer.origin().z() + layer.thickness() / 2));
        }
        // Set after the layer's values were taken over, so the record's own flag decides about the
        // mapping.
        seam.setUsesGlobalCoordinate(d.usesGlobalCoordinate);
        seam.setWidth(360);
        // Thickness holds a diameter for cylinders, hence the factor 2: a radius of 5 is stored as
        // 10.
        for (double r : {d.radius1, d.radius2}) {
            seam.setThickness(2 * r);
            drawSeamCylinder(c, seam, e);
        }
    }
}
