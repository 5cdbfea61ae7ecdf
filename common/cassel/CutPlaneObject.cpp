/*
 * Holds the state shared by all kinds of cut and turns edits, commands, saved blocks and mouse
 * drags into changes of one geometry. Each plane has two normals: the one given by the user, kept
 * here for comparing and saving, and the unit normal of the geometry, used for dip, captions and
 * drawing. Changes of a single normal pass through setNormalFrom, which keeps the two in step and
 * sends the signals. A drag must begin with interactiveStart, because later moves and an abort
 * work from the origin and normals recorded there.
 */
#include "cassel/CutPlaneObject.h"

#include "cassel/AttText.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/GlConstants.h"
#include "cassel/LegendBase.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "gorsk/Angle.h"
#include "morvel/IParse.h"

#include <QColor>
#include <QDataStream>
#include <QPainter>

#include <cmath>
#include <typeinfo>

namespace morvel3d {

namespace {
// Radians in one degree: multiplying by it gives radians, dividing by it gives degrees.
constexpr double degree = 0.017453292519943295;

// A NaN length fails the first test and an infinite one the second, so neither reaches the
// geometry.
bool usable(const DVect3& v) {
    const double m = v.mag();
    return m > 0 && std::isfinite(m);
}
} // namespace

CutPlaneObject::CutPlaneObject(CPPlane* geometry, QObject* parent)
    : QObject(parent), geometry_(geometry), normalCaption_(std::make_unique<AttText>()),
      dipCaption_(std::make_unique<AttText>()) {
    // All slots are filled, not just the first planeCount(), so getNormalUser has a value for each
    // index it accepts.
    for (int i = 0; i < CPPlane::maximumPlanes; ++i)
        user_[i] = geometry_->getNormal(i);
    LegendBase::setDefaultFont(normalCaption_.get());
    normalCaption_->setBool(false);
    connect(normalCaption_.get(), &Attribute::changed, this, &CutPlaneObject::announce);
    LegendBase::setDefaultFont(dipCaption_.get());
    dipCaption_->setBool(false);
    connect(dipCaption_.get(), &Attribute::changed, this, &CutPlaneObject::announce);
}

CutPlaneObject::~CutPlaneObject() = default;

void CutPlaneObject::announce() {
    emit changed();
    emit renderRequired();
}

// An index outside the array falls back to plane 0 instead of reading past the end.
DVect3 CutPlaneObject::getNormalUser(int index) const {
    return user_[index >= 0 && index < CPPlane::maximumPlanes ? index : 0];
}

double CutPlaneObject::getDip(int index) const { return Orientation3(getNormal(index)).getDip() / degree; }

double CutPlaneObject::getDipDirection(int index) const {
    return Orientation3(getNormal(index)).getDipDirection() / degree;
}

void CutPlaneObject::planeChanged(int, PlaneChange) {}

// The comparison is with the user normal, so going from (0,0,1) to (0,0,2) counts as a change
// although the unit normal stays the same. The geometry is updated before any signal, so listeners
// read the new values, and the hook for derived kinds runs last.
void CutPlaneObject::setNormalFrom(int index, const DVect3& normal, PlaneChange what) {
    if (index < 0 || index >= planeCount() || !usable(normal) || normal == user_[index]) return;
    user_[index] = normal;
    geometry_->setNormal(index, normal);
    emit normalsChanged();
    announce();
    planeChanged(index, what);
}

void CutPlaneObject::setNormal(int index, const DVect3& normal) { setNormalFrom(index, normal, PlaneChange::normal); }

// The dip direction is read back from the present normal and kept. The user normal is replaced by
// the vector computed from the two angles, so a length the user gave is not preserved.
void CutPlaneObject::setDip(int index, double degrees) {
    if (!std::isfinite(degrees)) return;
    setNormalFrom(index, Orientation3::getNormFromDipDD(degrees * degree, getDipDirection(index) * degree),
                  PlaneChange::dip);
}

void CutPlaneObject::setDipDirection(int index, double degrees) {
    if (!std::isfinite(degrees)) return;
    setNormalFrom(index, Orientation3::getNormFromDipDD(getDip(index) * degree, degrees * degree),
                  PlaneChange::dipDirection);
}

// The geometry works out the normals from the view, and they then become the user normals too,
// replacing whatever was typed before.
void CutPlaneObject::initialize(const DVect3& origin, const DVect3& a, const DVect3& b) {
    geometry_->initialize(origin, a, b);
    for (int i = 0; i < CPPlane::maximumPlanes; ++i)
        user_[i] = geometry_->getNormal(i);
    emit originChanged(origin);
    emit normalsChanged();
    announce();
}

void CutPlaneObject::copy(const CutPlaneObject* other) {
    if (!other || other == this) return;
    setName(other->name_);
    setCaption(other->caption_);
    normalCaption_->copy(other->normalCaption_.get());
    dipCaption_->copy(other->dipCaption_.get());
    geometry_->copy(other->geometry_.get());
    // User normals are matched by index, which has a meaning only between cuts of exactly the same
    // class.
    if (typeid(*other) == typeid(*this))
        for (int i = 0; i < CPPlane::maximumPlanes; ++i)
            user_[i] = other->user_[i];
    emit originChanged(getOrigin());
    emit normalsChanged();
    announce();
}

void CutPlaneObject::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    emit nameChanged(name, this);
    announce();
}

