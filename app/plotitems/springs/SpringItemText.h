#pragma once
// Texts the spring items share: the end-point line of a spring record
// (each single-precision coordinate in its shortest form that reads back to
// the same value), numbers in exponent form with three decimals, a legend
// line at the items' level, and the line an item with nothing to draw
// shows.

#include <QString>

class QPainter;

namespace morvel3d {
class LegendBase;
}

class SpringItemText {
public:
    // "End1 (x,y,z) End2 (x,y,z)".
    static QString ends(const float (&ends)[6]);
    static QString exp3(double value) { return QString::number(value, 'e', 3); }
    // "ID = <id> Pos=<x>,<y>,<z>", the position in exponent form.
    static QString idAndPosition(qint64 id, const float (&position)[3]);
    // One legend line at level 2 in the label colour.
    static void addLine(QPainter& painter, morvel3d::LegendBase* legend, const QString& text);
};
