/*
 * Draws a box around a range, with grids on its faces, labels along its outline and arrows from
 * its lowest corner. Range and margin go through updateBox, which derives the centre, the bounds
 * and the mean edge; generate turns these into grid spacings, corners and box faces; render draws
 * them and picks faces and edges anew from the current view. With automatic range, render first
 * takes the range from the target's model extent, so drawing can itself ask for a new generation.
 * The exponent that scales the labels follows the range corners through updateExponent.
 */
#include "brandol/PlotItemScaleBox.h"

#include "brandol/IView.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/ColorButton.h"
#include "cassel/GlConstants.h"
#include "cassel/LegendBase.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "cassel/VectorWords.h"

#include "gorsk/Exception.h"
#include "morvel/IParse.h"

#include <QDataStream>
#include <QLocale>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvel3d {

namespace {

// The negative bound is written -largest, because numeric_limits<double>::min() is the smallest
// positive normal value, not the most negative one.
constexpr double largest = std::numeric_limits<double>::max();

// Face corners (the first the lowest, the outward normal along
// (P1 - P0) x (P2 - P0)) and the object number of each face's pair.
constexpr int faceCorners[6][4] = {{0, 1, 5, 4}, {2, 6, 7, 3}, {1, 3, 7, 5}, {0, 4, 6, 2}, {0, 2, 3, 1}, {4, 5, 7, 6}};
// Faces 0 and 1 lie at low and high y, 2 and 3 at high and low x, 4 and 5 at low and high z.
// Object 0 is therefore the Y pair, 1 the X pair and 2 the Z pair, the order in which the
// constructor adds the colour labels.
constexpr unsigned faceObject[6] = {0, 0, 1, 1, 2, 2};
// The four edges of each axis, in order of preference for its labels.
constexpr int axisEdges[3][4][2] = {
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}}, {{0, 2}, {1, 3}, {4, 6}, {5, 7}}, {{0, 4}, {1, 5}, {2, 6}, {3, 7}}};

// A sub-panel: a content row of its panel.
AttributeWidget* subPanel(AttributeWidget* parent, const QString& caption, const QString& help) {
    auto* w = new AttributeWidget(caption, parent);
    w->setWhatsThis(help);
    parent->addContentWidget(w);
    return w;
}

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

// A number that follows (none: false, nothing read).
bool tryDouble(morvel::IParse& parse, double* value) {
    bool ok = false;
    const double v = parse.peek().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    parse.next();
    *value = v;
    return true;
}

// Like tryDouble for whole numbers: a word such as 2.5 fails the conversion and stays unread.
bool tryInt(morvel::IParse& parse, int* value) {
    bool ok = false;
    const int v = parse.peek().toInt(&ok);
    if (!ok) return false;
    parse.next();
    *value = v;
    return true;
}

// The shortest digits that read back to the same double.
QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

} // namespace

PlotItemScaleBox::PlotItemScaleBox(QObject* parent) : PlotItem(parent, 0) {
    LegendBase::setDefaultFont(&rangeCaption_);
    rangeCaption_.setUsesBool(true);

    box_.setLeftHanded(true);    // far faces shown, near ones culled
    box_.setNumberByLabel(true); // a pair of faces picks as one
    AttList* colours = box_.getList();
    colours->setIndexMode(true);
    const QColor faces[3] = {QColor(235, 235, 225), QColor(220, 225, 235), QColor(225, 235, 225)};
    // The letters come out as Y, X, Z for i = 0, 1, 2, matching the object numbers in faceObject;
    // a change of order in one place needs the same change in the other.
    for (int i = 0; i < 3; ++i)
        colours->addLabel(QStringLiteral("%1 faces").arg(QChar('X' + (i == 0 ? 1 : i == 1 ? 0 : 2))), faces[i], true);
    box_.getPolygonAttribute()->setBackfaceCulling(true);
    box_.getPolygonAttribute()->setWireframeTransparency(0);
    box_.getPolygonAttribute()->setColor(QColor(128, 128, 128));

    majorLine_.setName(QStringLiteral("Major grid"));
    majorLine_.setWidth(2);
    majorLine_.setColor(QColor(150, 150, 150));
    minorLine_.setName(QStringLiteral("Minor grid"));
    minorLine_.setColor(QColor(200, 200, 200));
    LegendBase::setDefaultFont(&scaleCaption_);
    scaleCaption_.setUsesBool(true);

    // The label text has no switch of its own, since showLabels_ decides whether labels are drawn.
    labels_.getText()->setUsesBool(false);
    AttList* labelColours = labels_.getList();
    labelColours->setSwitch(0, false);
    labelColours->setSwitch(1, false);
    for (int i = 0; i < 3; ++i)
        labelColours->addLabel(QStringLiteral("%1 labels").arg(QChar('X' + i)), Qt::black, true);
    labelLine_.setName(QStringLiteral("Label line"));
    // A change in any part, such as a line colour, is passed on as a change of the item itself.
    for (Entity* e : children())
        connect(e, &Entity::changed, this, &Entity::changed);

    // Derives the bounds and the exponent from the initial range, so the item can be asked for its
    // extent before its first render.
    updateBox();
    updateExponent();
}

PlotItemScaleBox::~PlotItemScaleBox() = default;

// The clone carries all the settings that copy transfers, not just the type.
PlotItem* PlotItemScaleBox::getClone(QObject* parent) const {
    auto* c = new PlotItemScaleBox(parent);
    c->copy(this);
    return c;
}

// ---- properties

void PlotItemScaleBox::setAutoRangeBool(bool on) {
    if (on == autoRange_) return;
    autoRange_ = on;
    emit autoRangeBoolChanged(on);
    regenerateRequired(true);
}

// The two corners need not be in order: updateBox sorts them axis by axis. Setting an unchanged
// value returns early, which lets render call this for each frame without causing a new
// generation.
void PlotItemScaleBox::setModelMin(const DVect3& v) {
    if (v == modelMin_) return;
    modelMin_ = v;
    emit modelMinChanged(v);
    updateExponent();
    updateBox();
}

void PlotItemScaleBox::setModelMax(const DVect3& v) {
    if (v == modelMax_) return;
    modelMax_ = v;
    emit modelMaxChanged(v);
    updateExponent();
    updateBox();
}

