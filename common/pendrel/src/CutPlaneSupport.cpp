/*
 * Supplies the view measures, control rows and drawing state that several kinds of cut have in
 * common. The view functions ask the target's IView first and fall back to the model extent or the
 * screen frame, so they give a usable value even for a null target. The functions keep no state of
 * their own; the drawing helpers change the target they are given and leave it changed.
 */
#include "CutPlaneSupport.h"

#include "brandol/IView.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/GlConstants.h"
#include "cassel/RenderTarget.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"

#include <QToolButton>

#include <cmath>

namespace morvel3d::cutsupport {

double viewRadius(RenderTarget* target) {
    if (!target) return 1.0;
    if (IView* view = target->getIView()) return view->getRadius();
    const DCube extent = target->getModelExtent();
    if (extent.isEmpty()) return 1.0;
    // An extent from (0,0,0) to (6,8,0) has a diagonal of 10 and gives 5. A single point gives 0
    // and an overflowing extent infinity or NaN; both fall back to 1, so callers get a positive,
    // finite radius from this branch.
    const double d = (extent.upper() - extent.lower()).mag() * 0.5;
    return d > 0.0 && std::isfinite(d) ? d : 1.0;
}

DVect3 viewNormal(RenderTarget* target) {
    if (!target) return {0, 0, 1};
    if (IView* view = target->getIView()) return view->getNormal();
    return CutPlaneObject::screenFrame(target, DVect3(0, 0, 0)).toward;
}

QList<AttributeWidget*> addPlaneRows(CutPlaneObject* cut, int k, const QString& ordinal, const QString& kind,
                                     QWidget* parent) {
    // Names and slots count planes from 1, the getters from 0.
    const int plane = k - 1;
    const QByteArray n = QByteArray::number(k);
    AttributeWidget* normal = AttributeWidget::addRow(
        QStringLiteral("Normal%1").arg(k),
        QStringLiteral("Specifies\\indicates the x,y,z coordinates of the normal for the %1 plane of the %2")
            .arg(ordinal, kind),
        parent);
    normal->addDVectTool(cut->getNormal(plane));
    // The leading "1" and "2" are what Qt's SLOT and SIGNAL macros put before a signature. For k =
    // 2 the names become "1setNormal2(DVect3)" and "2normal2Changed(DVect3)". They are matched at
    // run time, so renaming a slot or signal of the cut breaks the tie without a compile error.
    normal->dvectConnect(cut, QByteArray("1setNormal" + n + "(DVect3)").constData(),
                         QByteArray("2normal" + n + "Changed(DVect3)").constData());

    AttributeWidget* dip = AttributeWidget::addRow(
        QStringLiteral("Dip%1/DD%1").arg(k),
        QStringLiteral("Specifies\\indicates the dip and dip direction (angles) of the %1 plane of the %2")
            .arg(ordinal, kind),
        parent);
    DoubleEdit* dipEdit = dip->addDoubleTool(cut->getDip(plane), -360, 360);
    QObject::connect(dipEdit, "2valueChanged(double)", cut, QByteArray("1setDip" + n + "(double)").constData());
    QObject::connect(cut, QByteArray("2dip" + n + "Changed(double)").constData(), dipEdit, "1setDouble(double)");
    DoubleEdit* ddEdit = dip->addDoubleTool(cut->getDipDirection(plane), -360, 360);
    QObject::connect(ddEdit, "2valueChanged(double)", cut, QByteArray("1setDipDirection" + n + "(double)").constData());
    QObject::connect(cut, QByteArray("2dipDirection" + n + "Changed(double)").constData(), ddEdit,
                     "1setDouble(double)");

    AttributeWidget* snap = AttributeWidget::addRow(
        QStringLiteral("Snap View"),
        QStringLiteral("Snaps the view to an orientation with no z-rotation (successive uses of this button "
                       "will toggle the view between the two orientations that satisfy that condition)"),
        parent);
    snap->addButtonTool(QStringLiteral(":/Icons/snaptoplane_normal.png"))->setText(QStringLiteral("Snap"));
    // The same slot serves the snap button of any plane; the row's index records which plane it
    // belongs to.
    snap->setIndex(plane);
    QObject::connect(snap, &AttributeWidget::buttonPressed, cut, &CutPlaneObject::emitSnapToNormal);
    snap->addStretchTool(1);
    return {normal, dip, snap};
}

void setPreviewState(RenderTarget* target) {
    target->setColor(QColor(Qt::blue).lighter(150), 128);
    target->setBlendFunction(glSrcAlpha, glOneMinusSrcAlpha);
    target->setState(glBlend, true);
    // The depth test still reads the buffer, but the translucent surface must not hide what is
    // drawn behind it later.
    target->setDepthMask(false);
    target->setState(glLighting, false);
    target->setPolygonMode(glFrontAndBack, glFill);
}

void renderOrigin(RenderTarget* target, const DVect2& point) {
    // The point is in viewport coordinates, so the two-dimensional transformation has to be set
    // before it is drawn.
    target->setupTwoDimensionalTransformation(RenderTarget::near_win_);
    target->renderControlPoint(point);
}

} // namespace morvel3d::cutsupport
