#include "StressConductivityItem.h"

#include "StressConductivityDlg.h"

#include "dialogs/DelimitedText.h"

#include <QMessageBox>
#include <QTableView>
#include <QTextStream>

namespace {

QString eCell(double value) { return QStringLiteral("%1").arg(value, 0, 'E', 5); }

} // namespace

void StressConductivityItem::setupTable(QWidget* view) {
    if (fieldUnits)
        headerLabels << tr("Stress (psi)") << tr("Conductivity (mD.ft)");
    else
        headerLabels << tr("Stress (MPa)") << tr("Conductivity (m^2.m)");
    GuiItem::setupTable(view);
    setColumnWidths({150, 150});
}

QList<QStandardItem*> StressConductivityItem::buildRow(const Pair& pair) const {
    return {cell(eCell(pair.first)), cell(eCell(pair.second))};
}

void StressConductivityItem::populate() {
    for (const Pair& pair : curve->stressConductivity)
        appendRecordRow(pair);
}

void StressConductivityItem::addRow() {
    Pair pair(0.0, 0.0);
    StressConductivityDlg dialog(&pair, fieldUnits, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    curve->stressConductivity.append(pair);
    appendRecordRow(pair);
}

void StressConductivityItem::editRow(const QModelIndex& idx) {
    const int row = idx.row();
    if (row < 0 || row >= curve->stressConductivity.size()) return;
    Pair pair = curve->stressConductivity[row];
    StressConductivityDlg dialog(&pair, fieldUnits, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    curve->stressConductivity[row] = pair;
    replaceRow(row, buildRow(pair));
}

void StressConductivityItem::deleteRows() {
    eraseSelected(curve->stressConductivity, [](int) {});
}

void StressConductivityItem::cloneRows() {
    appendCopiesOfSelected(
        curve->stressConductivity, [this](const Pair& p) { return buildRow(p); }, [](Pair&) {});
}

void StressConductivityItem::paste() {
    QString text = clipboardTextToPaste(tableView);
    if (text.isEmpty()) return;
    QTextStream stream(&text);
    int lineNumber = 0;
    QStringList fields = readDelimitedFields(stream, lineNumber);
    for (;;) {
        if (fields.size() != 2) {
            // a malformed last line is dropped without a word
            if (!stream.atEnd())
                QMessageBox::warning(tableView, QStringLiteral("Error reading data"),
                                     malformedLineText(lineNumber, fields, 2), QMessageBox::Ok);
            return;
        }
        const Pair pair(fields[0].toDouble(), fields[1].toDouble());
        curve->stressConductivity.append(pair);
        appendRecordRow(pair);
        if (stream.atEnd()) return;
        fields = readDelimitedFields(stream, lineNumber);
    }
}

void StressConductivityItem::importFile() {
    const QString fileName = askDelimitedTextFile(tableView);
    if (!fileName.isEmpty()) readFileToClipboard(fileName);
}

void StressConductivityItem::readFileToClipboard(const QString& fileName) {
    if (copyFileToClipboard(fileName, tableView)) paste();
}