void PlotItemScaleBox::setRangeMargin(const double& v) {
    // A negative margin becomes 0, so the box does not shrink inside its range.
    const double m = v < 0 ? 0.0 : v; // NaN stays and is refused below
    if (!std::isfinite(m) || m == margin_) return;
    margin_ = m;
    emit rangeMarginChanged(m);
    updateBox();
}

// Makes a flag's setter: an unchanged value is silent, and otherwise the member is set before the
// signal goes out, so that a slot reading the item back sees the new state. The last argument is
// the update the flag needs.
#define SCALEBOX_FLAG(setter, member, signal, after)                                                                   \
    void PlotItemScaleBox::setter(bool on) {                                                                           \
        if (on == member) return;                                                                                      \
        member = on;                                                                                                   \
        emit signal(on);                                                                                               \
        after;                                                                                                         \
    }

// The arrow flags and the front flag are read while drawing, so announcing a change is enough. The
// box flag also decides whether generate builds the faces; without a regeneration a box switched
// on would have none to show.
SCALEBOX_FLAG(setShowAxesBool, showAxes_, showAxesBoolChanged, emit changed())
SCALEBOX_FLAG(setShowAxesLabelsBool, showAxesLabels_, showAxesLabelsBoolChanged, emit changed())
SCALEBOX_FLAG(setShowBoxBool, showBox_, showBoxBoolChanged, regenerateRequired(true))
SCALEBOX_FLAG(setShowGridMinorBool, showMinor_, showGridMinorBoolChanged, regenerateRequired(true))
SCALEBOX_FLAG(setShowGridMajorBool, showMajor_, showGridMajorBoolChanged, regenerateRequired(true))
SCALEBOX_FLAG(setAutoGridMinorBool, autoMinor_, autoGridMinorBoolChanged, regenerateRequired(true))
SCALEBOX_FLAG(setAutoGridMajorBool, autoMajor_, autoGridMajorBoolChanged, regenerateRequired(true))
SCALEBOX_FLAG(setShowLabelsBool, showLabels_, showLabelsBoolChanged, regenerateRequired(true))
SCALEBOX_FLAG(setShowFrontBool, showFront_, showFrontBoolChanged, emit changed())
#undef SCALEBOX_FLAG

void PlotItemScaleBox::setGridMinorScale(const double& v) {
    // Zero and negative spacings are raised to a tiny positive one, which gridPositions then
    // coarsens to a drawable number of lines. NaN passes the comparison and is refused by the
    // finite test.
    const double s = v < 1e-20 ? 1e-20 : v;
    if (!std::isfinite(s) || s == minorScale_) return;
    minorScale_ = s;
    emit gridMinorScaleChanged(s);
    regenerateRequired(true);
}

void PlotItemScaleBox::setGridMajorScale(const double& v) {
    const double s = v < 1e-20 ? 1e-20 : v;
    if (!std::isfinite(s) || s == majorScale_) return;
    majorScale_ = s;
    emit gridMajorScaleChanged(s);
    regenerateRequired(true);
}

// The value is limited to plus or minus exponentLimit, and exponent, multiplier and announced
// value change together. While the automatic exponent is on, the next updateExponent replaces what
// is set here.
void PlotItemScaleBox::setExponent(int e) {
    e = std::clamp(e, -exponentLimit, exponentLimit);
    if (e == announcedExponent_) return;
    exponent_ = e;
    multiplier_ = std::pow(10.0, e);
    announcedExponent_ = e;
    emit exponentChanged(e);
    regenerateRequired(true);
}

void PlotItemScaleBox::setAutoExponentBool(bool on) {
    if (on == autoExponent_) return;
    autoExponent_ = on;
    // Switching to manual goes back to exponent 0 and multiplier 1, so labels show plain values
    // until setExponent is called. A caller that wants a manual exponent must therefore switch
    // first and set the number afterwards.
    if (!on && announcedExponent_ != 0) {
        exponent_ = 0;
        multiplier_ = 1.0;
        announcedExponent_ = 0;
        emit exponentChanged(0);
        regenerateRequired(true);
    }
    // Returns at once in manual mode; in automatic mode it brings the exponent up to date before
    // the mode signal is sent.
    updateExponent();
    emit autoExponentBoolChanged(autoExponent_);
    regenerateRequired(true);
}

void PlotItemScaleBox::updateExponent() {
    if (!autoExponent_) return;
    // a corner at the origin has no magnitude and takes no part, so that a
    // range from (-0.004, 0.001, 0) to the origin reads in thousandths
    bool any = false;
    int e = 0;
    for (const DVect3* v : {&modelMin_, &modelMax_}) {
        // The exponent is the power of ten of the largest coordinate. With corners (-20, 0, 0) and
        // (3000, 5, 1) the two powers are 1 and 3, so the exponent is 3 and the multiplier 1000.
        const double m = std::max({std::fabs(v->x()), std::fabs(v->y()), std::fabs(v->z())});
        if (!(m > 0) || !std::isfinite(m)) continue;
        const int k = std::clamp(int(std::floor(std::log10(m))), -exponentLimit, exponentLimit);
        // The first usable corner sets the exponent outright. Taking the maximum with the initial
        // 0 would lose negative powers: a range in thousandths would give 0 instead of -3.
        e = any ? std::max(e, k) : k;
        any = true;
    }
    exponent_ = e;
    multiplier_ = std::pow(10.0, exponent_);
    // The announced value remembers what listeners were last told, so calling this at each render
    // sends a signal just when the exponent has moved.
    if (exponent_ != announcedExponent_) {
        announcedExponent_ = exponent_;
        emit exponentChanged(exponent_);
        regenerateRequired(true);
    }
}

// ---- geometry

