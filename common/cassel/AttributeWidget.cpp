/*
 * Builds a row from a title and tools in one horizontal layout, above an indented column of
 * content that starts hidden. Each typed add function stores its tool in a member, and the
 * matching connect function passes that member to tie, so a tool must be added before it can be
 * connected. Rows made children of the box's content column are placed by the column itself, in
 * order of creation, and the scroll area wraps that box.
 */
#include "cassel/AttributeWidget.h"

#include "cassel/ColorButton.h"

#include "cassel/AttributeTools.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvel3d {

namespace {

// Stacks every widget made a child of the column in order.
class StackingColumn : public QWidget {
public:
    explicit StackingColumn(QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        // The stretch is there from the start, so the column always has a last item to insert in
        // front of.
        layout->addStretch(1);
    }

protected:
    void childEvent(QChildEvent* event) override {
        QWidget::childEvent(event);
        // The layout is a child as well and is filtered out here. The event can arrive while the
        // child is still being constructed, so nothing beyond its QWidget part may be used.
        if (event->type() != QEvent::ChildAdded || !event->child()->isWidgetType()) return;
        auto* w = static_cast<QWidget*>(event->child());
        auto* column = static_cast<QVBoxLayout*>(layout());
        // before the closing stretch
        column->insertWidget(column->count() - 1, w);
    }
};

} // namespace

AttributeWidget* AttributeWidget::addRow(const QString& caption, QWidget* parent) {
    auto* w = new AttributeWidget(caption, parent);
    // Without a parent, or when its layout is not a box layout, the row is returned without being
    // added to a layout here.
    if (parent)
        if (auto* layout = qobject_cast<QBoxLayout*>(parent->layout())) layout->addWidget(w);
    return w;
}

AttributeWidget* AttributeWidget::addRow(const QString& caption, const QString& help, QWidget* parent) {
    AttributeWidget* w = addRow(caption, parent);
    w->setWhatsThis(help);
    return w;
}

AttributeWidget::AttributeWidget(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 1, 2, 1);
    column->setSpacing(1);
    tools_ = new QHBoxLayout;
    tools_->setContentsMargins(0, 0, 0, 0);
    tools_->setSpacing(3);
    title_ = new QLabel(title, this);
    tools_->addWidget(title_);
    column->addLayout(tools_);
    content_ = new QWidget(this);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(12, 0, 0, 0);
    contentLayout_->setSpacing(1);
    // Hidden to match open_, which starts false; setOpen changes both together.
    content_->hide();
    column->addWidget(content_);
}

AttributeWidget::~AttributeWidget() = default;

QString AttributeWidget::title() const { return title_->text(); }

CheckButton* AttributeWidget::addBoolTool(bool checked) {
    // A second call replaces the pointer: the earlier box stays in the row, but boolConnect and
    // boolEnabled then act on the new one. The other typed tools follow the same rule.
    boolTool_ = new CheckButton(checked, this);
    tools_->addWidget(boolTool_);
    return boolTool_;
}

ColorButton* AttributeWidget::addColorTool(const QColor& color) {
    colorTool_ = new ColorButton(color, this);
    tools_->addWidget(colorTool_);
    return colorTool_;
}

QSpinBox* AttributeWidget::addIntTool(int value, int minimum, int maximum) {
    intTool_ = new QSpinBox(this);
    // The range has to come before the value, because a spin box clamps to its current range. With
    // the default upper end of 99, a value of 500 would be cut to 99.
    intTool_->setRange(minimum, maximum);
    intTool_->setValue(value);
    // Weight 1 lets number, vector, text and list tools share the spare width, while check boxes
    // and colour buttons are added without a weight.
    tools_->addWidget(intTool_, 1);
    return intTool_;
}

DoubleEdit* AttributeWidget::addDoubleTool(double value, double minimum, double maximum) {
    doubleTool_ = new DoubleEdit(value, minimum, maximum, this);
    tools_->addWidget(doubleTool_, 1);
    return doubleTool_;
}

DVectEdit* AttributeWidget::addDVectTool(const DVect3& value) {
    dvectTool_ = new DVectEdit(value, this);
    tools_->addWidget(dvectTool_, 1);
    return dvectTool_;
}

TextEdit* AttributeWidget::addTextTool(const QString& text) {
    textTool_ = new TextEdit(text, this);
    tools_->addWidget(textTool_, 1);
    return textTool_;
}

QComboBox* AttributeWidget::addListTool(const QStringList& items, int current) {
    listTool_ = new QComboBox(this);
    listTool_->addItems(items);
    listTool_->setCurrentIndex(current);
    tools_->addWidget(listTool_, 1);
    return listTool_;
}

// Joins both directions with Qt's string-based connect. A null slot or signal leaves that
// direction out, and with both null the result is true with nothing connected. Qt normalises
// signatures, so valueChanged(double) matches a signal declared with const double&.
bool AttributeWidget::tie(QObject* tool, const char* toolSignal, const char* toolSlot, QObject* receiver,
                          const char* slot, const char* signal) {
    if (!tool || !receiver) return false;
    bool ok = true;
    if (slot) ok = connect(tool, toolSignal, receiver, slot) && ok;
    // connect stands before ok so that this direction is still tried when the first one failed.
    if (signal) ok = connect(receiver, signal, tool, toolSlot) && ok;
    return ok;
}

