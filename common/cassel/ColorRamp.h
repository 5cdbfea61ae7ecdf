#pragma once
// Colour ramps of plot items: a named list of colours at positions 0 to 1,
// interpolated linearly in RGB between them, and the registry of the ramps
// the program offers (built by the main window, filled while the user
// interface is set up).

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

namespace morvel3d {

class ColorRamp {
public:
    using Stop = QPair<double, QColor>;
    ColorRamp() = default;
    // stops are sorted by position; positions are clamped to [0, 1].
    ColorRamp(const QString& name, QVector<Stop> stops);

    const QString& name() const { return name_; }
    const QVector<Stop>& stops() const { return stops_; }
    // The colour at t, clamped to [0, 1]; black for a ramp without stops.
    QColor at(double t) const;

private:
    QString name_;
    QVector<Stop> stops_;
};

// The two ramps of contours: "Rainbow" from blue through cyan, green and
// yellow to red, and "Gray" from black to white.
class ColorRampRainbow : public ColorRamp {
public:
    ColorRampRainbow();
};

class ColorRampGray : public ColorRamp {
public:
    ColorRampGray();
};

class ColorRampRegistry {
public:
    static ColorRampRegistry* global_;
    ColorRampRegistry();
    ~ColorRampRegistry();
    ColorRampRegistry(const ColorRampRegistry&) = delete;
    ColorRampRegistry& operator=(const ColorRampRegistry&) = delete;

    // A ramp of a name already registered replaces the older one.
    void add(const ColorRamp& ramp);
    // The ramp of that name, or null.
    const ColorRamp* find(const QString& name) const;
    QList<QString> names() const;

private:
    QList<ColorRamp> ramps_;
};

} // namespace morvel3d
