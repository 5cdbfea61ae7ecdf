#include "cassel/AttributeWidget.h"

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
        layout->addStretch(1);
    }

protected:
    void childEvent(QChildEvent* event) override {
        QWidget::childEvent(event);
        if (event->type() != QEvent::ChildAdded || !event->child()->isWidgetType()) return;
        auto* w = static_cast<QWidget*>(event->child());
        auto* column = static_cast<QVBoxLayout*>(layout());
        // before the closing stretch
        column->insertWidget(column->count() - 1, w);
    }
};

} // namespace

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
    content_->hide();
    column->addWidget(content_);
}

AttributeWidget::~AttributeWidget() = default;

QString AttributeWidget::title() const { return title_->text(); }

QCheckBox* AttributeWidget::addCheckTool(bool checked) {
    auto* box = new QCheckBox(this);
    box->setChecked(checked);
    tools_->addWidget(box);
    return box;
}

QSpinBox* AttributeWidget::addIntTool(int value, int minimum, int maximum) {
    auto* box = new QSpinBox(this);
    box->setRange(minimum, maximum);
    box->setValue(value);
    tools_->addWidget(box, 1);
    return box;
}

QLineEdit* AttributeWidget::addTextTool(const QString& text) {
    auto* edit = new QLineEdit(text, this);
    tools_->addWidget(edit, 1);
    return edit;
}

QComboBox* AttributeWidget::addComboTool(const QStringList& items, int current) {
    auto* box = new QComboBox(this);
    box->addItems(items);
    box->setCurrentIndex(current);
    tools_->addWidget(box, 1);
    return box;
}

QToolButton* AttributeWidget::addButtonTool(const QString& iconPath) {
    auto* button = new QToolButton(this);
    button->setIcon(QIcon(iconPath));
    button->setAutoRaise(true);
    tools_->addWidget(button);
    connect(button, &QToolButton::pressed, this, [this] { emit buttonPressed(index_); });
    return button;
}

void AttributeWidget::addStretchTool(int weight) { tools_->addStretch(weight); }

void AttributeWidget::setOpen(bool open) {
    open_ = open;
    content_->setVisible(open);
}

void AttributeWidget::addContentWidget(QWidget* widget) { contentLayout_->addWidget(widget); }

int AttributeWidget::contentCount() const { return contentLayout_->count(); }

QWidget* AttributeWidget::contentAt(int index) const {
    QLayoutItem* item = contentLayout_->itemAt(index);
    return item ? item->widget() : nullptr;
}

AttributeWidgetBox::AttributeWidgetBox(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = new StackingColumn(this);
    layout->addWidget(content_);
}

void AttributeWidgetBox::clearWidgets() {
    const QList<QWidget*> children = content_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : children)
        delete w;
}

AttributeWidgetContainer::AttributeWidgetContainer(QWidget* parent) : QScrollArea(parent) {
    box_ = new AttributeWidgetBox;
    setWidget(box_);
    setWidgetResizable(true);
}

} // namespace morvel3d
