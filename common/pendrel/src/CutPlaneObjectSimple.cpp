/*
 * Holds one plane, index 0, and moves it along its normal in steps that can follow the size of the
 * view. Edits from controls, keywords and restore meet in the same setters, and planeChanged sends
 * the signals that bring the controls up to date. Buttons, page keys and Control+wheel all end in
 * nudge, which uses normalIncrement_ as it stands. The wheel, the keys and each interactive
 * drawing therefore call updateAutoIncrement first, while a button press relies on the value left
 * by the latest of these.
 */
#include "CutPlaneObjectSimple.h"

#include "CPSimple.h"
#include "CutPlaneSupport.h"

#include "brandol/IView.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "cassel/VectorWords.h"
#include "morvel/IParse.h"

#include <QDataStream>
#include <QKeyEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace morvel3d {

namespace {
// Stands for no practical limit: keywords take an angle such as 400, while the angle edits in
// addControls stop at 360 either way.
constexpr double big = std::numeric_limits<double>::max();

const QString movePrompt = QStringLiteral(
    "Left Drag: Move Cut; Ctrl+Left Drag: Move Cut Normal; Ctrl+Wheel: Move Cut Normal; PgUp/PgDn:  Move Cut Normal");
const QString rotatePrompt = QStringLiteral("Left Drag: 3D Rotate Cut; Ctrl+Left Drag: 2D Rotate Cut; Ctrl+Wheel: "
                                            "Move Cut Normal; PgUp/PgDn:  Move Cut Normal");
} // namespace

CutPlaneObjectSimple::CutPlaneObjectSimple(QObject* parent) : CutPlaneObject(new CPSimple, parent) {}

CutPlaneObjectSimple::~CutPlaneObjectSimple() = default;

// The plane index is ignored because there is just one. A change of the normal itself is neither
// dip nor dipDirection, so it passes both tests and all three signals go out.
void CutPlaneObjectSimple::planeChanged(int, PlaneChange what) {
    emit normalChanged(getNormalUser(0));
    if (what != PlaneChange::dipDirection) emit dipChanged(getDip(0));
    if (what != PlaneChange::dip) emit dipDirectionChanged(getDipDirection(0));
}

void CutPlaneObjectSimple::setNormal(const DVect3& n) { CutPlaneObject::setNormal(0, n); }

// The comparison ends the round trip from edit to setter to signal to edit: a value equal to the
// present dip does not set the plane again.
void CutPlaneObjectSimple::setDip(const double& d) {
    if (d != getDip(0)) CutPlaneObject::setDip(0, d);
}

void CutPlaneObjectSimple::setDipDirection(const double& d) {
    if (d != getDipDirection(0)) CutPlaneObject::setDipDirection(0, d);
}

void CutPlaneObjectSimple::setNormalIncrement(const double& inc) {
    if (!std::isfinite(inc)) return;
    // With the automatic increment on, even a value equal to the present one counts as the user's
    // choice and switches it off. Both members are updated before the first signal, so a receiver
    // asking for either finds the new state.
    if (normalIncrementAuto_) {
        normalIncrement_ = inc;
        normalIncrementAuto_ = false;
        emit normalIncrementAutoChanged(false);
        emit normalIncrementChanged(normalIncrement_);
        return;
    }
    if (inc == normalIncrement_) return;
    normalIncrement_ = inc;
    emit normalIncrementChanged(inc);
}

// Switching on does not compute an increment. The previous one stays in use until the next
// drawing, page key or full wheel notch calls updateAutoIncrement.
void CutPlaneObjectSimple::setNormalIncrementAuto(bool on) {
    if (on == normalIncrementAuto_) return;
    normalIncrementAuto_ = on;
    emit normalIncrementAutoChanged(on);
}

void CutPlaneObjectSimple::setNormalIncrementTarget(const double& t) {
    if (t == normalIncrementTarget_ || !std::isfinite(t)) return;
    normalIncrementTarget_ = t;
    emit normalIncrementTargetChanged(t);
    // The increment is not recomputed here. The drawing asked for reaches interactiveRender, which
    // applies the new target if the automatic increment is on.
    emit renderRequired();
}

// The sign of steps picks the side: with normal (0, 0, 1) and increment 2, a step of -1 moves the
// origin by (0, 0, -2). The plane's orientation is untouched.
void CutPlaneObjectSimple::nudge(double steps) { setOrigin(getOrigin() + getNormal(0) * (normalIncrement_ * steps)); }

void CutPlaneObjectSimple::incrementNormalPos() { nudge(1.0); }

void CutPlaneObjectSimple::incrementNormalNeg() { nudge(-1.0); }