void PlotItemScaleBox::updateBox() {
    // Compares the inputs with those of the last computation, so render can call this for each
    // frame at little cost. An input added to the computation below must be added to this test
    // too, or its changes would be missed.
    if (haveLast_ && modelMin_ == lastMin_ && modelMax_ == lastMax_ && margin_ == lastMargin_) return;
    haveLast_ = true;
    lastMin_ = modelMin_;
    lastMax_ = modelMax_;
    lastMargin_ = margin_;
    DVect3 lo, hi;
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(modelMin_[k], modelMax_[k]);
        hi[k] = std::max(modelMin_[k], modelMax_[k]);
    }
    centre_ = (lo + hi) / 2.0;
    const DVect3 half = (hi - lo) / 2.0;
    // The mean of the three edge lengths without the margin; generate also derives the automatic
    // grid spacing from it.
    meanEdge_ = 2.0 * (std::fabs(half.x()) + std::fabs(half.y()) + std::fabs(half.z())) / 3.0;
    // The margin is a fraction of the mean edge, half of it on each side. A range of (0, 0, 0) to
    // (10, 20, 30) has a mean edge of 20, so margin 0.1 adds 1 on each side and gives (-1, -1, -1)
    // to (11, 21, 31).
    const double m = margin_ * meanEdge_ / 2.0;
    halfMargin_ = half + DVect3(m, m, m);
    lower_ = centre_ - halfMargin_;
    upper_ = centre_ + halfMargin_;
    regenerateRequired(true);
}

// Returns where multiples of s fall between a and b, as fractions of the way from a to b. a must
// be the lower end, as the callers' corner tables ensure. From -1 to 9 with s = 2 the middle is 4,
// two steps fit on either side, and the fractions 0.1, 0.3, 0.5, 0.7 and 0.9 stand for 0, 2, 4, 6
// and 8.
QVector<double> PlotItemScaleBox::gridPositions(const DVect3& a, const DVect3& b, double s, int limit) {
    QVector<double> t;
    const DVect3 d = b - a;
    const double dx = std::fabs(d.x()), dy = std::fabs(d.y()), dz = std::fabs(d.z());
    // The edge runs along one axis, so the component with the largest difference carries the
    // coordinate to be divided.
    const int k = dx > dy && dx > dz ? 0 : dz >= dy ? 2 : 1;
    const double lo = a[k], hi = b[k];
    const double length = hi - lo;
    // The negated tests also catch NaN. An edge without length or a spacing that is not positive
    // gives an empty list, which callers draw as nothing.
    if (!(s > 0) || !(length != 0) || !std::isfinite(length)) return t;
    const double intervals = std::fabs(length) / s;
    if (!std::isfinite(intervals)) return t;
    // Spacing 1 on a length of 1000 with limit 200 is multiplied by 5, leaving 200 intervals. The
    // factor is a whole number, so the remaining positions are a subset of the finer ones.
    if (intervals > limit) s *= std::ceil(intervals / limit); // still multiples of the given spacing
    // Counting starts from the multiple at or just below the middle, so positions are round
    // coordinates and do not depend on where the edge begins.
    const double F = std::floor(((lo + hi) / 2.0) / s) * s;
    const double below = std::min(std::floor((F - lo) / s), 100.0);
    const double above = std::min(std::floor((hi - F) / s), 100.0);
    const double offset = double(float((F - lo) / length));
    const double step = double(float(s / length));
    for (int i = -int(below); i <= int(above); ++i)
        t.push_back(i * step + offset);
    return t;
}

// Positive when the side the normal points to is turned to the viewer, negative when it is turned
// away. Without a view it returns 0, which neither caller takes for a reason to skip a face.
double PlotItemScaleBox::facing(RenderTarget* target, const DVect3& point, const DVect3& normal) {
    IView* view = target ? target->getIView() : nullptr;
    if (!view) return 0;
    // In a parallel view the direction is the same everywhere, so the point plays no part; in
    // perspective the same face can turn its other side as the eye moves past its plane.
    if (view->getViewMode() == IView::Parallel) return normal.dot(view->getNormal());
    return normal.dot(view->getEye() - point);
}

void PlotItemScaleBox::generate(RenderTarget* target) {
    PlotItem::generate(target);
    if (lower_.x() > upper_.x()) return;
    if (autoMinor_ || autoMajor_) {
        const double s = meanEdge_;
        if (s > 0 && std::isfinite(s)) {
            // p is the power of ten that puts n between 10 and 100. A mean edge of 37 gives p = 1
            // and n = 37, hence minor 2 and major 10; a mean edge of 8 gives p = 0.1 and n = 80,
            // hence minor 0.5 and major 2.
            const double p = std::pow(10.0, std::floor(std::log10(s) - 1));
            const long long n = (long long)std::floor(s / p + 0.5);
            const double minor = n < 21 ? p : n < 51 ? 2 * p : 5 * p;
            const double major = n <= 19 ? 5 * p : n <= 50 ? 10 * p : 20 * p;
            // The setters ask for another generation, but return early at an unchanged spacing, so
            // a repeated pass over the same box settles.
            if (autoMinor_) setGridMinorScale(minor);
            if (autoMajor_) setGridMajorScale(major);
        }
    }
    // A box that is flat along an axis has no proper faces: with margin 0 a model lying in one
    // plane ends here. Dropping the corners also keeps render from drawing grids, labels and
    // arrows. The negated comparisons refuse NaN as well.
    if (centre_.mag() > 1e20 || !(halfMargin_.x() > 0) || !(halfMargin_.y() > 0) || !(halfMargin_.z() > 0)) {
        haveCorners_ = false;
        box_.clear();
        return;
    }
    // Bit 0 of the corner number selects upper x, bit 1 upper y and bit 2 upper z: corner 5 is
    // upper x, lower y, upper z. The face and edge tables rely on this numbering.
    for (int i = 0; i < 8; ++i)
        corners_[i] =
            DVect3(i & 1 ? upper_.x() : lower_.x(), i & 2 ? upper_.y() : lower_.y(), i & 4 ? upper_.z() : lower_.z());
    haveCorners_ = true;
    if (showBox_) {
        box_.clear();
        for (int f = 0; f < 6; ++f) {
            for (int c : faceCorners[f])
                box_.addVertex(corners_[c], true);
            // Each face is closed as its own object, but opposite faces share a number, so they
            // take one colour label and pick as one.
            box_.markObject(faceObject[f], 0);
        }
    }
}

