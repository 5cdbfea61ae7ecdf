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

void CutPlaneObjectPlanes::setNormalOf(int plane, const DVect3& n) {
    if (n == getNormalUser(plane)) return;
    CutPlaneObject::setNormal(plane, n);
    if (getNormalUser(plane) != n) return; // refused (zero or not finite)
    emitPlane(plane, true, true, true);
}

void CutPlaneObjectPlanes::setDipOf(int plane, double d) {
    if (d == getDip(plane)) return;
    const DVect3 before = getNormalUser(plane);
    CutPlaneObject::setDip(plane, d);
    if (getNormalUser(plane) != before) emitPlane(plane, true, true, false);
}

void CutPlaneObjectPlanes::setDipDirectionOf(int plane, double d) {
    if (d == getDipDirection(plane)) return;
    const DVect3 before = getNormalUser(plane);
    CutPlaneObject::setDipDirection(plane, d);
    if (getNormalUser(plane) != before) emitPlane(plane, true, false, true);
}

bool CutPlaneObjectPlanes::modify(morvel::IParse& parse) {
    if (CutPlaneObject::modify(parse)) return true;
    QStringList keywords;
    for (int i = 1; i <= planeCount(); ++i)
        keywords << QStringLiteral("normal%1").arg(i) << QStringLiteral("dip%1").arg(i)
                 << QStringLiteral("dd%1").arg(i);
    const int k = parse.matchKeyword(keywords.join(QLatin1Char(',')));
    if (k == 0) return false;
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
    const int planes = planeCount();
    std::vector<DVect3> before;
    for (int i = 0; i < planes; ++i)
        before.push_back(getNormalUser(i));
    CutPlaneObject::restore(stream);
    // the base's block already brought the normals: announce the planes it changed
    for (int i = 0; i < planes; ++i)
        if (getNormalUser(i) != before[i]) emitPlane(i, true, true, true);
    RestoreBlock block(stream, 0, QStringLiteral("CutPlaneObject") + getTypeName());
    std::vector<double> c(3 * planes);
    for (double& v : c)
        stream >> v;
    if (stream.status() != QDataStream::Ok) throw Exception("The %1's block is damaged.", getKeyword());
    for (int i = 0; i < planes; ++i)
        setNormalOf(i, DVect3(c[3 * i], c[3 * i + 1], c[3 * i + 2]));
}

} // namespace morvel3d
