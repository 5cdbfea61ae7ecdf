/*
 * Connects a panel of camera controls to one View at a time. Input runs from a widget's signal to
 * a small slot that calls the view, and the view's anythingChanged signal then brings the
 * resulting values back through viewChanged into the table. The slots check view_ first, because
 * it is a QPointer that turns null when the view is destroyed. setView is the one place where the
 * observed view is swapped, and it also passes the view to the roller, which works on it directly.
 * The constructor builds the widgets before any view is set, so signals raised during construction
 * have no effect.
 */
#include "ControlSetView.h"

#include "ControlSetIcon.h"
#include "PullDownCaption.h"

#include "brandol/ComboThumb.h"
#include "brandol/Roller.h"
#include "brandol/View.h"
#include "cassel/AttributeTools.h"
#include "cassel/SaveBlock.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace morvel3d {

ControlSetView::ControlSetView(QWidget* parent, const QString& moduleName) : ControlSet(parent, moduleName) {
    // Both frames must exist before the captions, since each caption is given the widget it hides.
    // The layout order below then puts each caption directly above its frame.
    QWidget* controls = buildControls();
    QWidget* table = buildTable();
    controlsCaption_ = new PullDownCaption(controls, QStringLiteral("View"), false, content(), true);
    infoCaption_ = new PullDownCaption(table, QString(), false, content(), false);
    contentLayout()->addWidget(controlsCaption_);
    contentLayout()->addWidget(controls);
    contentLayout()->addWidget(infoCaption_);
    contentLayout()->addWidget(table);
    connect(controlsCaption_, &PullDownCaption::closeButtonPressed, getAction(), &QAction::toggle);
}

QIcon ControlSetView::getIcon() const {
    return controlSetIcon(QStringLiteral(":/Icons/viewpane_on.png"), QStringLiteral(":/Icons/viewpane_off.png"));
}

// Creates one thumb wheel with the wiring the four wheels share; the caller connects incremented
// itself, because that is where the wheels differ.
ComboThumb* ControlSetView::wheel(int orientation, const QString& low, const QString& high, const QString& tip,
                                  const QString& icon, QWidget* parent) {
    auto* w = new ComboThumb(orientation, parent);
    w->setToolTips(low, high, tip);
    w->setPixmap(QPixmap(icon));
    // Sketch mode lasts as long as the slider is held: the pressed flag is passed on, so the
    // release turns it off again.
    connect(w, &ComboThumb::sliderPressed, this,
            [this](bool pressed, Qt::KeyboardModifiers) { sketchModeChanged(pressed); });
    // A button click has no held phase to bracket with on and off, so it starts the view's timed
    // sketch instead.
    connect(w, &ComboThumb::buttonClicked, this, [this](bool, Qt::KeyboardModifiers) { startTimedSketch(); });
    return w;
}

