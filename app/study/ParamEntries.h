#pragma once
// What the variation dialogs of a parametric study share: numbers shown in
// exponent notation with a fixed count of digits after the point, the
// model's distribution kinds offered in a combo box, and the rows of
// distributed values (a mean shown read-only, a typed standard deviation
// and a kind) that the rock and fluid dialogs edit. Numbers are shown and
// stored as the records hold them: nothing is converted between unit
// systems.

#include <QString>
#include <QVector>

#include <initializer_list>

class QComboBox;
class QDoubleValidator;
class QLineEdit;
class QWidget;

namespace morvellattice {
class Distribution;
class ModelData;
} // namespace morvellattice

// value in 'e' notation with digits after the point ("1.23457e-01").
QString exponentText(double value, int digits);

// Reset's refusal when the model has no record for it: a warning titled
// "Reset" with text and ": nothing was reset.".
void warnNotReset(QWidget* parent, const QString& text);

// Every name of the model's distribution table once, in table order; the
// item whose text is kind exactly is current, none when no item is.
void fillDistributionKinds(QComboBox& box, const morvellattice::ModelData* model, const QString& kind);

class DistributionRows {
public:
    struct Row {
        QLineEdit* mean;   // read-only
        QLineEdit* spread; // the standard deviation, checked by OK
        QComboBox* kind;
        double top;   // of both validators, the bottom is 0
        int decimals; // of the validators and of the shown numbers
        const char* field;
    };
    explicit DistributionRows(const morvellattice::ModelData* model) : model_(model) {}
    // Appends the rows, a validator installed on each mean and spread edit.
    void install(std::initializer_list<Row> rows);

    // Row i shows the distribution's mean, spread and kind.
    void show(int i, const morvellattice::Distribution& d) const;
    // Row i shows mean and spread; its kind stays.
    void showValues(int i, double mean, double spread) const;
    // Every spread Acceptable to its validator, checked in row order; the
    // first that is not is reported ("Invalid Entry") and focused.
    bool check() const;
    // Row i's spread and kind (empty without a current item) into d; the
    // mean stays.
    void store(int i, morvellattice::Distribution& d) const;

private:
    struct Entry {
        Row row;
        QDoubleValidator* spreadValidator;
    };
    const morvellattice::ModelData* model_;
    QVector<Entry> rows_;
};