void CutPlaneObject::setCaption(bool on) {
    if (on == caption_) return;
    caption_ = on;
    emit captionChanged(on);
    announce();
}

void CutPlaneObject::emitSnapToNormal(int index) {
    if (index < 0 || index >= planeCount()) return;
    const DVect3 n = getNormal(index);
    // The flag is kept per plane: calls for plane 0 give n, -n, n in turn, whatever is asked of
    // plane 1 in between.
    emit snapToNormal(snapBack_[index] ? -n : n);
    snapBack_[index] = !snapBack_[index];
}

void CutPlaneObject::setOrigin(const DVect3& origin) {
    // A NaN origin is unequal to everything and passes the first test, so the length test is what
    // refuses it.
    if (origin == getOrigin() || !std::isfinite(origin.mag())) return;
    geometry_->setOrigin(origin);
    emit originChanged(origin);
    announce();
}

bool CutPlaneObject::modify(morvel::IParse& parse) {
    bool any = false;
    // Reads as many keywords as follow one another and reports whether there was at least one. A
    // caller that repeats the call until it gives false therefore stops at the first word not
    // known here.
    for (;;) {
        switch (parse.matchKeyword(QStringLiteral("origin,name,caption"))) {
        case 1: {
            const double x = parse.requireDouble(-1e300, 1e300);
            const double y = parse.requireDouble(-1e300, 1e300);
            const double z = parse.requireDouble(-1e300, 1e300);
            setOrigin(DVect3(x, y, z));
            break;
        }
        case 2:
            setName(parse.requireString());
            break;
        case 3:
            setCaption(parse.requireOnOff());
            break;
        default:
            return any;
        }
        any = true;
    }
}

QStringList CutPlaneObject::getCommandSwitches() const {
    const DVect3 o = getOrigin();
    // Seventeen significant digits are enough for a double to be read back exactly.
    QStringList words{QStringLiteral("origin"), QString::number(o.x(), 'g', 17), QString::number(o.y(), 'g', 17),
                      QString::number(o.z(), 'g', 17)};
    if (!name_.isEmpty()) words << QStringLiteral("name") << QLatin1Char('"') + name_ + QLatin1Char('"');
    words << QStringLiteral("caption") << (caption_ ? QStringLiteral("on") : QStringLiteral("off"));
    return words;
}

QStringList CutPlaneObject::getHelp() const {
    return utility::getFileContents(QStringLiteral(":/doc/cmd_cutplaneobject.txt"));
}

void CutPlaneObject::save(QDataStream& stream) const {
    SaveBlock block(stream, 2, QStringLiteral("CutPlaneObject"));
    const DVect3 o = getOrigin();
    stream << name_ << caption_ << o.x() << o.y() << o.z() << qint32(planeCount());
    // The normals are saved as given, not as unit vectors, so restoring them through setNormal
    // rebuilds both forms.
    for (int i = 0; i < planeCount(); ++i)
        stream << user_[i].x() << user_[i].y() << user_[i].z();
    normalCaption_->save(stream);
    dipCaption_->save(stream);
}

