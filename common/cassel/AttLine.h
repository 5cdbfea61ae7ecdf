#pragma once
// A line attribute: colour, width in pixels and dash style of the lines an
// item draws, with its on/off switch. getPen scales the width for large
// pictures (a width of 2 is 2 pixels up to 1000 pixels across and 4 at
// 2000); renderState sets the same line for OpenGL drawing.
//
// Keywords (after the base's): "width" 0.5..20, "style" one of
// "solid,dash,dot,dashdot".

#include "cassel/Attribute.h"

#include <QPen>

namespace morvel3d {

class RenderTarget;

class AttLine : public Attribute {
    Q_OBJECT

public:
    enum Style { Solid = 0, Dash = 1, Dot = 2, DashDot = 3 };

    explicit AttLine(QObject* parent = nullptr);
    ~AttLine() override;

    double getWidth() const { return width_; }
    int getStyle() const { return style_; }
    // The pen for a picture of that size in pixels.
    QPen getPen(const QSize& window) const;
    // The colour (with alpha 0..255), width and stipple of what follows; in
    // picking mode objectNumber (when not 0) in place of the colour.
    void renderState(RenderTarget* target, quint8 alpha, unsigned objectNumber) const;
    // OpenGL stipple pattern of a style (0xFFFF for a solid line).
    static quint16 stipplePattern(int style);

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    void load(QSettings& settings, const QString& key) override;
    void store(QSettings& settings, const QString& key) const override;
    using Attribute::addControls;
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    // Clamped to 0.5..20.
    void setWidth(const double& width);
    // Clamped to 0..3.
    void setStyle(int style);

signals:
    void widthChanged(const double& width);
    void styleChanged(int style);

protected:
    QString blockName() const override { return QStringLiteral("AttLine"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    double width_ = 1.0;
    int style_ = Solid;
};

} // namespace morvel3d
