#pragma once
// One (stress, conductivity) point of a proppant conductivity curve, as the
// model holds it (MPa and m^2.m, or psi and mD.ft with field units; the
// field-units flag picks the labels only). OK checks the conductivity, then
// the stress (0 to 1e20, at most five decimals, scientific notation allowed)
// and writes both into the pair; Cancel leaves it untouched.

#include <QDialog>
#include <QPair>
#include <memory>

namespace Ui {
class StressConductivityDlg;
}

class QDoubleValidator;
class QLineEdit;

class StressConductivityDlg : public QDialog {
    Q_OBJECT

public:
    using Pair = QPair<double, double>; // stress, conductivity
    StressConductivityDlg(Pair* pair, bool fieldUnits, QWidget* parent);
    ~StressConductivityDlg() override;

private slots:
    void acceptEntries();
    void cancel() { reject(); }

private:
    bool validateField(QLineEdit* field, QDoubleValidator* validator, const QString& label);

    Pair* pair;
    QDoubleValidator* stressValidator = nullptr;
    QDoubleValidator* conductivityValidator = nullptr;
    std::unique_ptr<Ui::StressConductivityDlg> ui_;
};
