#include "CutPlaneSupport.h"

#include "brandol/IView.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/RenderTarget.h"

#include "cassel/AttributeTools.h"
#include "morvel/IParse.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace morvel3d::cutsupport {

QString vectorText(const DVect3& v) {
    const auto n = [](double x) { return QString::number(x, 'g', QLocale::FloatingPointShortest); };
    return QStringLiteral("(%1,%2,%3)").arg(n(v.x()), n(v.y()), n(v.z()));
}

DVect3 requireVector(morvel::IParse& parse) {
    if (parse.atEnd()) parse.next(); // raises the missing-word error
    DVect3 v;
    if (parse.peek().startsWith(QLatin1Char('('))) {
        if (!DVectEdit::read(parse.next(), &v)) parse.error(3);
        return v;
    }
    const double big = std::numeric_limits<double>::max();
    const double x = parse.requireDouble(-big, big);
    const double y = parse.requireDouble(-big, big);
    const double z = parse.requireDouble(-big, big);
    return {x, y, z};
}

double viewRadius(RenderTarget* target) {
    if (!target) return 1.0;
    if (IView* view = target->getIView()) return view->getRadius();
    const DCube extent = target->getModelExtent();
    if (extent.isEmpty()) return 1.0;
    const double d = (extent.upper() - extent.lower()).mag() * 0.5;
    return d > 0.0 && std::isfinite(d) ? d : 1.0;
}

DVect3 viewNormal(RenderTarget* target) {
    if (!target) return {0, 0, 1};
    if (IView* view = target->getIView()) return view->getNormal();
    return CutPlaneObject::screenFrame(target, DVect3(0, 0, 0)).toward;
}

DVect3 unit(const DVect3& a) {
    const double m = a.mag();
    return m > 0.0 ? a / m : a;
}

} // namespace morvel3d::cutsupport
