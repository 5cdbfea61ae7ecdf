#include "TwoColumnTableReader.h"

#include "cycle/LatticeInterface.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>

#include <algorithm>

TwoColumnTableReader::TwoColumnTableReader(QWidget* parent, std::vector<DVect3>* target, const QString& title,
                                           int keyColumn, int columns) {
    QSettings settings;
    settings.beginGroup(QStringLiteral("HfGui"));
    const QString folder = settings.value(QStringLiteral("path")).toString();
    const QString fileName = QFileDialog::getOpenFileName(parent, title + QStringLiteral(" - open File"), folder,
                                                          QStringLiteral("table(*.dat *.txt *.csv)"));
    if (!fileName.isEmpty() && target) readFile(parent, *target, fileName, keyColumn, columns);
}

void TwoColumnTableReader::readFile(QWidget* parent, std::vector<DVect3>& target, const QString& fileName,
                                    int keyColumn, int columns) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QMessageBox::warning(parent, QStringLiteral("Error"), QStringLiteral("Error opening file '%1'").arg(fileName));
        return;
    }
    const QString keyName = keyColumn == 0 ? QStringLiteral("first") : QStringLiteral("second");
    const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    std::vector<DVect3> rows;
    int lines = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
        DVect3 row(0, 0, 0);
        for (int i = 0; i < std::min(columns, 3) && i < fields.size(); ++i) {
            bool ok = false;
            const double value = c.toDouble(fields[i], &ok);
            row[i] = ok ? value : 0.0;
        }
        rows.push_back(row);
        if (++lines % 100 == 0) morvellattice::LatticeInterface::pollGuiEvents();
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [keyColumn](const DVect3& a, const DVect3& b) { return a[keyColumn] < b[keyColumn]; });
    QStringList notes;
    target.clear();
    for (const DVect3& row : rows) {
        if (!target.empty() && target.back()[keyColumn] == row[keyColumn]) {
            notes << QStringLiteral("Duplicate value on %1 column = (%2) record will be skipped")
                         .arg(keyName)
                         .arg(row[keyColumn], 0, 'g', 6);
            continue;
        }
        target.push_back(row);
    }
    QMessageBox::warning(
        parent, QStringLiteral("Task completed"),
        QStringLiteral("Read %1 lines from file '%2'.\nNumber of records stored on table %3\n%4 column "
                       "was sorted in ascending order\n")
                .arg(lines)
                .arg(fileName)
                .arg(target.size())
                .arg(keyName) +
            notes.join(QLatin1Char('\n')));
}

void fillTableFromRows(const std::vector<DVect3>& rows, QTableView* view, int columns) {
    auto* items = view ? qobject_cast<QStandardItemModel*>(view->model()) : nullptr;
    if (!items) return;
    items->removeRows(0, items->rowCount());
    for (const DVect3& row : rows) {
        QList<QStandardItem*> cells;
        for (int c = 0; c < columns && c < 3; ++c) {
            auto* item = new QStandardItem(QStringLiteral("%1").arg(row[c], 0, 'e', 9));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            cells << item;
        }
        items->appendRow(cells);
    }
}
