#pragma once
// Three labelled number fields (X, Y, Z) that edit one vector. Every edit
// of a field announces the whole vector (text that is no number counts as
// 0); setValue shows a vector and announces it once.

#include "gorsk/Vector.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace morvel3d {

class VectorButton : public QWidget {
    Q_OBJECT

public:
    VectorButton(QWidget* parent, const DVect3& value);

    virtual void setFieldsEnabled(bool enabled);
    virtual void focusFirstField();

    QLineEdit* field(int axis) const { return fields_[axis]; }

public slots:
    void textChanged();
    void setValue(const DVect3& value);

signals:
    void valueChanged(const DVect3& value);

private:
    QLineEdit* fields_[3];
    QLabel* labels_[3];
    bool updating_ = false;
};

} // namespace morvel3d