// Brings range, exponent and bounds up to date, lets the base draw, then draws the box and its
// decorations. The number returned counts the base and the box faces; grids, labels and arrows
// take none.
unsigned PlotItemScaleBox::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    if (autoRange_ && target) {
        const DCube extent = target->getModelExtent();
        // With nothing in the model the range falls back to the unit cube, so the bounds stay
        // finite and the box has a size.
        if (extent.isEmpty()) {
            setModelMin(DVect3(0, 0, 0));
            setModelMax(DVect3(1, 1, 1));
        } else {
            setModelMin(extent.lower());
            setModelMax(extent.upper());
        }
        // The setters above return early when the range has not moved, so the exponent is updated
        // here in its own right.
        updateExponent();
    }
    updateBox();
    unsigned next = PlotItem::render(target, useAlpha, firstNumber);
    if (showBox_) next = box_.render(target, useAlpha, next);
    // Grids, labels and arrows belong to the opaque pass; drawing them while picking would put
    // shapes without a number of their own into the pick image. They also need the corners that
    // generate sets.
    if (!target || useAlpha || target->getPickingMode() || !haveCorners_) return next;

    target->pushAll();
    target->setState(glLighting, false);
    target->setState(glBlend, true);
    for (const auto& face : faceCorners) {
        const DVect3 p[4] = {corners_[face[0]], corners_[face[1]], corners_[face[2]], corners_[face[3]]};
        faceGrid(target, p);
    }
    if (showLabels_) {
        outlineLabels(target);
        labels_.render(target, useAlpha, 0);
    }
    target->popAll();

    if (showAxes_) {
        // The grid's unlit state has been popped; the arrows are solid bodies and need lighting
        // and filled polygons, whatever the box faces used.
        target->pushAll();
        target->setState(glLighting, true);
        target->setSmoothShadeModel(false);
        target->setPolygonMode(glFrontAndBack, glFill);
        // The arrows start at the lowest corner and run the full length of the box edges, margin
        // included.
        axes_.setPosition(lower_);
        axes_.drawAbsoluteAxesWithLength(target, 255, halfMargin_ * 2.0, showAxesLabels_);
        target->popAll();
    }
    return next;
}

// Draws both grids on one face, given its corners in order around it with the lowest first. The
// face's direction is found again at each render, because it changes with the view and not with
// the geometry.
void PlotItemScaleBox::faceGrid(RenderTarget* target, const DVect3 p[4]) {
    const DVect3 n = (p[1] - p[0]).cross(p[2] - p[0]).unit();
    // Faces turned to the viewer would cover the model with lines, so they are left out unless the
    // front is switched on.
    if (facing(target, p[0], n) > 0 && !showFront_) return;
    auto lines = [&](AttLine& line, double spacing) {
        line.renderState(target, 255, 0);
        // The corners run around the face, so p0 to p1 and p3 to p2 are parallel edges and the
        // same fraction on both gives a straight grid line. The second loop does this for the
        // other pair of edges.
        for (double t : gridPositions(p[0], p[1], spacing, 200)) {
            target->begin(RenderTarget::Lines);
            target->setVertex(p[0] + (p[1] - p[0]) * t);
            target->setVertex(p[3] + (p[2] - p[3]) * t);
            target->end();
        }
        for (double t : gridPositions(p[0], p[3], spacing, 200)) {
            target->begin(RenderTarget::Lines);
            target->setVertex(p[0] + (p[3] - p[0]) * t);
            target->setVertex(p[1] + (p[2] - p[1]) * t);
            target->end();
        }
    };
    // The minor grid goes first and the major one after it, since both have lines at the positions
    // they share.
    if (showMinor_) lines(minorLine_, minorScale_);
    if (showMajor_) lines(majorLine_, majorScale_);
}

// Labels one edge per axis on the outline of the box as seen now. A box edge belongs to two faces;
// if exactly one of them is turned to the viewer, the edge lies on the outline, where its labels
// fall outside the box.
void PlotItemScaleBox::outlineLabels(RenderTarget* target) {
    int count[8][8] = {};
    for (const auto& face : faceCorners) {
        const DVect3 p0 = corners_[face[0]];
        const DVect3 n = (corners_[face[1]] - p0).cross(corners_[face[2]] - p0);
        if (facing(target, p0, n) < 0) continue;
        for (int i = 0; i < 4; ++i) {
            const int a = face[i], b = face[(i + 1) % 4];
            // The smaller corner number comes first, so both faces count the edge in the same
            // cell; axisEdges lists its pairs the same way.
            ++count[std::min(a, b)][std::max(a, b)];
        }
    }
    labels_.clear();
    const double diag = (modelMin_ - modelMax_).mag();
    // Seen from the upper x, y and z side, edge 0-1 counts 0 and edge 2-3 counts 1, so the X
    // labels go on 2-3; Y takes 1-3 and Z takes 1-5. An axis without an outline edge gets no
    // labels, and neither does any axis without a view, since each edge then counts 2.
    for (int axis = 0; axis < 3; ++axis)
        for (const auto& edge : axisEdges[axis])
            if (count[edge[0]][edge[1]] == 1) {
                labelEdge(target, corners_[edge[0]], corners_[edge[1]], axis, diag);
                break;
            }
}

// Draws the edge, a tick at each labelled position and the number beyond the tick. axis selects
// the coordinate to print and, in the order the constructor added them, the label colour.
void PlotItemScaleBox::labelEdge(RenderTarget* target, const DVect3& a, const DVect3& b, int axis, double diag) {
    labelLine_.renderState(target, 255, 0);
    target->begin(RenderTarget::Lines);
    target->setVertex(a);
    target->setVertex(b);
    target->end();
    const DVect3 c = centre_;
    const DVect3 d = (b - a).unit();
    // n is normal to the plane through the box centre and the edge, so its product with the edge
    // direction points from the edge towards the centre. Subtracting T therefore moves outwards. A
    // tick is 1/25 of the range diagonal long.
    const DVect3 n = (a - c).cross(b - c).unit();
    const DVect3 T = n.cross(d) * (diag / 25.0);
    auto l1 = [](const DVect3& v) { return std::fabs(v.x()) + std::fabs(v.y()) + std::fabs(v.z()); };
    // A position meant as zero may come out as something like 1e-17 after the arithmetic; values
    // this small beside the box coordinates are printed as 0.
    const double small = 1e-6 * std::max({l1(a), l1(b), l1(c)});
    // The limit is 25 here against 200 for the grid lines: with 100 major intervals each line is
    // drawn but every fourth one is labelled, still on a grid line.
    for (double t : gridPositions(a, b, majorScale_, 25)) {
        const DVect3 p = a + (b - a) * t;
        target->begin(RenderTarget::Lines);
        target->setVertex(p);
        target->setVertex(p - T);
        target->end();
        double v = p[axis];
        if (std::fabs(v) < small) v = 0;
        // The number is divided by the multiplier: 2500 at exponent 3 prints as 2.5. The text sits
        // a fifth of a tick beyond the tick's end.
        labels_.addLabel(p - T * 1.2, p, QString::number(v / multiplier_, 'g', 6), axis);
    }
}

