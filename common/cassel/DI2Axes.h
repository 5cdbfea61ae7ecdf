#pragma once
// The axes display item: three arrows from a position along x, y and z in
// model coordinates (metres), each drawn with its own line attribute (red,
// green and blue at first) and labelled "X", "Y", "Z", or "E", "N", "Up" in
// compass form. The azimuth (degrees, clockwise from north seen from
// above) turns the x and y arrows about the vertical. An arrow's head is
// a tenth of its length.
//
// Keywords (the arrows' line attributes): "xaxis", "yaxis", "zaxis" each
// followed by the line's keywords; "size" length (> 0).

#include "cassel/AttLine.h"
#include "cassel/Entity.h"

namespace morvel3d {

class DI2Axes : public Entity {
    Q_OBJECT

public:
    explicit DI2Axes(QObject* parent = nullptr);
    ~DI2Axes() override;

    const DVect3& getPosition() const { return position_; }
    void setPosition(const DVect3& position);
    double getAzimuth() const { return azimuth_; }
    void setAzimuth(double degrees);
    double getSize() const { return size_; }
    void setSize(double size);
    bool isCompass() const { return compass_; }
    void setToCompass(bool on = true);
    AttLine* getAxisLine(int axis) { return &lines_[axis < 0 ? 0 : axis > 2 ? 2 : axis]; }
    // The direction of an arrow (unit length) after the azimuth.
    DVect3 direction(int axis) const;
    QString label(int axis) const;

    // The arrows of size length at the position; labels when asked.
    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    void drawAbsoluteAxesWithLength(RenderTarget* target, quint8 alpha, const DVect3& lengths, bool labels);
    DCube getExtent() const override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

private:
    AttLine lines_[3];
    DVect3 position_{0, 0, 0};
    double azimuth_ = 0;
    double size_ = 1;
    bool compass_ = false;
};

} // namespace morvel3d
