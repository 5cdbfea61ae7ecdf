/*
 * Supplies the number format, the kind list and the distribution rows for the variation dialogs. A
 * dialog installs its rows once, fills them with show or showValues, and on OK calls check before
 * store.
 */
#include "ParamEntries.h"

#include "RecordEntry.h"

#include "model/ModelData.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QMessageBox>

// With 3 digits, 12345.678 becomes "1.235e+04".
QString exponentText(double value, int digits) { return QString::number(value, 'e', digits); }

void warnNotReset(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Reset"), text + QStringLiteral(": nothing was reset."),
                         QMessageBox::Ok);
}

void fillDistributionKinds(QComboBox& box, const morvellattice::ModelData* model, const QString& kind) {
    box.clear();
    if (model)
        for (const auto& entry : model->distributions)
            box.addItem(QString::fromStdString(entry.second));
    box.setCurrentIndex(box.findText(kind, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Rows are numbered in the order they are installed, from 0 and on through later calls; show and
// store take that number. Only the spread's validator is kept, because check never tests the
// read-only mean.
void DistributionRows::install(std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        installValidator(r.mean, 0.0, r.top, r.decimals);
        rows_.push_back({r, installValidator(r.spread, 0.0, r.top, r.decimals)});
    }
}

void DistributionRows::show(int i, const morvellattice::Distribution& d) const {
    showValues(i, d.val(), d.stdDev());
    fillDistributionKinds(*rows_[i].row.kind, model_, d.distribution());
}

void DistributionRows::showValues(int i, double mean, double spread) const {
    const Row& r = rows_[i].row;
    r.mean->setText(exponentText(mean, r.decimals));
    r.spread->setText(exponentText(spread, r.decimals));
}

// Stops at the first failure, so the user gets one warning at a time.
bool DistributionRows::check() const {
    for (const Entry& e : rows_)
        if (!validateEntry(e.row.spread, e.spreadValidator, QString::fromUtf8(e.row.field))) return false;
    return true;
}

// The spread is read back from its edit field, so digits that the display rounded away do not
// return.
void DistributionRows::store(int i, morvellattice::Distribution& d) const {
    const Row& r = rows_[i].row;
    d.setStdDev(entryValue(r.spread));
    d.setDistribution(r.kind->currentText());
}
