#pragma once
// Something a display asks to draw, measure and pick besides its plot
// items (the range being edited, a stack of such targets). While it is
// exclusive it draws in place of the display's view and the display
// leaves its plot items' captions out of the legend. Object numbers are
// the display's: a target draws its objects from firstNumber on and
// returns the next free number.

#include "cassel/PickObject.h"

#include "gorsk/Vector.h"

#include <QList>
#include <QObject>
#include <QVector>

class QPainter;

namespace morvel3d {

class InteractiveTarget;
class LegendBase;
class RenderTarget;

class DisplayTarget : public QObject {
    Q_OBJECT

public:
    explicit DisplayTarget(QObject* parent = nullptr) : QObject(parent) {}
    ~DisplayTarget() override = default;

    virtual bool isExclusive() const = 0;
    virtual void initialize(RenderTarget* target) = 0;
    virtual void reset(RenderTarget* target) = 0;
    virtual void regenerateRequired() = 0;
    virtual bool getRegenerate() const = 0;
    virtual void generate(RenderTarget* target) = 0;
    virtual DCube getExtent() const = 0;
    virtual DCube getModelExtent() const = 0;
    virtual unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) = 0;
    virtual unsigned renderDevice(QPainter& painter, RenderTarget* target, unsigned firstNumber) = 0;
    virtual void renderCaption(QPainter& painter, LegendBase* legend) = 0;
    // The target the display hands its mouse and key events to, or null.
    virtual InteractiveTarget* getInteractiveTarget() = 0;
    // Whether a kernel notice calls for new geometry.
    virtual bool getInterestedIn(unsigned noticeType, const quint64& value) = 0;
    virtual QVector<PickObject> getPickObjects(const QList<unsigned>& numbers) = 0;
    virtual bool getObjectPosition(RenderTarget* target, const QPoint& point, unsigned number, DVect3* position) = 0;
    virtual bool getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned number, DVect3* position) = 0;
    virtual bool query(RenderTarget* target, const QPoint& point, unsigned number, bool show) = 0;

signals:
    void renderRequired();
};

} // namespace morvel3d