QWidget* ControlSetView::buildControls() {
    auto* frame = new QFrame(content());
    frame->setFrameStyle(1);
    frame->setBackgroundRole(QPalette::Base);
    frame->setAutoFillBackground(true);
    const QFontMetrics fm(font());
    auto* grid = new QGridLayout(frame);
    // Margins and spacing come from character widths, so the panel scales with the font rather
    // than with a fixed pixel count.
    const int margin = fm.horizontalAdvance(QLatin1Char('x'));
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setSpacing(fm.horizontalAdvance(QLatin1Char('X')));

    roller_ = new Roller(frame);
    roller_->setToolTip(QStringLiteral("Left Drag=Rotate, Right Drag=Translate, Ctrl Left Drag=Rotate out of plane"));
    connect(roller_, &Roller::sketchModeChanged, this, &ControlSetView::sketchModeChanged);
    grid->addWidget(roller_, 0, 1, 3, 1);

    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(fm.horizontalAdvance(QLatin1Char('X')));
    rotationWheel_ =
        wheel(1, QStringLiteral("Counter Clockwise"), QStringLiteral("Clockwise"),
              QStringLiteral("Rotate about screen normal"), QStringLiteral(":/Icons/rotate_normal_16x16.png"), frame);
    // The lambda drops the keyboard modifiers, so Ctrl makes no difference on this wheel. The pan
    // wheels connect directly to slots that take the modifiers, since Ctrl switches them from
    // translating to rotating.
    connect(rotationWheel_, &ComboThumb::incremented, this, [this](int n, Qt::KeyboardModifiers) { incRotation(n); });
    sidewaysWheel_ = wheel(
        1, QStringLiteral("Translate Left, CTRL: Rotate Left"), QStringLiteral("Translate Right, CTRL: Rotate Right"),
        QStringLiteral("Translate Left/Right, CTRL: Rotate Left/Right"), QStringLiteral(":/Icons/pan.png"), frame);
    connect(sidewaysWheel_, &ComboThumb::incremented, this, &ControlSetView::panHorizontal);
    moveWheel_ = wheel(1, QStringLiteral("Farther"), QStringLiteral("Closer"), QStringLiteral("Move in and out"),
                       QStringLiteral(":/Icons/magnify.png"), frame);
    connect(moveWheel_, &ComboThumb::incremented, this, [this](int n, Qt::KeyboardModifiers) { incViewRadius(n); });
    box->addWidget(rotationWheel_);
    box->addWidget(sidewaysWheel_);
    box->addWidget(moveWheel_);
    grid->addLayout(box, 3, 1);

    verticalWheel_ =
        wheel(2, QStringLiteral("Translate Up, CTRL: Rotate Up"), QStringLiteral("Translate Down, CTRL: Rotate Down"),
              QStringLiteral("Translate Up/Down, CTRL: Rotate Up/Down"), QStringLiteral(":/Icons/pan.png"), frame);
    connect(verticalWheel_, &ComboThumb::incremented, this, &ControlSetView::panVertical);
    grid->addWidget(verticalWheel_, 2, 3, 2, 1);

    reset_ = new QToolButton(frame);
    reset_->setAutoRaise(true);
    reset_->setToolTip(QStringLiteral("Reset View (CTRL-R)"));
    reset_->setIcon(QIcon(QStringLiteral(":/Icons/resetplot_normal_16x16.png")));
    connect(reset_, &QToolButton::clicked, this, &ControlSetView::resetView);
    grid->addWidget(reset_, 0, 3);

    // Columns 0, 2 and 4 hold no widgets. Giving them equal stretch spreads extra width around the
    // control columns 1 and 3 instead of widening those.
    for (int column : {0, 2, 4})
        grid->setColumnStretch(column, 1);
    grid->setRowStretch(1, 1);
    return frame;
}

