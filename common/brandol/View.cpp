/*
 * Holds a camera as a centre, a distance, a magnification and three angles in degrees (dip, dip
 * direction, roll), and computes the normal, up and sideways vectors from the angles when asked.
 * Drags turn these vectors and convert them back to angles through setFrame and anglesOf. Setters
 * ignore values that are not finite or out of range, and announce a change with anythingChanged;
 * apply hands the state to a render target as projection and model-view matrices.
 */
#include "brandol/View.h"

#include "cassel/GlConstants.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QDataStream>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace morvel3d {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180.0;
// how long a timed sketch lasts, ms
constexpr int timedSketchMs = 500;

bool usable(double v) { return std::isfinite(v) && v > 0.0; }
bool finite(const DVect3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

double wrap360(double a) {
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    a = std::fmod(a, 360.0);
    if (a < 0.0) a += 360.0;
    // a value a rounding step below 360 is 0
    return a >= 360.0 - 1e-12 ? 0.0 : a;
}

// v turned about the unit axis k by angle (radians, right-handed).
DVect3 turned(const DVect3& v, const DVect3& k, double angle) {
    // Rodrigues' rotation formula; k must have unit length, or the result is scaled as well as
    // turned.
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + k.cross(v) * s + k * (k.dot(v) * (1.0 - c));
}

// The up vector at roll 0, perpendicular to getNormal() for the same angles. Dip 90 gives (0, 0,
// 1); dip 0 with direction 0 gives (0, -1, 0).
DVect3 unrolledUp(double dip, double dipDirection) {
    const double d = dip * degree, a = dipDirection * degree;
    return DVect3(-std::sin(a) * std::cos(d), -std::cos(a) * std::cos(d), std::sin(d));
}

} // namespace

View::View(QObject* parent) : QObject(parent), sketchTimer_(new QTimer(this)) {
    sketchTimer_->setSingleShot(true);
    sketchTimer_->setInterval(timedSketchMs);
    connect(sketchTimer_, &QTimer::timeout, this, [this] {
        timedSketch_ = false;
        emit sketchModeChanged(getSketchMode());
        emit anythingChanged();
    });
    // Gives the centre, rotation and distance their first values, with the fallback box if the
    // extent is empty.
    reset(true);
}

View::~View() = default;

void View::setViewMode(int mode) {
    if (mode < Parallel || mode > FirstPerson || mode == mode_) return;
    mode_ = mode;
    emit anythingChanged();
}

void View::setMinClipPlaneDistance(double percent) {
    if (!std::isfinite(percent)) return;
    percent = std::max(percent, 1e-3);
    if (percent == minClip_) return;
    minClip_ = percent;
    // Keeps the far plane beyond the near one: raising the minimum to 50 while the maximum is 20
    // makes the maximum 500. setMaxClipPlaneDistance instead ignores a value that would break this
    // order.
    if (maxClip_ <= minClip_) maxClip_ = minClip_ * 10.0;
    emit anythingChanged();
}

void View::setMaxClipPlaneDistance(double percent) {
    if (!std::isfinite(percent) || percent <= minClip_ || percent == maxClip_) return;
    maxClip_ = percent;
    emit anythingChanged();
}

// Half the height visible at the centre's distance; doubling the magnification halves it.
// setApparentViewRadius solves the same equation for the distance.
double View::getRadius() const { return distance_ * std::tan(0.5 * fieldOfView * degree) / magnification_; }

void View::setApparentViewRadius(double radius) {
    if (!usable(radius)) return;
    setDistance(radius * magnification_ / std::tan(0.5 * fieldOfView * degree));
}

void View::scaleView(double factor) {
    if (!usable(factor)) return;
    setDistance(distance_ * factor);
}

void View::setDistance(double distance) {
    if (!usable(distance) || distance == distance_) return;
    // In first person the centre moves along the line of sight instead of the eye. The eye has to
    // be read before distance_ changes.
    if (mode_ == FirstPerson) centre_ = getEye() - getNormal() * distance; // the eye stays
    distance_ = distance;
    emit anythingChanged();
}

void View::setMagnification(double magnification) {
    if (!usable(magnification) || magnification == magnification_) return;
    magnification_ = magnification;
    emit anythingChanged();
}