bool AttributeWidget::boolConnect(QObject* receiver, const char* slot, const char* signal) {
    // toggled also fires when setChecked changes the state from code, so a change shown from the
    // receiver calls its slot as well. Setting the state the box already has emits nothing, which
    // stops the echo.
    return tie(boolTool_, SIGNAL(toggled(bool)), SLOT(setChecked(bool)), receiver, slot, signal);
}

bool AttributeWidget::intConnect(QObject* receiver, const char* slot, const char* signal) {
    return tie(intTool_, SIGNAL(valueChanged(int)), SLOT(setValue(int)), receiver, slot, signal);
}

bool AttributeWidget::doubleConnect(QObject* receiver, const char* slot, const char* signal) {
    // setDouble emits nothing, so a value coming from the receiver is not sent back to it.
    return tie(doubleTool_, SIGNAL(valueChanged(double)), SLOT(setDouble(double)), receiver, slot, signal);
}

bool AttributeWidget::dvectConnect(QObject* receiver, const char* slot, const char* signal) {
    return tie(dvectTool_, SIGNAL(dvectChanged(DVect3)), SLOT(setDVect(DVect3)), receiver, slot, signal);
}

bool AttributeWidget::listConnect(QObject* receiver, const char* slot, const char* signal) {
    // the user's choice only; the object's own changes set the index
    return tie(listTool_, SIGNAL(activated(int)), SLOT(setCurrentIndex(int)), receiver, slot, signal);
}

bool AttributeWidget::colorConnect(QObject* receiver, const char* slot, const char* signal) {
    return tie(colorTool_, SIGNAL(colorChanged(QColor)), SLOT(setColor(QColor)), receiver, slot, signal);
}

bool AttributeWidget::textConnect(QObject* receiver, const char* slot, const char* signal) {
    return tie(textTool_, SIGNAL(textFinishedChanging(QString)), SLOT(setText(QString)), receiver, slot, signal);
}

QToolButton* AttributeWidget::addButtonTool(const QString& iconPath) {
    auto* button = new QToolButton(this);
    button->setIcon(QIcon(iconPath));
    button->setAutoRaise(true);
    tools_->addWidget(button);
    // index_ is read at the moment of the press, so setIndex may be called after the button was
    // added.
    connect(button, &QToolButton::pressed, this, [this] { emit buttonPressed(index_); });
    return button;
}

void AttributeWidget::addStretchTool(int weight) { tools_->addStretch(weight); }

QLabel* AttributeWidget::addLabelTool(const QString& text) {
    auto* label = new QLabel(text, this);
    tools_->addWidget(label);
    return label;
}

void AttributeWidget::removeStretchTool() {
    const int last = tools_->count() - 1;
    // Position 0 holds the title and is never taken.
    QLayoutItem* item = last > 0 ? tools_->itemAt(last) : nullptr;
    if (!item || !item->spacerItem()) return;
    // takeAt hands the item over to the caller, so it has to be deleted here.
    delete tools_->takeAt(last);
}

// Counts widgets only, so stretches do not shift the numbering: in a row of title, A, stretch, B,
// index 1 is B. A negative index matches nothing, since the count is already 0 at the first tool.
QWidget* AttributeWidget::toolAt(int index) const {
    int seen = -1; // the title is item 0
    for (int i = 1; i < tools_->count(); ++i) {
        QWidget* w = tools_->itemAt(i)->widget();
        if (w && ++seen == index) return w;
    }
    return nullptr;
}

void AttributeWidget::boolEnabled(int index, bool invert) {
    QWidget* tool = toolAt(index);
    if (!tool || !boolTool_) return;
    // With invert set, a checked box gives true != true, which disables the tool.
    auto follow = [tool, invert](bool on) { tool->setEnabled(on != invert); };
    // Applied once by hand, because toggled reports only later changes.
    follow(boolTool_->isChecked());
    // The tool is the context object, so the connection ends when the tool is destroyed.
    connect(boolTool_, &QAbstractButton::toggled, tool, follow);
}

void AttributeWidget::setOpen(bool open) {
    // Kept apart from the visibility of content_, which is also false while a parent is hidden.
    open_ = open;
    content_->setVisible(open);
}

// The layout makes the widget a child of content_, which then owns it.
void AttributeWidget::addContentWidget(QWidget* widget) { contentLayout_->addWidget(widget); }

int AttributeWidget::contentCount() const { return contentLayout_->count(); }

QWidget* AttributeWidget::contentAt(int index) const {
    // itemAt gives null for an index out of range, and so does this function.
    QLayoutItem* item = contentLayout_->itemAt(index);
    return item ? item->widget() : nullptr;
}

AttributeWidgetBox::AttributeWidgetBox(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = new StackingColumn(this);
    layout->addWidget(content_);
    layout->addStretch(1); // the widgets from the top, the room left below them
}

// Works on a list taken beforehand, because each delete changes the child list. Only direct
// children are listed, since deeper ones die with their parents and would otherwise be deleted
// twice. The column's layout and stretch remain, so it can be filled again.
void AttributeWidgetBox::clearWidgets() {
    const QList<QWidget*> children = content_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : children)
        delete w;
}

AttributeWidgetContainer::AttributeWidgetContainer(QWidget* parent) : QScrollArea(parent) {
    // Created without a parent because setWidget takes ownership.
    box_ = new AttributeWidgetBox;
    setWidget(box_);
    setWidgetResizable(true);
}

} // namespace morvel3d
