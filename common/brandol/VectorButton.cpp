/*
 * Keeps three text fields and one vector in step: an edit reads all three fields and announces the
 * vector, while setValue writes the fields with updating_ set and then announces once.
 */
#include "brandol/VectorButton.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace morvel3d {

namespace {

// Fifteen significant digits show 0.1 as 0.1, but may drop the last bits of a value.
QString shown(double v) { return QString::number(v, 'g', 15); }

double read(const QLineEdit* field) {
    bool ok = false;
    const double v = field->text().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

VectorButton::VectorButton(QWidget* parent, const DVect3& value) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(3);
    const char* names[3] = {"  X: ", "  Y: ", "  Z: "};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(QString::fromLatin1(names[i]), this);
        // The text is set before the connection is made, so construction announces nothing.
        fields_[i] = new QLineEdit(shown(value[i]), this);
        fields_[i]->setValidator(new QDoubleValidator(this));
        grid->addWidget(labels_[i], i, 0);
        grid->addWidget(fields_[i], i, 1);
        connect(fields_[i], &QLineEdit::textChanged, this, &VectorButton::textChanged);
        labels_[i]->show();
        fields_[i]->show();
    }
}

void VectorButton::setFieldsEnabled(bool enabled) {
    for (int i = 0; i < 3; ++i) {
        fields_[i]->setEnabled(enabled);
        labels_[i]->setEnabled(enabled);
    }
}

void VectorButton::focusFirstField() { fields_[0]->setFocus(Qt::OtherFocusReason); }

void VectorButton::textChanged() {
    if (updating_) return;
    const double z = read(fields_[2]);
    const double y = read(fields_[1]);
    const double x = read(fields_[0]);
    emit valueChanged(DVect3(x, y, z));
}

void VectorButton::setValue(const DVect3& value) {
    // Without the flag, going from (1, 2, 3) to (4, 5, 6) would first announce the mixed vector
    // (4, 2, 3).
    updating_ = true;
    for (int i = 0; i < 3; ++i)
        fields_[i]->setText(shown(value[i]));
    updating_ = false;
    // The value given is announced, not the rounded text read back.
    emit valueChanged(value);
}

} // namespace morvel3d