DVect3 View::normalised(const DVect3& rotation) {
    double dip = wrap360(rotation.x()), dipDirection = rotation.y(), roll = rotation.z();
    if (dip > 180.0) {
        // the same screen seen with dip 360 - δ from the opposite azimuth,
        // upside down
        dip = 360.0 - dip;
        dipDirection += 180.0;
        roll += 180.0;
    }
    return DVect3(dip, wrap360(dipDirection), wrap360(roll));
}

void View::setRotation(const DVect3& rotation) {
    if (!finite(rotation)) return;
    const DVect3 r = normalised(rotation);
    // Compared after normalising, so a roll of 370 in place of 10 announces nothing.
    if (r == rotation_) return;
    // Taken before the rotation changes, because the first-person centre is then placed from the
    // old eye along the new normal.
    const DVect3 eye = getEye();
    rotation_ = r;
    if (mode_ == FirstPerson) centre_ = eye - getNormal() * distance_;
    emit anythingChanged();
}

void View::rotate(const DVect3& increment) { setRotation(rotation_ + increment); }

void View::setCenter(const DVect3& centre) {
    if (!finite(centre) || centre == centre_) return;
    centre_ = centre;
    emit anythingChanged();
}

void View::setEye(const DVect3& eye) {
    if (!finite(eye)) return;
    const DVect3 towardEye = eye - centre_;
    const double d = towardEye.mag();
    // An eye on the centre gives no direction to look along and is ignored.
    if (!usable(d)) return;
    const DVect3 n = towardEye / d;
    // keep the roll: the new frame's up is the unrolled up of the new
    // normal turned by the old roll
    DVect3 a =
        anglesOf(n, unrolledUp(std::acos(std::clamp(n.z(), -1.0, 1.0)) / degree, std::atan2(n.x(), n.y()) / degree));
    a.z() = rotation_.z();
    // Written directly, since setRotation would in first person move the centre to hold the old
    // eye.
    rotation_ = normalised(a);
    distance_ = d;
    emit anythingChanged();
}

// The unit vector from the centre towards the eye. Dip 0 looks straight down, (0, 0, 1); dip 90
// with direction 90 gives (1, 0, 0).
DVect3 View::getNormal() const {
    const double d = rotation_.x() * degree, a = rotation_.y() * degree;
    return DVect3(std::sin(a) * std::sin(d), std::cos(a) * std::sin(d), std::cos(d));
}

DVect3 View::getUp() const {
    const DVect3 n = getNormal();
    const DVect3 u0 = unrolledUp(rotation_.x(), rotation_.y());
    // Sideways at roll 0. A positive roll turns up away from it: at roll 90, up is -r0.
    const DVect3 r0 = u0.cross(n);
    const double rho = rotation_.z() * degree;
    return (u0 * std::cos(rho) - r0 * std::sin(rho)).unit();
}

DVect3 View::getSideways() const { return getUp().cross(getNormal()).unit(); }

DVect3 View::anglesOf(const DVect3& normal, const DVect3& up) {
    const DVect3 n = normal.unit();
    const double dip = std::acos(std::clamp(n.z(), -1.0, 1.0)) / degree;
    const double horizontal = std::hypot(n.x(), n.y());
    // With a vertical normal, dip direction and roll turn about the same axis and cannot be told
    // apart, so the whole turn goes into the direction and the roll is 0.
    if (horizontal < 1e-12) {
        // looking straight down (or up): the dip direction takes the roll
        const double dipDirection =
            n.z() > 0.0 ? std::atan2(-up.x(), -up.y()) / degree : std::atan2(up.x(), up.y()) / degree;
        return DVect3(dip, wrap360(dipDirection), 0.0);
    }
    const double dipDirection = std::atan2(n.x(), n.y()) / degree;
    const DVect3 u0 = unrolledUp(dip, dipDirection);
    const DVect3 r0 = u0.cross(n);
    // Inverts getUp: there up·u0 is cos(roll) and up·r0 is -sin(roll), hence the minus.
    const double roll = std::atan2(-up.dot(r0), up.dot(u0)) / degree;
    return DVect3(dip, wrap360(dipDirection), wrap360(roll));
}

void View::setFrame(const DVect3& normal, const DVect3& up) {
    // re-orthogonalise against rounding of repeated small turns
    const DVect3 n = normal.unit();
    // Removes the part of up that lies along the normal; up must not be parallel to it, or nothing
    // remains to normalise.
    const DVect3 u = (up - n * n.dot(up)).unit();
    setRotation(anglesOf(n, u));
}