void CutPlaneObject::restore(QDataStream& stream) {
    RestoreBlock block(stream, 2, QStringLiteral("CutPlaneObject"));
    QString name;
    bool caption = true;
    double x = 0, y = 0, z = 0;
    qint32 count = 0;
    stream >> name >> caption >> x >> y >> z >> count;
    // The count is checked before the loop so that a damaged one cannot drive it past the most
    // planes a cut can have.
    if (stream.status() != QDataStream::Ok || count < 0 || count > CPPlane::maximumPlanes)
        throw Exception("The cut plane's block is damaged.");
    setName(name);
    setCaption(caption);
    setOrigin(DVect3(x, y, z));
    for (int i = 0; i < count; ++i) {
        stream >> x >> y >> z;
        if (stream.status() != QDataStream::Ok) throw Exception("The cut plane's block is damaged.");
        // An index at or beyond planeCount() is ignored by setNormal, but its three numbers have
        // been read, so the captions after it are still found at the right place.
        setNormal(i, DVect3(x, y, z));
    }
    normalCaption_->restore(stream);
    if (block.version() >= 2) dipCaption_->restore(stream);
}

void CutPlaneObject::renderCaption(QPainter& painter, LegendBase* legend) {
    if (!legend || !caption_) return;
    legend->setAttText(legend->getCaptionText());
    if (!name_.isEmpty()) legend->add(painter, name_, 1, true);
    const auto f = [](double v) { return QString::number(v, 'f', 3); };
    for (int i = 0; i < planeCount(); ++i) {
        // The number carries its own leading space, giving "Normal 2:" for a wedge's second plane
        // and plain "Normal:" for a cut with one plane.
        const QString k = planeCount() > 1 ? QStringLiteral(" %1").arg(i + 1) : QString();
        if (normalCaption_->getBool()) {
            const DVect3 n = getNormal(i);
            legend->setAttText(normalCaption_.get());
            legend->add(painter, QStringLiteral("Normal%1: (%2,%3,%4)").arg(k, f(n.x()), f(n.y()), f(n.z())), 2, true);
        }
        if (dipCaption_->getBool()) {
            legend->setAttText(dipCaption_.get());
            legend->add(painter, QStringLiteral("Dip/DD%1: %2 %3").arg(k, f(getDip(i)), f(getDipDirection(i))), 2,
                        true);
        }
    }
}

AWList CutPlaneObject::addControls(QWidget* parent) {
    auto* w = AttributeWidget::addRow(tr("Name"), parent);
    w->addTextTool(name_);
    w->textConnect(this, SLOT(setName(QString)), SIGNAL(nameChanged(QString, morvel3d::CutPlaneObject*)));
    return {w};
}

AWList CutPlaneObject::addCaptionControls(QWidget* parent) {
    auto* w = AttributeWidget::addRow(tr("Caption"), parent);
    w->addBoolTool(caption_);
    w->boolConnect(this, SLOT(setCaption(bool)), SIGNAL(captionChanged(bool)));
    return {w, normalCaption_->addControls(parent, tr("Normal")), dipCaption_->addControls(parent, tr("Dip/DD"))};
}

CutPlaneObject::ScreenFrame CutPlaneObject::screenFrame(RenderTarget* target, const DVect3& position) {
    ScreenFrame f;
    f.window = target->realToWindow(position);
    // Stepping one pixel at the same window depth and going back to model space gives the size of
    // a pixel at this point, which under perspective depends on the depth.
    f.right = target->windowToReal(f.window + DVect3(1, 0, 0)) - position;
    f.up = target->windowToReal(f.window + DVect3(0, 1, 0)) - position;
    // towards the viewer: window depth falls
    const DVect3 near = target->windowToReal(DVect3(f.window.x(), f.window.y(), f.window.z() * 0.5));
    const DVect3 toward = near - position;
    // At depth 0 halving changes nothing and the difference has no length, so the z axis stands in
    // and no division by zero occurs.
    f.toward = toward.mag() > 0.0 ? toward / toward.mag() : DVect3(0, 0, 1);
    return f;
}