void CutPlaneObjectSimple::updateAutoIncrement(RenderTarget* target) {
    if (!normalIncrementAuto_ || !target) return;
    // A view radius of 40 and a target of 0.05 give an increment of 2.
    const double v = cutsupport::viewRadius(target) * normalIncrementTarget_;
    // This runs at each drawing, so an unchanged view must not send the signal again. A result
    // that is not finite is dropped and the last usable increment kept, as it would otherwise
    // spoil the origin at the next nudge.
    if (v == normalIncrement_ || !std::isfinite(v)) return;
    normalIncrement_ = v;
    emit normalIncrementChanged(v);
}

bool CutPlaneObjectSimple::wheelEvent(RenderTarget* target, QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return CutPlaneObject::wheelEvent(target, event);
    event->accept();
    wheelDelta_ += event->angleDelta().y();
    // Fine-grained wheels send less than a notch at a time, so the sum waits in wheelDelta_ until
    // it reaches 120 either way. The event still counts as handled, or the same turn could also
    // act as a plain wheel move.
    if (wheelDelta_ >= -119 && wheelDelta_ <= 119) return true;
    // Division truncates towards zero, so the remainder keeps its direction: two events of 80 make
    // 160, one step with 40 left over, and -250 makes -2 steps with -10 left over.
    const int steps = wheelDelta_ / 120;
    updateAutoIncrement(target);
    wheelDelta_ -= steps * 120;
    const int count = std::abs(steps);
    // The increment was fixed before the loop, so all steps of one event have the same length.
    for (int i = 0; i < count; ++i)
        nudge(steps > 0 ? 1.0 : -1.0);
    return true;
}

bool CutPlaneObjectSimple::keyPressEvent(RenderTarget* target, QKeyEvent* event) {
    // Matching the standard key sequences instead of key codes follows the platform's own bindings
    // for page movement. Previous page goes along the normal, next page against it.
    const bool up = event->matches(QKeySequence::MoveToPreviousPage);
    if (!up && !event->matches(QKeySequence::MoveToNextPage)) return CutPlaneObject::keyPressEvent(target, event);
    updateAutoIncrement(target);
    nudge(up ? 1.0 : -1.0);
    event->accept();
    return true;
}

void CutPlaneObjectSimple::interactiveRender(RenderTarget* target) {
    // Done at each drawing, so that after a zoom the buttons, which have no target to measure,
    // still move by a step fitting the view.
    updateAutoIncrement(target);
    interactiveRenderPlane(target, 0);
}

int CutPlaneObjectSimple::getModeFromPosition(RenderTarget* target, const QPoint& pos) {
    // The base decides the mode; only the prompt is added here, and other modes leave the message
    // as the base left it.
    const int mode = CutPlaneObject::getModeFromPosition(target, pos);
    if (mode == moveMode) setInteractiveMessage(movePrompt);
    if (mode == rotateMode) setInteractiveMessage(rotatePrompt);
    return mode;
}