void PlotItemScaleBox::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    // The exponent line has no switch of its own: it appears with the labels under automatic
    // range, in the scale caption's style, even if that caption is off.
    if (showLabels_ && autoRange_) {
        legend->setAttText(&scaleCaption_);
        legend->add(painter, QStringLiteral("Exponent multiplier = %1").arg(announcedExponent_), 2, true);
    }
    if (scaleCaption_.getBool()) {
        legend->setAttText(&scaleCaption_);
        legend->add(painter, QStringLiteral("Scale = %1").arg(majorScale_), 2, true);
    }
    if (rangeCaption_.getBool()) {
        legend->setAttText(&rangeCaption_);
        const char* names[3] = {"X", "Y", "Z"};
        // These are the bounds of the drawn box, margin included, so they can differ from the
        // range that was set.
        for (int k = 0; k < 3; ++k)
            legend->add(painter, QStringLiteral("%1= %2 to %3").arg(names[k]).arg(lower_[k]).arg(upper_[k]), 2, true);
    }
}

// The box counts towards the extent while its faces or either grid are shown; arrows and labels
// alone add nothing.
DCube PlotItemScaleBox::getExtent() const {
    DCube extent = PlotItem::getExtent();
    if (showBox_ || showMinor_ || showMajor_) {
        extent.expand(lower_);
        extent.expand(upper_);
    }
    return extent;
}

DCube PlotItemScaleBox::getModelExtent() const {
    // Under automatic range the item takes its size from the model extent, so it must not count as
    // part of the model, or its margin would enter the range it is sized from. The lower corner
    // above the upper one marks an extent that holds nothing.
    if (autoRange_) return DCube(DVect3(largest, largest, largest), DVect3(-largest, -largest, -largest));
    return getExtent();
}

bool PlotItemScaleBox::getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) {
    if (position) box_.getIntersection(target, point, index, position);
    return true;
}

// ---- copy, initialise, commands

void PlotItemScaleBox::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemScaleBox*>(other);
    if (!o || o == this) return;
    // Members are assigned directly and this item's signals are held back until the end, so
    // listeners do not see a half-copied item.
    const QSignalBlocker quiet(this);
    autoRange_ = o->autoRange_;
    modelMin_ = o->modelMin_;
    modelMax_ = o->modelMax_;
    margin_ = o->margin_;
    showAxes_ = o->showAxes_;
    showAxesLabels_ = o->showAxesLabels_;
    showBox_ = o->showBox_;
    showMinor_ = o->showMinor_;
    showMajor_ = o->showMajor_;
    autoMinor_ = o->autoMinor_;
    autoMajor_ = o->autoMajor_;
    minorScale_ = o->minorScale_;
    majorScale_ = o->majorScale_;
    showFront_ = o->showFront_;
    showLabels_ = o->showLabels_;
    autoExponent_ = o->autoExponent_;
    exponent_ = o->exponent_;
    multiplier_ = o->multiplier_;
    announcedExponent_ = o->announcedExponent_;
    rangeCaption_.copy(&o->rangeCaption_);
    axes_.copy(&o->axes_);
    box_.copy(&o->box_);
    majorLine_.copy(&o->majorLine_);
    minorLine_.copy(&o->minorLine_);
    scaleCaption_.copy(&o->scaleCaption_);
    labels_.copy(&o->labels_);
    labelLine_.copy(&o->labelLine_);
    // Centre, bounds and mean edge are not copied but derived again from the copied range and
    // margin.
    updateExponent();
    updateBox();
}

// The one list of the item's parts, used to forward changes, to initialise and to reset; a new
// part must be added here to take part in these. It hides QObject::children(), which lists Qt
// children instead.
std::array<Entity*, 8> PlotItemScaleBox::children() {
    return {&rangeCaption_, &axes_, &box_, &majorLine_, &minorLine_, &scaleCaption_, &labels_, &labelLine_};
}

void PlotItemScaleBox::initialize(RenderTarget* target) {
    PlotItem::initialize(target);
    for (Entity* e : children())
        e->initialize(target);
}

void PlotItemScaleBox::reset(RenderTarget* target) {
    PlotItem::reset(target);
    for (Entity* e : children())
        e->reset(target);
}

// Reads sections, each opened by its own word and read until a word comes that it does not know.
// The result tells whether any section was taken, so an unknown first word goes back to the caller
// unread.
bool PlotItemScaleBox::modify(morvel::IParse& parse) {
    if (PlotItem::modify(parse)) return true;
    bool any = false;
    for (;;) {
        const int k = parse.matchKeyword(QStringLiteral("ranges^cale,axess^cale,boxs^cale,grids^cale"));
        if (k == 0) return any;
        any = true;
        bool on = false;
        switch (k) {
        case 1:
            modifyRange(parse);
            break;
        case 2:
            if (parse.readOnOff(&on)) setShowAxesBool(on);
            // The word label is tried before the axes' own words. The same word in the grid
            // section means the value labels, so the open section decides which one is meant.
            for (;;) {
                if (parse.matchKeyword(QStringLiteral("label"))) {
                    setShowAxesLabelsBool(parse.requireOnOff());
                } else if (!axes_.modify(parse)) {
                    break;
                }
            }
            break;
        case 3:
            if (parse.readOnOff(&on)) setShowBoxBool(on);
            while (box_.modify(parse)) {
            }
            break;
        default:
            modifyGrid(parse);
            break;
        }
    }
}