// The displacement is in the camera's axes, not the model's: x along the normal, y sideways, z up.
void View::translate(const DVect3& displacement) {
    if (!finite(displacement)) return;
    const DVect3 move = getNormal() * displacement.x() + getSideways() * displacement.y() + getUp() * displacement.z();
    setCenter(centre_ + move);
}

void View::rotateByDrag(const QPoint& from, const QPoint& to, const QSize& size, bool roll) {
    if (size.width() <= 0 || size.height() <= 0 || from == to) return;
    DVect3 n = getNormal(), u = getUp(), r = getSideways();
    if (roll) {
        const double cx = 0.5 * size.width(), cy = 0.5 * size.height();
        // Pixel rows grow downward, so y is flipped to make angles counter-clockwise.
        const double a0 = std::atan2(cy - from.y(), from.x() - cx);
        // Crossing the ±180° line does no harm: from 179° to -179° the difference is -358, and the
        // roll of +358 wraps to the same as -2.
        const double a1 = std::atan2(cy - to.y(), to.x() - cx);
        // the picture turns with the mouse: counter-clockwise is a negative
        // roll
        rotate(DVect3(0.0, 0.0, -(a1 - a0) / degree));
        return;
    }
    // a drag across the whole viewport turns the scene by 180°: right turns
    // its front to the right (the camera turns the other way about the
    // screen's up), down turns its front down
    const double horizontal = pi * (to.x() - from.x()) / size.width();
    const double vertical = pi * (to.y() - from.y()) / size.height();
    n = turned(n, u, -horizontal);
    // Sideways is recomputed from the turned normal, so that the second turn's axis is
    // perpendicular to both vectors; up was the first turn's axis and did not change.
    r = u.cross(n);
    n = turned(n, r, -vertical);
    u = turned(u, r, -vertical);
    setFrame(n, u);
}

void View::translateByDrag(const QPoint& from, const QPoint& to, const QSize& size, const DVect3& offset) {
    if (size.height() <= 0) return;
    // Model units per pixel at the centre's distance: a radius of 10 over 400 pixels gives 0.05.
    const double pixel = 2.0 * getRadius() / size.height();
    const double dx = (to.x() - from.x()) * pixel, dy = (to.y() - from.y()) * pixel;
    // the scene follows the mouse: the camera moves the other way
    translate(DVect3(offset.x(), offset.y() - dx, offset.z() + dy));
}

void View::wheelStep(int delta, bool fine) {
    if (delta == 0) return;
    // Qt reports 120 for a usual wheel notch. A delta of 120 scales the distance by 1 / 1.1, about
    // 0.909, and -120 by 1.1, so opposite notches cancel.
    scaleView(std::pow(fine ? 1.02 : 1.1, -delta / 120.0));
}

void View::setDragging(bool dragging) { dragging_ = dragging; }

void View::reset(bool fit) {
    rotation_ = defaultRotation();
    magnification_ = 1.0;
    // Without fit, the centre and distance are kept.
    if (fit) {
        DCube box = extent_;
        if (box.isEmpty()) box = DCube(DVect3(-0.5), DVect3(0.5));
        centre_ = box.centre();
        // Half the diagonal: a 3 by 4 by 12 box has diagonal 13, so half is 6.5 and the radius
        // 7.15. A single point has half 0 and gets radius 1.
        const double half = 0.5 * box.size().mag();
        // the model's bounding sphere with a tenth to spare
        const double radius = half > 0.0 ? 1.1 * half : 1.0;
        distance_ = radius / std::tan(0.5 * fieldOfView * degree);
    }
    emit anythingChanged();
}

void View::snapToNormal(const DVect3& normal) {
    const double length = normal.mag();
    // Written as a negation so that a NaN length is turned away too.
    if (!(length > 0.0) || !std::isfinite(length)) return;
    const DVect3 n = normal / length;
    const double dip = std::acos(std::clamp(n.z(), -1.0, 1.0)) * 180.0 / M_PI;
    const double direction = std::atan2(n.x(), n.y()) * 180.0 / M_PI;
    setRotation(DVect3(dip, direction, 0.0));
}

void View::snap(double step) {
    if (!usable(step)) return;
    const DVect3 r = rotation_;
    // With step 45, (50, 100, 20) becomes (45, 90, 0); 350 rounds to 360, which setRotation wraps
    // to 0.
    setRotation(
        DVect3(std::round(r.x() / step) * step, std::round(r.y() / step) * step, std::round(r.z() / step) * step));
}

