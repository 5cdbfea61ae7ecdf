#pragma once
// Attribute widgets: one titled row of small editing tools (check box,
// number box, text field, push button) that edits one attribute of a plot
// item, a cut plane or a set of display properties, with an optional
// column of content rows under it; and the scrollable column they are
// stacked in (AttributeWidgetBox inside an AttributeWidgetContainer).

#include <QScrollArea>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace morvel3d {

class AttributeWidget : public QWidget {
    Q_OBJECT

public:
    explicit AttributeWidget(const QString& title, QWidget* parent = nullptr);
    ~AttributeWidget() override;

    QString title() const;
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    const QVariant& value() const { return value_; }
    void setValue(const QVariant& value) { value_ = value; }

    // Tools, appended to the title row from left to right.
    QCheckBox* addCheckTool(bool checked);
    QSpinBox* addIntTool(int value, int minimum, int maximum);
    QLineEdit* addTextTool(const QString& text);
    QComboBox* addComboTool(const QStringList& items, int current);
    // A button whose press emits buttonPressed with the widget's index.
    QToolButton* addButtonTool(const QString& iconPath);
    void addStretchTool(int weight);

    // Content rows under the title row, shown while the widget is open.
    void setOpen(bool open);
    bool isOpen() const { return open_; }
    void addContentWidget(QWidget* widget);
    int contentCount() const;
    QWidget* contentAt(int index) const;

signals:
    void buttonPressed(int index);

private:
    QLabel* title_;
    QHBoxLayout* tools_;
    QWidget* content_;
    QVBoxLayout* contentLayout_;
    int index_ = 0;
    QVariant value_;
    bool open_ = false;
};

// The column of attribute widgets: they are children of content().
class AttributeWidgetBox : public QWidget {
    Q_OBJECT

public:
    explicit AttributeWidgetBox(QWidget* parent = nullptr);
    QWidget* content() const { return content_; }
    // Deletes every direct child widget of content().
    void clearWidgets();

private:
    QWidget* content_;
};

// A scroll area around one AttributeWidgetBox, resizing it to its width.
class AttributeWidgetContainer : public QScrollArea {
    Q_OBJECT

public:
    explicit AttributeWidgetContainer(QWidget* parent = nullptr);
    AttributeWidgetBox* box() const { return box_; }

private:
    AttributeWidgetBox* box_;
};

} // namespace morvel3d
