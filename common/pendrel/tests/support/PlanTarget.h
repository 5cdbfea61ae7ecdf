#pragma once
// A drawing target without a window for tests: the model's x and y shown
// in plan, pixelsPerMetre pixels per metre, about the window point of the model's
// origin (window y up, depth 0.5 at z = 0, falling by 0.1 per metre
// towards the viewer at +z). It keeps the primitives drawn (kind, colour and
// vertices), the control points marked and the state calls' balance; every
// other call does nothing
// (RenderTargetNull).

#include "cassel/RenderTargetNull.h"

#include <QVector>

class PlanTarget : public morvel3d::RenderTargetNull {
public:
    struct Primitive {
        Object kind;
        QColor color;
        int alpha;
        QVector<DVect3> vertices;
    };

    QSize window{400, 300};
    DVect3 centre{200, 150, 0.5};
    double pixelsPerMetre = 100.0;
    DCube extent;
    QVector<Primitive> drawn;
    QVector<DVect2> controlPoints;
    int attributeDepth = 0;

    QSize getWindowSize() const override { return window; }
    DCube getModelExtent() const override { return extent; }
    DVect3 realToWindow(const DVect3& p) override {
        return {centre.x() + p.x() * pixelsPerMetre, centre.y() + p.y() * pixelsPerMetre, centre.z() - 0.1 * p.z()};
    }
    DVect3 windowToReal(const DVect3& w) override {
        return {(w.x() - centre.x()) / pixelsPerMetre, (w.y() - centre.y()) / pixelsPerMetre,
                (centre.z() - w.z()) / 0.1};
    }
    DVect3 windowToReal(const QPoint& p, double depth) override {
        return windowToReal(DVect3(p.x(), window.height() - 1 - p.y(), depth));
    }
    DVect2 windowToViewport(const QPoint& p) override { return {double(p.x()), double(window.height() - 1 - p.y())}; }
    void begin(Object kind) override { drawn.push_back({kind, color_, alpha_, {}}); }
    void setVertex(int x, int y) override { setVertex(DVect3(x, y, 0)); }
    void setVertex(double x, double y) override { setVertex(DVect3(x, y, 0)); }
    void setVertex(double x, double y, double z) override { setVertex(DVect3(x, y, z)); }
    void setVertex(const DVect3& p) override {
        if (!drawn.isEmpty()) drawn.back().vertices.push_back(p);
    }
    void setVertex(const DVect2& p) override { setVertex(DVect3(p.x(), p.y(), 0)); }
    using RenderTargetNull::setColor;
    void setColor(const QColor& c, quint8 alpha) override {
        color_ = c;
        alpha_ = alpha;
    }
    void setColor(double r, double g, double b, double a) override {
        color_ = QColor::fromRgbF(r, g, b);
        alpha_ = int(a * 255);
    }
    void renderControlPoint(const DVect2& p) override { controlPoints.push_back(p); }
    void pushAttributes(unsigned) override { ++attributeDepth; }
    void popAttributes() override { --attributeDepth; }

private:
    QColor color_;
    int alpha_ = 255;
};
