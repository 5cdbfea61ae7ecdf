/*
 * Clips vertices, faces and edges to an axis-aligned box and keeps that box in step with commands,
 * saved blocks and controls. Commands, restore, copy and the controls all change it through the
 * setters, which do nothing when the value is the same and otherwise emit their own signal first
 * and changed last. Clipping turns the two corners into six inward half-spaces and passes the
 * shape through them in turn, so lower must not exceed upper on any axis; setCorners ensures this
 * by sorting.
 */
#include "cassel/ClipBox.h"

#include "cassel/AttText.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "morvel/IParse.h"

#include <QDataStream>

#include <cmath>

namespace morvel3d {

namespace {
// The six sides as a point and an inward direction.
struct Side {
    DVect3 point, inward;
};

// Each corner lies on all three of its own sides, so it serves as their common point. Even entries
// look up an axis from the lower corner, odd ones down from the upper: for x from 2 to 5, out[0]
// keeps x >= 2 and out[1] keeps x <= 5.
void sides(const DVect3& lower, const DVect3& upper, Side out[6]) {
    for (int axis = 0; axis < 3; ++axis) {
        DVect3 n(0, 0, 0);
        n[axis] = 1;
        out[2 * axis] = {lower, n};
        out[2 * axis + 1] = {upper, -n};
    }
}

DVect3 readVector(morvel::IParse& parse) {
    const double x = parse.requireDouble(-1e300, 1e300);
    const double y = parse.requireDouble(-1e300, 1e300);
    const double z = parse.requireDouble(-1e300, 1e300);
    return {x, y, z};
}
} // namespace

ClipBox::ClipBox(QObject* parent) : QObject(parent) {}

ClipBox::~ClipBox() = default;

void ClipBox::initialize(const DVect3& centre, double radius) {
    // A zero radius would flatten the box to a point and a non-finite one would make setCorners
    // refuse it, so 1 is used instead.
    const double r = std::isfinite(radius) && radius > 0 ? radius : 1.0;
    setCorners(centre - DVect3(r, r, r), centre + DVect3(r, r, r));
}

// Going through the setters means listeners hear only of values that differ; one copy can emit
// changed up to four times.
void ClipBox::copy(const ClipBox* other) {
    if (!other || other == this) return;
    setName(other->name_);
    setCaption(other->caption_);
    setActive(other->active_);
    setCorners(other->lower_, other->upper_);
}

// Sorts each axis on its own, so any two opposite corners will do: (5, 0, 2) and (1, 3, 2) give
// lower (1, 0, 2) and upper (5, 3, 2).
void ClipBox::setCorners(const DVect3& a, const DVect3& b) {
    if (!std::isfinite(a.mag()) || !std::isfinite(b.mag())) return;
    DVect3 lower, upper;
    for (int i = 0; i < 3; ++i) {
        lower[i] = std::min(a[i], b[i]);
        upper[i] = std::max(a[i], b[i]);
    }
    // Stopping here when nothing moved also ends the round trip between the box and a control
    // connected in both directions.
    if (lower == lower_ && upper == upper_) return;
    const bool lowerMoved = lower != lower_, upperMoved = upper != upper_;
    // Both corners are stored before the first signal, so a slot that reads the box sees it whole.
    // Moving one corner past the other changes both: lower x set to 7 on a box from 2 to 5 gives 5
    // to 7.
    lower_ = lower;
    upper_ = upper;
    if (lowerMoved) emit lowerChanged(lower_);
    if (upperMoved) emit upperChanged(upper_);
    emit changed();
}

void ClipBox::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    emit nameChanged(name, this);
    emit changed();
}

void ClipBox::setCaption(bool on) {
    if (on == caption_) return;
    caption_ = on;
    emit captionChanged(on);
    emit changed();
}

void ClipBox::setActive(bool on) {
    if (on == active_) return;
    active_ = on;
    emit activeChanged(on);
    emit changed();
}

bool ClipBox::isVertexInside(const CPVertex& vertex) const {
    if (!active_) return true;
    for (int i = 0; i < 3; ++i)
        if (vertex.position[i] < lower_[i] || vertex.position[i] > upper_[i]) return false;
    return true;
}

// Each side cuts what the sides before it left, and out is touched only after all six, so a face
// lost at a late side leaves no partial result.
bool ClipBox::isFaceInside(const CPFace& face, CPFaceArray* out) const {
    if (!out) return false;
    if (!active_) {
        out->push_back(face);
        return true;
    }
    Side s[6];
    sides(lower_, upper_, s);
    CPFace part = face;
    for (const Side& side : s) {
        // The clip replaces only the vertices of its output, so the tag must be put into each
        // intermediate face or the result would lose it.
        CPFace next(face.tag);
        if (!CPPlane::isFaceOnPlaneFrontside(side.point, side.inward, part, &next)) return false;
        part = next;
    }
    out->push_back(part);
    return true;
}