AWList CutPlaneObjectSimple::addControls(QWidget* parent) {
    AWList rows = CutPlaneObject::addControls(parent);

    AttributeWidget* normal = AttributeWidget::addRow(
        tr("Normal"), tr("Specifies\\indicates the x,y,z coordinates of the cutting plane's normal"), parent);
    normal->addDVectTool(getNormal(0));
    normal->dvectConnect(this, SLOT(setNormal(const DVect3&)), SIGNAL(normalChanged(const DVect3&)));
    rows << normal;

    AttributeWidget* dip = AttributeWidget::addRow(
        tr("Dip/DD"), tr("Specifies\\indicates the dip and dip direction (angles) of the cutting plane"), parent);
    // Two edits share this row, so each is wired by itself to its own setter and signal.
    DoubleEdit* dipEdit = dip->addDoubleTool(getDip(0), -360, 360);
    connect(dipEdit, &DoubleEdit::valueChanged, this, [this](const double& d) { setDip(d); });
    connect(this, &CutPlaneObjectSimple::dipChanged, dipEdit, &DoubleEdit::setDouble);
    DoubleEdit* ddEdit = dip->addDoubleTool(getDipDirection(0), -360, 360);
    connect(ddEdit, &DoubleEdit::valueChanged, this, [this](const double& d) { setDipDirection(d); });
    connect(this, &CutPlaneObjectSimple::dipDirectionChanged, ddEdit, &DoubleEdit::setDouble);
    rows << dip;

    AttributeWidget* snap =
        AttributeWidget::addRow(tr("Snap View"),
                                tr("Snaps the view to an orientation with no z-rotation (successive uses of this "
                                   "button will toggle the view between the two orientations that satisfy that "
                                   "condition)"),
                                parent);
    snap->addButtonTool(QStringLiteral(":/Icons/snaptoplane_normal.png"))->setText(tr("Snap"));
    snap->setIndex(0);
    connect(snap, SIGNAL(buttonPressed(int)), this, SLOT(emitSnapToNormal(int)));
    snap->addStretchTool(1);
    rows << snap;

    AttributeWidget* move = AttributeWidget::addRow(
        tr("Move Normal"),
        tr("Nudges the cutting plane along the normal using the buttons provided.  A default nudge increment is "
           "provided using the \"auto\" checkbox, but the user may override this and supply a different value by "
           "unchecking the \"auto\" box."),
        parent);
    QToolButton* back = move->addButtonTool(QStringLiteral(":/Icons/left_active.png"));
    back->setText(QStringLiteral("<"));
    back->setToolTip(tr("Move origin in negative normal direction (PgDn or Ctrl+Wheel)."));
    connect(back, &QToolButton::clicked, this, &CutPlaneObjectSimple::incrementNormalNeg);
    QToolButton* forward = move->addButtonTool(QStringLiteral(":/Icons/right_active.png"));
    forward->setText(QStringLiteral(">"));
    forward->setToolTip(tr("Move origin in normal direction (PgUp or Ctrl+Wheel)."));
    connect(forward, &QToolButton::clicked, this, &CutPlaneObjectSimple::incrementNormalPos);
    move->addLabelTool(tr("Auto"));
    CheckButton* automatic = move->addBoolTool(normalIncrementAuto_);
    move->boolConnect(this, SLOT(setNormalIncrementAuto(bool)), SIGNAL(normalIncrementAutoChanged(bool)));
    DoubleEdit* increment = move->addDoubleTool(normalIncrement_, 0, big);
    move->doubleConnect(this, SLOT(setNormalIncrement(const double&)), SIGNAL(normalIncrementChanged(const double&)));
    // The toggled signal fires only on a change, so the edit's first state has to be set by hand;
    // the connection below keeps it in step afterwards.
    increment->setDisabled(normalIncrementAuto_);
    connect(automatic, &CheckButton::toggled, increment, &QWidget::setDisabled);
    move->addStretchTool(1);
    rows << move;

    AttributeWidget* target =
        AttributeWidget::addRow(tr("Target"),
                                tr("Specifies\\indicates the increment of adjustment that will be used when the "
                                   "\"move normel\" buttons are pressed"),
                                move);
    target->addDoubleTool(normalIncrementTarget_, 0, big);
    target->doubleConnect(this, SLOT(setNormalIncrementTarget(const double&)),
                          SIGNAL(normalIncrementTargetChanged(const double&)));
    // The target row was created with the move row as its parent and is placed inside it, yet it
    // is also returned in the list like the others.
    move->addContentWidget(target);
    rows << target;
    return rows;
}

bool CutPlaneObjectSimple::modify(morvel::IParse& parse) {
    // The common keywords are tried first; false at the end tells the caller that neither list
    // knew the word.
    if (CutPlaneObject::modify(parse)) return true;
    switch (parse.matchKeyword(QStringLiteral("normal,dip,dd"))) {
    case 1:
        setNormal(vectorwords::require(parse));
        return true;
    case 2:
        setDip(parse.requireDouble(-big, big));
        return true;
    case 3:
        setDipDirection(parse.requireDouble(-big, big));
        return true;
    default:
        return false;
    }
}

QStringList CutPlaneObjectSimple::getCommandSwitches() const {
    QStringList words{getKeyword()};
    words << CutPlaneObject::getCommandSwitches();
    // The normal alone fixes the orientation, so dip and dip direction are not written.
    words << QStringLiteral("normal %1").arg(vectorwords::text(getNormal(0)));
    return words;
}

QStringList CutPlaneObjectSimple::getHelp() const {
    return CutPlaneObject::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_cutplaneobjectsimple.txt"));
}

void CutPlaneObjectSimple::save(QDataStream& stream) const {
    CutPlaneObject::save(stream);
    SaveBlock block(stream, 1, QStringLiteral("CutPlaneObjectSimple"));
    const DVect3 n = getNormalUser(0);
    // The order must match the reads in restore. A partly collected wheel notch is not saved.
    stream << n.x() << n.y() << n.z() << normalIncrement_ << normalIncrementAuto_ << normalIncrementTarget_;
}

void CutPlaneObjectSimple::restore(QDataStream& stream) {
    CutPlaneObject::restore(stream);
    RestoreBlock block(stream, 1, QStringLiteral("CutPlaneObjectSimple"));
    double x = 0, y = 0, z = 0;
    stream >> x >> y >> z;
    if (stream.status() != QDataStream::Ok) throw Exception("The cut plane's block is damaged.");
    setNormal(DVect3(x, y, z));
    // A version 0 block ends after the normal, so the increment, switch and target keep their
    // present values.
    if (block.version() == 0) return;
    double increment = 0, target = 0;
    bool automatic = true;
    stream >> increment >> automatic >> target;
    if (stream.status() != QDataStream::Ok) throw Exception("The cut plane's block is damaged.");
    // This must come before the switch is restored: if the automatic increment is on, setting an
    // increment turns it off. For a saved 2 and true, the reverse order would end with the switch
    // off.
    setNormalIncrement(increment);
    setNormalIncrementAuto(automatic);
    setNormalIncrementTarget(target);
}

} // namespace morvel3d