void View::setSketchMode(bool on) {
    if (on == sketch_) return;
    sketch_ = on;
    emit sketchModeChanged(getSketchMode());
}

void View::startTimedSketch() {
    timedSketch_ = true;
    // Starting a running timer restarts it, so repeated calls prolong the sketch until 500 ms
    // after the last one.
    sketchTimer_->start();
    emit sketchModeChanged(true);
}

// The clip settings are percentages of the viewing distance: 1 at distance 200 gives 2, so the
// planes move with the zoom.
double View::nearDistance() const { return distance_ * minClip_ / 100.0; }

double View::farDistance() const { return distance_ * maxClip_ / 100.0; }

void View::apply(RenderTarget* target, const QSize& size) const {
    const double aspect = size.height() > 0 && size.width() > 0 ? double(size.width()) / size.height() : 1.0;
    target->setMatrixMode(glProjection);
    target->loadIdentity();
    if (mode_ == Parallel) {
        const double h = getRadius();
        target->setOrtho(-h * aspect, h * aspect, -h, h, nearDistance(), farDistance());
    } else {
        // Magnification divides the tangent, not the angle, so the height seen at the centre
        // equals that of the parallel mode.
        const double fovy = 2.0 * std::atan(std::tan(0.5 * fieldOfView * degree) / magnification_) / degree;
        target->setPerspective(fovy, aspect, nearDistance(), farDistance());
    }
    target->setMatrixMode(glModelView);
    target->loadIdentity();
    target->lookAt(getEye(), centre_, getUp());
}

// Copies the camera only; the extent, the sketch state and the dragging flag stay this view's own.
void View::assign(const View& other) {
    centre_ = other.centre_;
    rotation_ = other.rotation_;
    distance_ = other.distance_;
    magnification_ = other.magnification_;
    mode_ = other.mode_;
    minClip_ = other.minClip_;
    maxClip_ = other.maxClip_;
    emit anythingChanged();
}

void View::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("View"));
    // restore reads the values in this same order; the mode is written as qint32 to fix its size
    // in the stream.
    stream << centre_.x() << centre_.y() << centre_.z() << rotation_.x() << rotation_.y() << rotation_.z() << distance_
           << magnification_ << qint32(mode_) << minClip_ << maxClip_;
}

void View::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("View"));
    double c[3], r[3], d = 0, m = 0, lo = 0, hi = 0;
    qint32 mode = 0;
    stream >> c[0] >> c[1] >> c[2] >> r[0] >> r[1] >> r[2] >> d >> m >> mode >> lo >> hi;
    block.end();
    const DVect3 centre(c[0], c[1], c[2]), rotation(r[0], r[1], r[2]);
    // Everything is checked before a member is written, so a refused block leaves the view as it
    // was.
    if (!finite(centre) || !finite(rotation) || !usable(d) || !usable(m) || mode < Parallel || mode > FirstPerson ||
        !usable(lo) || !std::isfinite(hi) || hi <= lo)
        throw Exception("The View block holds values out of range.");
    centre_ = centre;
    rotation_ = normalised(rotation);
    distance_ = d;
    magnification_ = m;
    mode_ = mode;
    minClip_ = lo;
    maxClip_ = hi;
    emit anythingChanged();
}

QStringList View::getCommandSwitches() const {
    const auto n = [](double v) { return QString::number(v, 'g', 15); };
    // Indexed by the mode number, so the order must follow the mode values.
    static const char* const modes[] = {"parallel", "model", "firstperson"};
    const int mode = mode_ >= Parallel && mode_ <= FirstPerson ? mode_ : Model;
    return {QStringLiteral("center %1 %2 %3").arg(n(centre_.x()), n(centre_.y()), n(centre_.z())),
            QStringLiteral("rotation %1 %2 %3").arg(n(rotation_.x()), n(rotation_.y()), n(rotation_.z())),
            QStringLiteral("distance %1").arg(n(distance_)),
            QStringLiteral("magnification %1").arg(n(magnification_)),
            QStringLiteral("mode %1").arg(QLatin1String(modes[mode])),
            QStringLiteral("clip %1 %2").arg(n(minClip_), n(maxClip_))};
}

} // namespace morvel3d