DVect2 CutPlaneObject::originOnViewport(RenderTarget* target) const {
    // the origin's window point (y up) as a widget point, then in the viewport
    const DVect3 o = target->realToWindow(getOrigin());
    const int h = target->getWindowSize().height();
    // Window y counts up from the bottom and widget y down from the top: with a height of 600,
    // window y 0 becomes widget y 599.
    return target->windowToViewport(QPoint(int(std::lround(o.x())), h - 1 - int(std::lround(o.y()))));
}

int CutPlaneObject::getModeFromPosition(RenderTarget* target, const QPoint& pos) {
    if (!target) return 0;
    const QSize window = target->getWindowSize();
    const DVect2 m = target->windowToViewport(pos);
    // Integer division: a window 1280 pixels wide gives a radius of 20 pixels, one narrower than
    // 64 gives 0.
    if ((m - originOnViewport(target)).mag() <= window.width() / 64) {
        setInteractiveMessage(tr("Left Drag: Move Cut; Ctrl+Left Drag: Move Cut Normal"));
        return moveMode;
    }
    setInteractiveMessage(tr("Left Drag: 3D Rotate Cut; Ctrl+Left Drag: 2D Rotate Cut"));
    return rotateMode;
}

void CutPlaneObject::interactiveStart(RenderTarget* target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    InteractiveTarget::interactiveStart(target, button, modifiers);
    startOrigin_ = getOrigin();
    for (int i = 0; i < planeCount(); ++i) {
        // Turns start from the unit normals; the user normals are kept beside them so that an
        // abort can bring back the exact values given.
        startNormal_[i] = getNormal(i);
        startUser_[i] = user_[i];
    }
}

DVect3 CutPlaneObject::getStartNormal(int index) const {
    return index >= 0 && index < planeCount() ? startNormal_[index] : DVect3();
}

void CutPlaneObject::interactiveMove(RenderTarget* target) {
    if (!target || !isDragging()) return;
    const QPoint offset = getOffset();
    const bool control = getModifiers() & Qt::ControlModifier;
    // Taken at the start origin, not the present one, so the scale stays fixed during the drag and
    // the same pointer position gives the same result.
    const ScreenFrame f = screenFrame(target, startOrigin_);
    if (getMode() == moveMode) {
        // The start normal has unit length, so with 0.5 model units per pixel an upward offset of
        // 10 pixels moves the origin 5 units along it.
        if (control)
            setOrigin(startOrigin_ + startNormal_[0] * (offset.y() * f.up.mag()));
        else
            setOrigin(startOrigin_ + f.right * offset.x() + f.up * offset.y());
        return;
    }
    if (getMode() != rotateMode) return;
    const QSize window = target->getWindowSize();
    if (control) {
        // the angle swept round the origin's screen point (viewport pixels, y up)
        const DVect2 c = originOnViewport(target);
        const auto angleOf = [&](const QPoint& widget) {
            const DVect2 p = target->windowToViewport(widget) - c;
            return std::atan2(p.y(), p.x());
        };
        // A sweep across the half-turn where atan2 jumps does no harm: from 170 to -170 degrees
        // the difference is -340, the same turn as 20.
        const double angle = angleOf(getCurrentPoint()) - angleOf(getPressPoint());
        applyRotation(target, f.toward * angle);
        return;
    }
    // At least 1, so a window without size does not divide by zero. With a shorter side of 600, a
    // drag of 300 pixels turns by 90 degrees.
    const double side = std::max(1, std::min(window.width(), window.height()));
    const double angle = std::hypot(offset.x(), offset.y()) * M_PI / side;
    const DVect3 r = f.right.mag() > 0.0 ? f.right / f.right.mag() : DVect3(1, 0, 0);
    const DVect3 u = f.up.mag() > 0.0 ? f.up / f.up.mag() : DVect3(0, 1, 0);
    // The axis lies in the screen at right angles to the drag: a drag to the right turns about up,
    // a drag upward about minus right.
    const DVect3 axis = u * double(offset.x()) - r * double(offset.y());
    // The pointer is back where it was pressed. A zero rotation puts the start normals back, where
    // returning at once would leave the last turn standing.
    if (axis.mag() == 0.0) {
        applyRotation(target, DVect3());
        return;
    }
    applyRotation(target, axis / axis.mag() * angle);
}

