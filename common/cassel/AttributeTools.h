#pragma once
// The editing tools of attribute widgets. The number and vector fields keep
// the last good value: what the user finishes typing is read, checked
// against the range, and either taken (with its change signal) or replaced
// by the last good value. Their setters (setDouble, setDVect, setText of
// TextEdit) show a value without emitting a change, so a refresh from the
// edited object never writes back to it.

#include "gorsk/Vector.h"

#include <QCheckBox>
#include <QLineEdit>

namespace morvel3d {

// A check box that is an attribute's switch.
class CheckButton : public QCheckBox {
    Q_OBJECT

public:
    explicit CheckButton(bool checked, QWidget* parent = nullptr);
};

// A field for one double in [minimum, maximum], shown with format g and the
// precision (significant digits, 1 to 17; 6 at first).
class DoubleEdit : public QLineEdit {
    Q_OBJECT

public:
    DoubleEdit(double value, double minimum, double maximum, QWidget* parent = nullptr);
    double getDouble() const { return value_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    // A range with a NaN end or its minimum above its maximum is ignored;
    // the value is clamped into the new range (with a change signal).
    void setRange(double minimum, double maximum);
    void setPrecision(int digits);
    // Reads text as a double: false when it is not one, or out of range.
    bool read(const QString& text, double* value) const;

public slots:
    // Shows the value (clamped into the range) without a change signal.
    void setDouble(const double& value);

signals:
    void valueChanged(const double& value);

private:
    void finish();
    void show(double value);

    double value_;
    double minimum_, maximum_;
    int precision_ = 6;
};

// A field for a three-vector, shown "(x,y,z)"; it reads "x y z", "x,y,z"
// and "(x, y, z)".
class DVectEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DVectEdit(const DVect3& value, QWidget* parent = nullptr);
    const DVect3& getDVect() const { return value_; }
    void setPrecision(int digits);
    static bool read(const QString& text, DVect3* value);

public slots:
    void setDVect(const DVect3& value);

signals:
    void dvectChanged(const DVect3& value);

private:
    void finish();
    void show();

    DVect3 value_;
    int precision_ = 6;
};

// A text field that reports an edit once it is finished (Return or the
// focus leaving) and the text differs from the last one reported.
class TextEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TextEdit(const QString& text, QWidget* parent = nullptr);

public slots:
    // Shows text without a change signal.
    void setText(const QString& text);

signals:
    void textFinishedChanging(const QString& text);

private:
    QString last_;
};

} // namespace morvel3d
