/*
 * Routes the keywords, command text, saved blocks and change signals of a cut with several planes
 * to the single planes. New values pass through the three setters to CutPlaneObject; planeChanged
 * then turns the kind of change into flags for the derived class's emitPlane. The common part goes
 * first in modify, save and restore, and the two stream methods must keep the same order.
 */
#include "CutPlaneObjectPlanes.h"

#include "CutPlaneSupport.h"

#include "cassel/SaveBlock.h"
#include "cassel/VectorWords.h"
#include "morvel/IParse.h"

#include <QDataStream>

#include <limits>
#include <vector>

namespace morvel3d {

namespace {
constexpr double big = std::numeric_limits<double>::max();
} // namespace

// The normal is reported for every kind of change, since it follows from both angles:
// PlaneChange::dip gives the flags true, true, false, and PlaneChange::dipDirection gives true,
// false, true.
void CutPlaneObjectPlanes::planeChanged(int plane, PlaneChange what) {
    emitPlane(plane, true, what != PlaneChange::dipDirection, what != PlaneChange::dip);
}

void CutPlaneObjectPlanes::setNormalOf(int plane, const DVect3& n) { CutPlaneObject::setNormal(plane, n); }

// An unchanged dip stops here, so a control handing back the value it was just given starts no
// further change.
void CutPlaneObjectPlanes::setDipOf(int plane, double d) {
    if (d != getDip(plane)) CutPlaneObject::setDip(plane, d);
}

void CutPlaneObjectPlanes::setDipDirectionOf(int plane, double d) {
    if (d != getDipDirection(plane)) CutPlaneObject::setDipDirection(plane, d);
}

bool CutPlaneObjectPlanes::modify(morvel::IParse& parse) {
    if (CutPlaneObject::modify(parse)) return true;
    QStringList keywords;
    for (int i = 1; i <= planeCount(); ++i)
        keywords << QStringLiteral("normal%1").arg(i) << QStringLiteral("dip%1").arg(i)
                 << QStringLiteral("dd%1").arg(i);
    const int k = parse.matchKeyword(keywords.join(QLatin1Char(',')));
    if (k == 0) return false;
    // Matches count from 1 and each plane owns three words in a row: with two planes "dip2" is
    // match 5, so (5 - 1) / 3 gives plane index 1 and (5 - 1) % 3 gives case 1.
    const int plane = (k - 1) / 3;
    switch ((k - 1) % 3) {
    case 0:
        setNormalOf(plane, vectorwords::require(parse));
        break;
    case 1:
        setDipOf(plane, parse.requireDouble(-big, big));
        break;
    default:
        setDipDirectionOf(plane, parse.requireDouble(-big, big));
        break;
    }
    return true;
}

QStringList CutPlaneObjectPlanes::getCommandSwitches() const {
    QStringList words{getKeyword()};
    words << CutPlaneObject::getCommandSwitches();
    for (int i = 0; i < planeCount(); ++i)
        words << QStringLiteral("normal%1 %2").arg(i + 1).arg(vectorwords::text(getNormal(i)));
    return words;
}

void CutPlaneObjectPlanes::save(QDataStream& stream) const {
    CutPlaneObject::save(stream);
    SaveBlock block(stream, 0, QStringLiteral("CutPlaneObject") + getTypeName());
    for (int i = 0; i < planeCount(); ++i) {
        const DVect3 n = getNormalUser(i);
        stream << n.x() << n.y() << n.z();
    }
}

void CutPlaneObjectPlanes::restore(QDataStream& stream) {
    CutPlaneObject::restore(stream);
    const int planes = planeCount();
    RestoreBlock block(stream, 0, QStringLiteral("CutPlaneObject") + getTypeName());
    std::vector<double> c(3 * planes);
    for (double& v : c)
        stream >> v;
    if (stream.status() != QDataStream::Ok) throw Exception("The %1's block is damaged.", getKeyword());
    // Planes are set only after the whole block has been read and checked, so a short block leaves
    // no plane half way between old and new normals.
    for (int i = 0; i < planes; ++i)
        setNormalOf(i, DVect3(c[3 * i], c[3 * i + 1], c[3 * i + 2]));
}

} // namespace morvel3d