void CutPlaneObject::interactiveAbort(RenderTarget* target) {
    // The drag is undone before the base class ends it; without a drag the start values may be old
    // and are not applied.
    if (isDragging()) {
        for (int i = 0; i < planeCount(); ++i)
            setNormal(i, startUser_[i]);
        setOrigin(startOrigin_);
    }
    InteractiveTarget::interactiveAbort(target);
}

// Turns from the recorded normals rather than the present ones, so successive moves do not add up.
// The results go in through setNormal and become the user normals as well.
void CutPlaneObject::applyRotation(RenderTarget* target, const DVect3& rotation) {
    for (int i = 0; i < planeCount(); ++i)
        setNormal(i, rotateAbout(target, rotation, startNormal_[i]));
}

DVect3 CutPlaneObject::rotateAbout(RenderTarget*, const DVect3& rotation, const DVect3& normal) const {
    const double angle = rotation.mag();
    // Written as a negated test so that a NaN angle also leaves the normal unchanged.
    if (!(angle > 0.0) || !std::isfinite(angle)) return normal;
    return utility::rotateAbout(rotation, normal, angle);
}

std::array<DVect3, 4> CutPlaneObject::renderPlaneSquare(RenderTarget* target, const DVect3& origin,
                                                        const DVect3& normal, double halfSize, const QColor& colour) {
    // The helper axis is changed near z because the cross product of nearly parallel vectors is
    // too short to give a dependable direction.
    const DVect3 a = normal.cross(std::fabs(normal.z()) < 0.9 ? DVect3(0, 0, 1) : DVect3(1, 0, 0)).unit() * halfSize;
    const DVect3 b = normal.cross(a);
    // Ordered round the edge, so the same corners serve as a quad and as a closed outline. For
    // normal (0,0,1), half size 2 and origin 0 they are (2,-2,0), (2,2,0), (-2,2,0), (-2,-2,0).
    const std::array<DVect3, 4> corners{origin - a - b, origin + a - b, origin + a + b, origin - a + b};
    target->setState(glLighting, false);
    target->setState(glCullFace, false);
    target->setState(glBlend, true);
    target->setBlendFunction(glSrcAlpha, glOneMinusSrcAlpha);
    target->setDepthMask(false);
    target->setColor(colour, 96);
    target->begin(RenderTarget::Quads);
    for (const DVect3& c : corners)
        target->setVertex(c);
    target->end();
    return corners;
}

void CutPlaneObject::interactiveRenderPlane(RenderTarget* target, int index) const {
    if (!target || index < 0 || index >= planeCount()) return;
    const DCube extent = target->getModelExtent();
    double size = 1.0;
    if (!extent.isEmpty()) {
        // Half the diagonal: an extent of 3 by 4 by 0 gives 2.5, hence a square of side 5 and a
        // normal line of 1.25. A zero or non-finite diagonal keeps the size of 1.
        const double d = (extent.upper() - extent.lower()).mag() * 0.5;
        if (d > 0.0 && std::isfinite(d)) size = d;
    }
    const DVect3 n = getNormal(index);
    const DVect3 o = getOrigin();
    // Paired with popAttributes at the end; the square, outline and normal change blending, depth
    // writes, line width and colour in between.
    target->pushAttributes(glAllAttribBits);
    const std::array<DVect3, 4> corners = renderPlaneSquare(target, o, n, size, QColor(255, 200, 0));
    // The square left depth writes off; the outline and normal are opaque and write depth again.
    target->setDepthMask(true);
    target->setLineWidth(2.0);
    target->setLineStipple(1, 0xFFFF);
    target->setColor(QColor(255, 160, 0), 255);
    target->begin(RenderTarget::LineLoop);
    for (const DVect3& c : corners)
        target->setVertex(c);
    target->end();
    target->setColor(QColor(200, 0, 0), 255);
    target->begin(RenderTarget::Lines);
    target->setVertex(o);
    target->setVertex(o + n * (size * 0.5));
    target->end();
    target->popAttributes();
}

} // namespace morvel3d