void PlotItemScaleBox::modifyRange(morvel::IParse& parse) {
    for (;;) {
        switch (parse.matchKeyword(QStringLiteral("autorange,minimum,maximum,margin,caption"))) {
        case 1:
            setAutoRangeBool(parse.requireOnOff());
            break;
        case 2:
            setModelMin(vectorwords::require(parse));
            break;
        case 3:
            setModelMax(vectorwords::require(parse));
            break;
        case 4:
            setRangeMargin(parse.requireDouble(-largest, largest));
            break;
        case 5:
            if (!rangeCaption_.modify(parse)) parse.error(2);
            break;
        default:
            return;
        }
    }
}

// Reads the grid section's groups. Within major, minor and label, the on/off word is tried once,
// right after the group word; the other words may follow in any order until one does not fit.
void PlotItemScaleBox::modifyGrid(morvel::IParse& parse) {
    for (;;) {
        const int k = parse.matchKeyword(QStringLiteral("maj^or,min^or,lab^el,fr^ont,cap^tion"));
        bool on = false;
        double v = 0;
        int e = 0;
        if (k == 1 || k == 2) {
            const bool major = k == 1;
            if (parse.readOnOff(&on)) major ? setShowGridMajorBool(on) : setShowGridMinorBool(on);
            for (;;) {
                if (parse.matchKeyword(QStringLiteral("autoscale"))) {
                    const bool a = parse.requireOnOff();
                    major ? setAutoGridMajorBool(a) : setAutoGridMinorBool(a);
                } else if (tryDouble(parse, &v)) {
                    // the command's spacing is read in single precision
                    const double s = double(float(v));
                    major ? setGridMajorScale(s) : setGridMinorScale(s);
                } else if (!(major ? majorLine_ : minorLine_).modify(parse)) {
                    break;
                }
            }
        } else if (k == 3) {
            if (parse.readOnOff(&on)) setShowLabelsBool(on);
            for (;;) {
                if (parse.matchKeyword(QStringLiteral("autoscale"))) {
                    setAutoExponentBool(parse.requireOnOff());
                } else if (tryInt(parse, &e)) {
                    // An exponent out of range is reported here, whereas setExponent alone would
                    // quietly limit it.
                    if (e < -exponentLimit || e > exponentLimit) parse.error(3);
                    setExponent(e);
                } else if (!labels_.modify(parse) && !labelLine_.modify(parse)) {
                    break;
                }
            }
        } else if (k == 4) {
            if (parse.readOnOff(&on)) setShowFrontBool(on);
        } else if (k == 5) {
            if (!scaleCaption_.modify(parse)) parse.error(2);
        } else {
            return;
        }
    }
}

// Writes the settings as words that modify reads back, section by section. Each part's own words
// follow the section or group that hands them to that part, so the order of this list matters.
QStringList PlotItemScaleBox::getCommandSwitches() const {
    auto vec = [](const char* word, const DVect3& v) { return QLatin1String(word) + ' ' + vectorwords::text(v); };
    QStringList w = PlotItem::getCommandSwitches();
    w << QStringLiteral("rangescale") << QStringLiteral("autorange ") + onOff(autoRange_) << vec("min", modelMin_)
      << vec("max", modelMax_) << QStringLiteral("margin ") + numberText(margin_) << QStringLiteral("caption")
      << rangeCaption_.getCommandSwitches();
    w << QStringLiteral("axesscale ") + onOff(showAxes_) << QStringLiteral("label ") + onOff(showAxesLabels_)
      << axes_.getCommandSwitches();
    w << QStringLiteral("boxscale ") + onOff(showBox_) << box_.getCommandSwitches();
    w << QStringLiteral("gridscale") << QStringLiteral("major ") + onOff(showMajor_)
      << QStringLiteral("autoscale ") + onOff(autoMajor_) << numberText(majorScale_) << majorLine_.getCommandSwitches();
    w << QStringLiteral("minor ") + onOff(showMinor_) << QStringLiteral("autoscale ") + onOff(autoMinor_)
      << numberText(minorScale_) << minorLine_.getCommandSwitches();
    // The automatic switch is written before the number, because reading "autoscale off" resets
    // the exponent to 0 and would wipe out a value read earlier.
    w << QStringLiteral("label ") + onOff(showLabels_) << QStringLiteral("autoscale ") + onOff(autoExponent_)
      << QString::number(exponent_) << labels_.getCommandSwitches() << labelLine_.getCommandSwitches();
    w << QStringLiteral("front ") + onOff(showFront_) << QStringLiteral("caption")
      << scaleCaption_.getCommandSwitches();
    return w;
}

QStringList PlotItemScaleBox::getHelp() const {
    return PlotItem::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemscalebox.txt"));
}

// ---- control panel

void PlotItemScaleBox::addGridPanel(QWidget* parent, AWList* list, bool major) {
    // Builds the row for one of the two grids; major selects the members, slots and signals
    // throughout, so both rows stay alike.
    const QString which = major ? QStringLiteral("major") : QStringLiteral("minor");
    AttributeWidget* w =
        AttributeWidget::addRow(major ? tr("Major grid") : tr("Minor grid"),
                                QStringLiteral("Specifies\\indicates the display state of the %1 grid.  Contains "
                                               "sub-attributes for specification of: line color, style, and "
                                               "thickness, and grid scaling")
                                    .arg(which),
                                parent);
    w->addBoolTool(major ? showMajor_ : showMinor_);
    if (major)
        w->boolConnect(this, SLOT(setShowGridMajorBool(bool)), SIGNAL(showGridMajorBoolChanged(bool)));
    else
        w->boolConnect(this, SLOT(setShowGridMinorBool(bool)), SIGNAL(showGridMinorBoolChanged(bool)));
    w->addStretchTool(1);
    AttLine& line = major ? majorLine_ : minorLine_;
    AttributeWidget* lineTools = line.addControls(nullptr, line.getName());
    w->addContentWidget(lineTools);
    AttributeWidget* scale =
        subPanel(w, tr("Scale"),
                 QStringLiteral("Specifies\\indicates auto or manual grid scaling.  When unchecked (manual scaling), "
                                "the interval value may be set by the user"));
    scale->addBoolTool(major ? autoMajor_ : autoMinor_);
    scale->addLabelTool(tr("auto, Interval="));
    scale->addDoubleTool(major ? majorScale_ : minorScale_, -largest, largest);
    if (major) {
        scale->boolConnect(this, SLOT(setAutoGridMajorBool(bool)), SIGNAL(autoGridMajorBoolChanged(bool)));
        scale->doubleConnect(this, SLOT(setGridMajorScale(double)), SIGNAL(gridMajorScaleChanged(double)));
    } else {
        scale->boolConnect(this, SLOT(setAutoGridMinorBool(bool)), SIGNAL(autoGridMinorBoolChanged(bool)));
        scale->doubleConnect(this, SLOT(setGridMinorScale(double)), SIGNAL(gridMinorScaleChanged(double)));
    }
    scale->boolEnabled(2, true); // the interval is edited while the scale is manual
    // The line tools and the scale tools can be used while this grid is shown: the state is set
    // once here and then follows the grid's signal.
    for (QWidget* child : {static_cast<QWidget*>(lineTools), static_cast<QWidget*>(scale)}) {
        child->setEnabled(major ? showMajor_ : showMinor_);
        connect(this, major ? &PlotItemScaleBox::showGridMajorBoolChanged : &PlotItemScaleBox::showGridMinorBoolChanged,
                child, &QWidget::setEnabled);
    }
    *list << w;
}

