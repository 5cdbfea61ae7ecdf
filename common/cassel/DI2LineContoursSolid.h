#pragma once
// The solid line contours display item: polylines of up to 32 corners,
// each coloured whole by its value on the contour scale, whose automatic
// range takes every value added since the last clear.
//
// Save block "DI2LineContoursSolid" version 1: the base's fields.

#include "cassel/DI2LinesBase.h"

namespace morvel3d {

class DI2LineContoursSolid : public DI2LinesBase {
    Q_OBJECT

public:
    explicit DI2LineContoursSolid(AttContour* contour = nullptr, QObject* parent = nullptr);
    ~DI2LineContoursSolid() override;

    // The line's object index; -1 for no corners or a value that is not
    // finite.
    int addObject(const QVector<DVect3>& corners, double value, quint64 id);
    template <std::size_t N> int addObject(const FArray<DVect3, N>& corners, double value, quint64 id) {
        return add(corners.data(), corners.size(), value, id);
    }
    double getValue(int n) const { return getObjectValue(n); }

protected:
    QString blockName() const override { return QStringLiteral("DI2LineContoursSolid"); }

private:
    int add(const DVect3* corners, std::size_t count, double value, quint64 id);
};

} // namespace morvel3d