QWidget* ControlSetView::buildTable() {
    auto* frame = new QFrame(content());
    frame->setFrameStyle(1);
    frame->setBackgroundRole(QPalette::Dark);
    frame->setAutoFillBackground(true);
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(2);
    grid->setContentsMargins(2, 2, 2, 2);
    int row = 0;
    // Captures row by reference and advances it, so the order of the addRow calls is the order of
    // the table from top to bottom.
    auto addRow = [&](const QString& label, const QString& tip, QWidget* field) {
        auto* l = new QLabel(label, frame);
        l->setBackgroundRole(QPalette::Base);
        l->setAutoFillBackground(true);
        if (!tip.isEmpty()) l->setToolTip(tip);
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    // Puts several fields into one table cell. The numeric fields passed in are created without a
    // parent; reparenting them to w here gives them an owner, and w itself belongs to the frame.
    auto pair = [frame](std::initializer_list<QWidget*> fields) {
        auto* w = new QWidget(frame);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(1);
        for (QWidget* f : fields) {
            f->setParent(w);
            h->addWidget(f);
        }
        return w;
    };
    // Used as lower and upper limit of the scale fields, so the range excludes no finite double.
    const double huge = std::numeric_limits<double>::max();

    eye_ = new DVectEdit(DVect3(0, 0, 0), frame);
    eye_->setFrame(false);
    connect(eye_, &DVectEdit::dvectChanged, this, &ControlSetView::setEye);
    addRow(QStringLiteral("Eye"), QString(), eye_);
    centre_ = new DVectEdit(DVect3(0, 0, 0), frame);
    centre_->setFrame(false);
    connect(centre_, &DVectEdit::dvectChanged, this, &ControlSetView::setCenter);
    addRow(QStringLiteral("Center"), QString(), centre_);
    rotation_ = new DVectEdit(DVect3(0, 0, 0), frame);
    rotation_->setFrame(false);
    rotation_->setPrecision(1);
    connect(rotation_, &DVectEdit::dvectChanged, this, &ControlSetView::setRotation);
    addRow(QStringLiteral("Rotation"), QStringLiteral("Dip,Dip Direction,Roll"), rotation_);

    radius_ = new DoubleEdit(0.0, -huge, huge);
    distance_ = new DoubleEdit(0.0, -huge, huge);
    magnification_ = new DoubleEdit(0.0, -huge, huge);
    for (DoubleEdit* e : {radius_, distance_, magnification_})
        e->setFrame(false);
    // editingFinished comes on Return or on loss of focus, not for each keystroke, so a half-typed
    // number never reaches the view. Setting the text from code does not emit it either, which is
    // why viewChanged needs no signal blockers for these three fields.
    connect(radius_, &QLineEdit::editingFinished, this, &ControlSetView::setRad);
    connect(distance_, &QLineEdit::editingFinished, this, &ControlSetView::setDist);
    connect(magnification_, &QLineEdit::editingFinished, this, &ControlSetView::setMag);
    addRow(QStringLiteral("Scale"), QStringLiteral("Radius,Distance,Magnification"),
           pair({radius_, distance_, magnification_}));

    mode_ = new QComboBox(frame);
    mode_->setFrame(false);
    // The combo index is the view mode itself: viewChanged selects by getViewMode and
    // setPerspective passes the index to setViewMode. Reordering or inserting entries would
    // therefore change which mode each label selects.
    mode_->addItems(QStringLiteral("Parallel,Model,First Person").split(QLatin1Char(',')));
    // Connected after addItems, because filling an empty combo box moves its index from -1 to 0
    // and emits this signal.
    connect(mode_, qOverload<int>(&QComboBox::currentIndexChanged), this, &ControlSetView::setPerspective);
    addRow(QStringLiteral("Mode"), QString(), mode_);

    minClip_ = new QDoubleSpinBox;
    maxClip_ = new QDoubleSpinBox;
    for (QDoubleSpinBox* b : {minClip_, maxClip_}) {
        b->setFrame(false);
        b->setSingleStep(1.0);
        b->setDecimals(1);
        // The range has to be widened before values arrive: a QDoubleSpinBox starts with 0 to
        // 99.99 and clamps what lies outside, so a negative clipping distance would show as 0.
        b->setRange(-1e10, 1e10);
        b->setValue(0.0);
    }
    connect(minClip_, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &ControlSetView::setMinClip);
    connect(maxClip_, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &ControlSetView::setMaxClip);
    addRow(QStringLiteral("Clip"),
           QStringLiteral("Minimum and Maximum front and back clipping plane distance, as a percentage of view "
                          "distance."),
           pair({minClip_, maxClip_}));
    return frame;
}

void ControlSetView::setView(View* view) {
    // Dropping the old connection first also covers a repeated call with the same view, which
    // would otherwise be connected twice and refresh twice for each change. If the old view is
    // already destroyed, view_ is null and Qt has removed the connection itself.
    if (view_) disconnect(view_, &View::anythingChanged, this, &ControlSetView::viewChanged);
    view_ = view;
    if (view_) connect(view_, &View::anythingChanged, this, &ControlSetView::viewChanged);
    roller_->setView(view);
    // A null view is passed on as well, so the roller lets go of the former one. viewChanged then
    // returns at once and the table keeps the last values shown.
    viewChanged();
}

void ControlSetView::viewChanged() {
    if (!view_) return;
    radius_->setDouble(view_->getRadius());
    distance_->setDouble(view_->getDistance());
    magnification_->setDouble(view_->getMagnification());
    rotation_->setDVect(view_->getRotation());
    centre_->setDVect(view_->getCenter());
    eye_->setDVect(view_->getEye());
    // shown, never written back: the boxes round to one decimal
    const QSignalBlocker quietMode(mode_), quietMin(minClip_), quietMax(maxClip_);
    mode_->setCurrentIndex(view_->getViewMode());
    // Without the blockers a view value of 12.34 would become 12.3 in the box, and valueChanged
    // would send 12.3 back through setMinClip. The blockers last until the function returns, so
    // they cover the mode and both clipping boxes.
    minClip_->setValue(view_->getMinClipPlaneDistance());
    maxClip_->setValue(view_->getMaxClipPlaneDistance());
}

void ControlSetView::resetView() {
    if (view_) view_->reset(true);
}

void ControlSetView::incRotation(int n) {
    if (view_) view_->rotate(DVect3(0.0, 0.0, 2.0 * n));
}

// With n = 4 and a pan scale of 10, the second component is -0.05 * 4 * 10 = -2. With Ctrl the
// same step becomes a drag from (0, 0) to (4, 0), so the view applies its own drag rotation.
void ControlSetView::panHorizontal(int n, Qt::KeyboardModifiers mod) {
    if (!view_) return;
    if (mod.testFlag(Qt::ControlModifier))
        view_->rotateByDrag(QPoint(0, 0), QPoint(n, 0), QSize(100, 100), false);
    else
        view_->translate(DVect3(0.0, -0.05 * n * view_->getPanScale(), 0.0));
}

// Mirrors panHorizontal on the third component, but with a positive sign: n = 4 at a pan scale of
// 10 gives +2. The Ctrl drag runs along y, which grows downwards in Qt's pixel coordinates.
void ControlSetView::panVertical(int n, Qt::KeyboardModifiers mod) {
    if (!view_) return;
    if (mod.testFlag(Qt::ControlModifier))
        view_->rotateByDrag(QPoint(0, 0), QPoint(0, n), QSize(100, 100), false);
    else
        view_->translate(DVect3(0.0, 0.0, 0.05 * n * view_->getPanScale()));
}

// Steps multiply, so opposite steps cancel: n = 2 gives a factor of about 0.826, n = -2 gives
// 1.21, and their product is 1. For n = 0 the factor would be 1, so the view is not called at all.
void ControlSetView::incViewRadius(int n) {
    if (view_ && n != 0) view_->scaleView(std::pow(1.1, -n));
}

void ControlSetView::setEye(const DVect3& v) {
    if (view_) view_->setEye(v);
}

void ControlSetView::setCenter(const DVect3& v) {
    if (view_) view_->setCenter(v);
}

void ControlSetView::setRotation(const DVect3& v) {
    if (view_) view_->setRotation(v);
}

// The typed number goes in through setApparentViewRadius, while viewChanged refills the field from
// getRadius; after an edit the field shows what the view reports.
void ControlSetView::setRad() {
    if (view_) view_->setApparentViewRadius(radius_->getDouble());
}

void ControlSetView::setDist() {
    if (view_) view_->setDistance(distance_->getDouble());
}

void ControlSetView::setMag() {
    if (view_) view_->setMagnification(magnification_->getDouble());
}

void ControlSetView::setPerspective(int i) {
    if (view_) view_->setViewMode(i);
}

void ControlSetView::setMinClip(double d) {
    if (view_) view_->setMinClipPlaneDistance(d);
}

void ControlSetView::setMaxClip(double d) {
    if (view_) view_->setMaxClipPlaneDistance(d);
}

// Shared by the roller and the four wheels. The last signal wins, as no count is kept of how many
// controls are held.
void ControlSetView::sketchModeChanged(bool b) {
    if (view_) view_->setSketchMode(b);
}

void ControlSetView::startTimedSketch() {
    if (view_) view_->startTimedSketch();
}

void ControlSetView::save(QDataStream& stream) const {
    ControlSet::save(stream);
    SaveBlock block(stream, 0, QStringLiteral("ControlSetView"));
    // The controls caption comes first and restore reads in that order; two booleans in the wrong
    // order would load without an error and swap the captions.
    stream << controlsCaption_->isControlledHidden() << infoCaption_->isControlledHidden();
}

void ControlSetView::restore(QDataStream& stream) {
    ControlSet::restore(stream);
    RestoreBlock block(stream, 0, QStringLiteral("ControlSetView"));
    bool controls = false, info = false;
    stream >> controls >> info;
    // Reading into locals and closing the block first means that a damaged block leaves both
    // captions of this class as they were.
    block.end();
    controlsCaption_->setHidden(controls);
    infoCaption_->setHidden(info);
}

void ControlSetView::saveInternal(QSettings& settings) const {
    ControlSet::saveInternal(settings);
    settings.setValue(QStringLiteral("controls"), controlsCaption_->isControlledHidden());
    settings.setValue(QStringLiteral("info"), infoCaption_->isControlledHidden());
}

void ControlSetView::loadInternal(QSettings& settings) {
    ControlSet::loadInternal(settings);
    // Keys that were never written read as false, which leaves both parts expanded.
    controlsCaption_->setHidden(settings.value(QStringLiteral("controls"), false).toBool());
    infoCaption_->setHidden(settings.value(QStringLiteral("info"), false).toBool());
}

} // namespace morvel3d