// Works like isFaceInside. A shortened edge comes back with its kept end first, so its direction
// may be reversed.
bool ClipBox::isEdgeInside(const CPEdge& edge, CPEdgeArray* out) const {
    if (!out) return false;
    if (!active_) {
        out->push_back(edge);
        return true;
    }
    Side s[6];
    sides(lower_, upper_, s);
    CPEdge part = edge;
    for (const Side& side : s) {
        CPEdge next;
        if (!CPPlane::isEdgeOnPlaneFrontside(side.point, side.inward, part, &next)) return false;
        part = next;
    }
    out->push_back(part);
    return true;
}

bool ClipBox::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        bool on = false;
        // A bare on or off sets the active state and is tried before the keywords; the on or off
        // after "caption" is read by that case itself.
        if (parse.readOnOff(&on)) {
            setActive(on);
            any = true;
            continue;
        }
        switch (parse.matchKeyword(QStringLiteral("lower,upper,name,caption"))) {
        case 1:
            setCorners(readVector(parse), upper_);
            break;
        case 2:
            setCorners(lower_, readVector(parse));
            break;
        case 3:
            setName(parse.requireString());
            break;
        case 4:
            setCaption(parse.requireOnOff());
            break;
        default:
            // Ends at the first word that is no keyword of the box. The result tells whether this
            // call read anything, which lets a caller repeat it until it returns false.
            return any;
        }
        any = true;
    }
}

QStringList ClipBox::getCommandSwitches() const {
    // 17 significant digits are enough to read the same double back.
    auto number = [](double v) { return QString::number(v, 'g', 17); };
    QStringList words{active_ ? QStringLiteral("on") : QStringLiteral("off"),
                      QStringLiteral("lower"),
                      number(lower_.x()),
                      number(lower_.y()),
                      number(lower_.z()),
                      QStringLiteral("upper"),
                      number(upper_.x()),
                      number(upper_.y()),
                      number(upper_.z())};
    if (!name_.isEmpty()) words << QStringLiteral("name") << QLatin1Char('"') + name_ + QLatin1Char('"');
    words << QStringLiteral("caption") << (caption_ ? QStringLiteral("on") : QStringLiteral("off"));
    return words;
}

// The order and types written here are the block's layout; restore must read the same sequence.
void ClipBox::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("ClipBox"));
    stream << name_ << caption_ << active_ << lower_.x() << lower_.y() << lower_.z() << upper_.x() << upper_.y()
           << upper_.z();
}

void ClipBox::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("ClipBox"));
    QString name;
    bool caption = true, active = true;
    double c[6] = {};
    stream >> name >> caption >> active;
    for (double& v : c)
        stream >> v;
    // Everything is read into locals and checked before the first setter runs, so a short or
    // damaged stream leaves the box unchanged.
    if (stream.status() != QDataStream::Ok) throw Exception("The clip box's block is damaged.");
    setName(name);
    setCaption(caption);
    setActive(active);
    setCorners(DVect3(c[0], c[1], c[2]), DVect3(c[3], c[4], c[5]));
}

void ClipBox::renderCaption(QPainter& painter, LegendBase* legend) {
    if (!legend || !caption_ || name_.isEmpty()) return;
    legend->setAttText(legend->getCaptionText());
    legend->add(painter, name_, 1, true);
}

// Each row is connected both ways, so edits reach the box and changes from commands show in the
// controls. The signal and slot names are strings matched at run time: renaming or retyping one in
// the class must be repeated here, including the morvel3d:: qualifier.
AWList ClipBox::addControls(QWidget* parent) {
    auto* w = AttributeWidget::addRow(tr("Clip Box"), parent);
    w->addBoolTool(active_);
    w->boolConnect(this, SLOT(setActive(bool)), SIGNAL(activeChanged(bool)));
    w->addTextTool(name_);
    w->textConnect(this, SLOT(setName(QString)), SIGNAL(nameChanged(QString, morvel3d::ClipBox*)));
    AWList rows{w};
    for (const bool lower : {true, false}) {
        auto* corner = AttributeWidget::addRow(lower ? tr("Lower") : tr("Upper"), parent);
        corner->addDVectTool(lower ? lower_ : upper_);
        if (lower)
            corner->dvectConnect(this, SLOT(setLower(DVect3)), SIGNAL(lowerChanged(DVect3)));
        else
            corner->dvectConnect(this, SLOT(setUpper(DVect3)), SIGNAL(upperChanged(DVect3)));
        rows << corner;
    }
    return rows;
}

AWList ClipBox::addCaptionControls(QWidget* parent) {
    auto* w = AttributeWidget::addRow(tr("Caption"), parent);
    w->addBoolTool(caption_);
    w->boolConnect(this, SLOT(setCaption(bool)), SIGNAL(captionChanged(bool)));
    return {w};
}

} // namespace morvel3d