// Builds the panel rows and ties each tool to a setter and its signal, so commands and panel stay
// in step. Building it also changes the item: arrows go off and automatic range goes on.
AWList PlotItemScaleBox::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* boxPanel = AttributeWidget::addRow(
        tr("Box"),
        QStringLiteral("Specifies\\indicates the display state of the box.  Contains sub-attributes for "
                       "specification of: colors, fill, wireframe (on or off, thickness), backface culling, "
                       "lighting, offset, and cutline."),
        parent);
    boxPanel->addBoolTool(showBox_);
    boxPanel->boolConnect(this, SLOT(setShowBoxBool(bool)), SIGNAL(showBoxBoolChanged(bool)));
    boxPanel->addStretchTool(1);
    // The casts give both elements the common base type that the braced list needs; the box's
    // colours and its polygon settings can then share one loop.
    for (Attribute* a :
         {static_cast<Attribute*>(box_.getList()), static_cast<Attribute*>(box_.getPolygonAttribute())}) {
        AttributeWidget* tools = a->addControls(nullptr, a->getName());
        boxPanel->addContentWidget(tools);
        tools->setEnabled(showBox_);
        connect(this, &PlotItemScaleBox::showBoxBoolChanged, tools, &QWidget::setEnabled);
    }
    list << boxPanel;

    addGridPanel(parent, &list, false);
    addGridPanel(parent, &list, true);

    AttributeWidget* front = AttributeWidget::addRow(
        tr("Front?"), QStringLiteral("Specifies\\indicates whether to render the box front (unchecked = off)"), parent);
    front->addBoolTool(showFront_);
    front->boolConnect(this, SLOT(setShowFrontBool(bool)), SIGNAL(showFrontBoolChanged(bool)));
    front->addStretchTool(1);
    list << front;

    AttributeWidget* labels = AttributeWidget::addRow(
        tr("Labels"),
        QStringLiteral("Specifies\\indicates whether to include labels for the values at each major grid "
                       "interval.  Contains sub-attributes for specification of: line color, style, and "
                       "thickness, text size, font, and style, colors, and a toggle for exponiential notation "),
        parent);
    labels->addBoolTool(showLabels_);
    labels->boolConnect(this, SLOT(setShowLabelsBool(bool)), SIGNAL(showLabelsBoolChanged(bool)));
    labels->addStretchTool(1);
    labels->addContentWidget(labelLine_.addControls(nullptr, labelLine_.getName()));
    for (Attribute* a : {static_cast<Attribute*>(labels_.getText()), static_cast<Attribute*>(labels_.getList())})
        labels->addContentWidget(a->addControls(nullptr, a->getName()));
    AttributeWidget* exponent =
        subPanel(labels, tr("Exponent"),
                 QStringLiteral("Specifies\\indicates auto or manual use of exponential labeling.  When unchecked "
                                "(manual), the exponent value may be set by the user"));
    exponent->addBoolTool(autoExponent_);
    exponent->boolConnect(this, SLOT(setAutoExponentBool(bool)), SIGNAL(autoExponentBoolChanged(bool)));
    exponent->addLabelTool(tr("auto, value="));
    QSpinBox* value = exponent->addIntTool(exponent_, -100, 100);
    exponent->intConnect(this, SLOT(setExponent(int)), SIGNAL(exponentChanged(int)));
    exponent->addStretchTool(1);
    value->setEnabled(!autoExponent_);
    // The number can be edited while the exponent is manual, hence the inverted flag; an automatic
    // exponent still updates the shown value through its signal.
    connect(this, &PlotItemScaleBox::autoExponentBoolChanged, value, [value](bool on) { value->setEnabled(!on); });
    list << labels;

    AttributeWidget* arrows = AttributeWidget::addRow(
        tr("Arrows"),
        QStringLiteral("Specifies\\indicates whether to include axis-labeled arrows on the item.  Contains "
                       "sub-attributes for specification of: axis colors and label inclusion."),
        parent);
    arrows->addBoolTool(showAxes_);
    arrows->boolConnect(this, SLOT(setShowAxesBool(bool)), SIGNAL(showAxesBoolChanged(bool)));
    arrows->addStretchTool(1);
    AttributeWidget* arrowLabels =
        subPanel(arrows, tr("Labels"),
                 QStringLiteral(
                     "Specifies\\indicates whether to display axis labels for the axis arrows appearing on the item."));
    arrowLabels->addBoolTool(showAxesLabels_);
    arrowLabels->boolConnect(this, SLOT(setShowAxesLabelsBool(bool)), SIGNAL(showAxesLabelsBoolChanged(bool)));
    QList<AttributeWidget*> arrowPanels{arrowLabels};
    for (int i = 0; i < 3; ++i) {
        const QChar letter('X' + i);
        AttributeWidget* colour =
            subPanel(arrows, QStringLiteral("%1 Color").arg(letter),
                     QStringLiteral("Specifies\\indicates the %1-axis color.").arg(letter.toLower()));
        AttLine* line = axes_.getAxisLine(i);
        colour->addColorTool(line->getColor());
        colour->colorConnect(line, SLOT(setColor(QColor)), SIGNAL(colorChanged(QColor)));
        arrowPanels << colour;
    }
    for (AttributeWidget* sub : arrowPanels)
        connect(this, &PlotItemScaleBox::showAxesBoolChanged, sub, &QWidget::setEnabled);
    list << arrows;
    // a panel built shows no arrows
    showAxes_ = false;
    // Sent after the connections above, so the arrow sub-panels are disabled along with the
    // change.
    emit showAxesBoolChanged(false);
    emit changed();

    AttributeWidget* range = AttributeWidget::addRow(
        tr("Range"),
        QStringLiteral("Specifies\\indicates automatic or manual control of the grid range.  Sub-attributes "
                       "provide specification of: the minimum  and maximum x, y, and z values for the grid, and "
                       "the grid margin (its size and distance from the model items plotted"),
        parent);
    range->addBoolTool(autoRange_);
    range->boolConnect(this, SLOT(setAutoRangeBool(bool)), SIGNAL(autoRangeBoolChanged(bool)));
    range->addLabelTool(tr("auto, Margin="));
    range->addDoubleTool(margin_, -largest, largest);
    range->doubleConnect(this, SLOT(setRangeMargin(double)), SIGNAL(rangeMarginChanged(double)));
    AttributeWidget* min = subPanel(
        range, tr("Min"), QStringLiteral("Specifies\\indicates the minimum x, y, and z values of the grid's range."));
    min->addDVectTool(modelMin_);
    min->dvectConnect(this, SLOT(setModelMin(DVect3)), SIGNAL(modelMinChanged(DVect3)));
    AttributeWidget* max = subPanel(
        range, tr("Max"), QStringLiteral("Specifies\\indicates the maximum x, y, and z values of the grid's range."));
    max->addDVectTool(modelMax_);
    max->dvectConnect(this, SLOT(setModelMax(DVect3)), SIGNAL(modelMaxChanged(DVect3)));
    for (AttributeWidget* sub : {min, max}) {
        sub->setEnabled(!autoRange_);
        connect(this, &PlotItemScaleBox::autoRangeBoolChanged, sub, [sub](bool on) { sub->setEnabled(!on); });
    }
    list << range;
    // a panel built follows the model extent
    autoRange_ = true;
    // Sent after the minimum and maximum panels are connected, so both are disabled while the
    // range follows the model.
    emit autoRangeBoolChanged(true);
    regenerateRequired(true);

    list << PlotItem::addControls(parent);
    return list;
}

