#include "InteractiveTargetDistance.h"

#include "cassel/InformationBox.h"
#include "cassel/RenderTarget.h"
#include "gorsk/Orientation3.h"

#include <QAction>
#include <QMouseEvent>
#include <QWidget>

namespace morvel3d {

namespace {
constexpr double degree = 0.017453292519943295;
}

InteractiveTargetDistance::InteractiveTargetDistance(QObject* parent, QObject* page)
    : InteractiveTargetPlotPage(parent, page) {}

InteractiveTargetDistance::~InteractiveTargetDistance() = default;

InteractiveTargetPlotPage* InteractiveTargetDistance::clone(QObject* page) const {
    return new InteractiveTargetDistance(page, page);
}

QAction* InteractiveTargetDistance::createAction(QObject* parent) const {
    auto* action = new QAction(parent);
    QIcon icon;
    icon.addFile(QStringLiteral(":/Icons/measure_active.png"), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(QStringLiteral(":/Icons/measure_normal.png"), QSize(), QIcon::Normal, QIcon::Off);
    action->setIcon(icon);
    action->setCheckable(true);
    action->setIconText(tr("Measure Distance"));
    action->setToolTip(tr("Show distance between two selected points on the plot"));
    return action;
}

int InteractiveTargetDistance::getModeFromPosition(RenderTarget* target, const QPoint& pos) {
    if (!getPage()) return 0;
    DVect3 p;
    if (surfacePosition(target, pos, &p)) {
        if (count_ >= 4) {
            setInteractiveMessage(tr("Left Click: Set New First Point, Right Click: Reset"));
            return 16;
        }
        if (count_ <= 1) {
            begin_ = p;
            count_ = 1;
            setInteractiveMessage(tr("Left Click: Set First Point"));
        } else {
            end_ = p;
            count_ = 3;
            setInteractiveMessage(tr("Left Click: Set Second Point, Right Click: Reset"));
        }
        updatePage();
        return 16;
    }
    if (count_ == 1 || count_ == 3) {
        --count_;
        updatePage();
    }
    setInteractiveMessage(tr("Right Click: Reset"));
    return 0;
}

void InteractiveTargetDistance::fillResult(InformationBox* box, const DVect3& begin, const DVect3& end) {
    const DVect3 d = end - begin;
    box->addVector(tr("Begin:"), begin);
    box->addVector(tr("End:"), end);
    box->addEntry(tr("Distance:"), InformationBox::number(d.mag()));
    // of the direction from begin to end, plunge positive downward
    box->addEntry(tr("Azimuth (from +Y in degrees):"),
                  InformationBox::number(Orientation3::getAzimuthFromNorm(d) / degree));
    box->addEntry(tr("Plunge (from XY plane in degrees):"),
                  InformationBox::number(Orientation3::getPlungeFromNorm(d) / degree));
}

bool InteractiveTargetDistance::mousePressEvent(RenderTarget* target, QMouseEvent* event) {
    if (event->button() == Qt::RightButton && count_ != 0) {
        count_ = 0;
        updatePage();
        return true;
    }
    if (event->button() != Qt::LeftButton) return InteractiveTargetPlotPage::mousePressEvent(target, event);
    DVect3 p;
    if (!getPage() || !surfacePosition(target, event->pos(), &p)) return false;
    if (count_ == 3) {
        end_ = p;
        count_ = 4;
    } else {
        begin_ = p;
        count_ = 2;
    }
    updatePage();
    if (count_ == 4) {
        InformationBox box(qobject_cast<QWidget*>(getPage()));
        fillResult(&box, begin_, end_);
        box.exec();
    }
    return true;
}

void InteractiveTargetDistance::interactiveRender(RenderTarget* target) {
    if (!target) return;
    const double r = markRadius(target);
    if (count_ >= 1) renderSphere(target, begin_, r);
    if (count_ >= 3) {
        renderSphere(target, end_, r);
        target->setupInteractive1();
        target->begin(RenderTarget::Lines);
        target->setVertex(begin_);
        target->setVertex(end_);
        target->end();
    }
}

} // namespace morvel3d
