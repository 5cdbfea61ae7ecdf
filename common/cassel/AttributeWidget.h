#pragma once
// Attribute widgets: one titled row of small editing tools (check box,
// number box, text field, push button) that edits one attribute of a plot
// item, a cut plane or a set of display properties, with an optional
// column of content rows under it; and the scrollable column they are
// stacked in (AttributeWidgetBox inside an AttributeWidgetContainer).

#include "gorsk/Vector.h"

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

class CheckButton;
class ColorButton;
class DoubleEdit;
class DVectEdit;
class TextEdit;

class AttributeWidget : public QWidget {
    Q_OBJECT

public:
    explicit AttributeWidget(const QString& title, QWidget* parent = nullptr);
    ~AttributeWidget() override;

    // A row titled caption, with help as its what's-this text when given,
    // added to the end of parent's box layout (when parent has one).
    static AttributeWidget* addRow(const QString& caption, QWidget* parent);
    static AttributeWidget* addRow(const QString& caption, const QString& help, QWidget* parent);

    QString title() const;
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    const QVariant& value() const { return value_; }
    void setValue(const QVariant& value) { value_ = value; }

    // Tools, appended to the title row from left to right.
    CheckButton* addBoolTool(bool checked);
    QSpinBox* addIntTool(int value, int minimum, int maximum);
    DoubleEdit* addDoubleTool(double value, double minimum, double maximum);
    DVectEdit* addDVectTool(const DVect3& value);
    TextEdit* addTextTool(const QString& text);
    QComboBox* addListTool(const QStringList& items, int current);
    ColorButton* addColorTool(const QColor& color);
    // A button whose press emits buttonPressed with the widget's index.
    QToolButton* addButtonTool(const QString& iconPath);
    void addStretchTool(int weight);
    // A fixed text among the tools.
    QLabel* addLabelTool(const QString& text);
    // Drops a stretch that ends the row (so that more tools follow the last
    // one); nothing when the row ends with a tool.
    void removeStretchTool();
    // The tool at index (0 the first tool after the title), or null.
    QWidget* toolAt(int index) const;
    // The tool at index is enabled while the on/off tool is on, or while it
    // is off when invert.
    void boolEnabled(int index, bool invert);

    // Content rows under the title row, shown while the widget is open.
    void setOpen(bool open);
    bool isOpen() const { return open_; }
    void addContentWidget(QWidget* widget);
    int contentCount() const;
    QWidget* contentAt(int index) const;

    // Tie the last tool of the kind to an object's value: the tool's change
    // calls slot of receiver, the receiver's signal shows the value in the
    // tool. slot and signal as SLOT() and SIGNAL() give them
    // ("1setRadius(const double &)", "2radiusChanged(const double &)"), of
    // the tool's value type (bool, int, double, int for a list's index,
    // QString, DVect3). False when the widget has no such tool or Qt cannot
    // connect them.
    bool boolConnect(QObject* receiver, const char* slot, const char* signal);
    bool intConnect(QObject* receiver, const char* slot, const char* signal);
    bool doubleConnect(QObject* receiver, const char* slot, const char* signal);
    bool dvectConnect(QObject* receiver, const char* slot, const char* signal);
    bool listConnect(QObject* receiver, const char* slot, const char* signal);
    bool textConnect(QObject* receiver, const char* slot, const char* signal);
    // The last colour tool (QColor).
    bool colorConnect(QObject* receiver, const char* slot, const char* signal);

signals:
    void buttonPressed(int index);

private:
    static bool tie(QObject* tool, const char* toolSignal, const char* toolSlot, QObject* receiver, const char* slot,
                    const char* signal);

    CheckButton* boolTool_ = nullptr;
    QSpinBox* intTool_ = nullptr;
    DoubleEdit* doubleTool_ = nullptr;
    DVectEdit* dvectTool_ = nullptr;
    QComboBox* listTool_ = nullptr;
    TextEdit* textTool_ = nullptr;
    ColorButton* colorTool_ = nullptr;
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