AWList PlotItemScaleBox::addCaptionControls(QWidget* parent) {
    AWList list = PlotItem::addCaptionControls(parent);
    list << scaleCaption_.addControls(parent, tr("Scale"));
    list << rangeCaption_.addControls(parent, tr("Range"));
    return list;
}

// ---- plot file

void PlotItemScaleBox::save(QDataStream& stream) const {
    // The order of writing is the block's format and must match restore exactly. The minor grid's
    // flags, spacing and line come before the major grid's, the reverse of the order used in the
    // command words.
    PlotItem::save(stream);
    SaveBlock block(stream, 0, QStringLiteral("PlotItemScaleBox"));
    stream << autoRange_ << modelMin_.x() << modelMin_.y() << modelMin_.z() << modelMax_.x() << modelMax_.y()
           << modelMax_.z() << margin_;
    rangeCaption_.save(stream);
    stream << showAxes_ << showAxesLabels_;
    axes_.save(stream);
    stream << showBox_;
    box_.save(stream);
    stream << showMinor_ << showMajor_ << autoMinor_ << autoMajor_ << minorScale_ << majorScale_;
    minorLine_.save(stream);
    majorLine_.save(stream);
    stream << showLabels_;
    labels_.save(stream);
    stream << autoExponent_ << qint32(exponent_);
    labelLine_.save(stream);
    stream << showFront_;
    scaleCaption_.save(stream);
}

// Reads the block in the order save wrote it and applies the values through the setters, so
// signals, limits and derived values follow as for a change by the user.
void PlotItemScaleBox::restore(QDataStream& stream) {
    PlotItem::restore(stream);
    RestoreBlock block(stream, 0, QStringLiteral("PlotItemScaleBox"));
    // Called after each group of plain values and before they reach a setter, so a short or failed
    // read is not taken for settings.
    auto check = [&stream] {
        if (stream.status() != QDataStream::Ok) throw Exception("The scale box's block is damaged.");
    };
    bool b = false;
    double x = 0, y = 0, z = 0, d = 0;
    stream >> b >> x >> y >> z;
    check();
    setAutoRangeBool(b);
    // Between this call and setModelMax the corners may be in reverse order; updateBox sorts them,
    // so the intermediate state is harmless.
    setModelMin(DVect3(x, y, z));
    stream >> x >> y >> z >> d;
    check();
    setModelMax(DVect3(x, y, z));
    setRangeMargin(d);
    rangeCaption_.restore(stream);
    bool b2 = false;
    stream >> b >> b2;
    check();
    setShowAxesBool(b);
    setShowAxesLabelsBool(b2);
    axes_.restore(stream);
    stream >> b;
    check();
    setShowBoxBool(b);
    box_.restore(stream);
    bool b3 = false, b4 = false;
    double d2 = 0;
    stream >> b >> b2 >> b3 >> b4 >> d >> d2;
    check();
    setShowGridMinorBool(b);
    setShowGridMajorBool(b2);
    setAutoGridMinorBool(b3);
    setAutoGridMajorBool(b4);
    setGridMinorScale(d);
    setGridMajorScale(d2);
    minorLine_.restore(stream);
    majorLine_.restore(stream);
    stream >> b;
    check();
    setShowLabelsBool(b);
    labels_.restore(stream);
    qint32 e = 0;
    stream >> b >> e;
    check();
    // An exponent that save could not have written counts as damage, instead of being limited by
    // setExponent.
    if (e < -exponentLimit || e > exponentLimit) throw Exception("The scale box's block is damaged.");
    // The mode must come before the number, since switching to manual sets the exponent to 0.
    setAutoExponentBool(b);
    setExponent(e);
    labelLine_.restore(stream);
    stream >> b;
    check();
    setShowFrontBool(b);
    scaleCaption_.restore(stream);
    updateBox();
}

} // namespace morvel3d
