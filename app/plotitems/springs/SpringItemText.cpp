/*
 * Builds the short texts that spring items show under the mouse and in the legend.
 */
#include "plotitems/springs/SpringItemText.h"

#include "cassel/LegendBase.h"

#include "gorsk/Format.h"

QString SpringItemText::ends(const float (&e)[6]) {
    return qformatPercent("End1 (%1,%2,%3) End2 (%4,%5,%6)", e[0], e[1], e[2], e[3], e[4], e[5]);
}

QString SpringItemText::idAndPosition(qint64 id, const float (&p)[3]) {
    // Each arg() fills the lowest marker left, so the order of calls matters; 1250 is written as
    // 1.250e+03.
    return QStringLiteral("ID = %1 Pos=%2,%3,%4")
        .arg(id)
        .arg(exp3(double(p[0])))
        .arg(exp3(double(p[1])))
        .arg(exp3(double(p[2])));
}

void SpringItemText::addLine(QPainter& painter, morvel3d::LegendBase* legend, const QString& text) {
    if (legend) legend->add(painter, text, 2, true);
}
