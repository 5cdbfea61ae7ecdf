#pragma once
// Reads a small numeric table of the proppant page from a text file: one row
// per data line, fields separated by blanks or tabs, each read as a C-locale
// number (0 when it is not one); empty lines and lines starting with ";" are
// skipped. The rows are sorted on the key column, rows repeating a key are
// dropped with a note, and the outcome is reported in a message box. The
// target is replaced only once the whole file has been read.

#include "gorsk/Vector.h"

#include <QString>
#include <vector>

class QTableView;
class QWidget;

class TwoColumnTableReader {
public:
    // Asks for the file (start folder: settings group "HfGui", key "path")
    // and reads it; a cancelled dialog changes nothing. keyColumn 0 or 1,
    // columns 2 or 3.
    TwoColumnTableReader(QWidget* parent, std::vector<DVect3>* target, const QString& title, int keyColumn,
                         int columns);

    // Reads fileName into the target and reports; an unopenable file leaves
    // the target alone.
    static void readFile(QWidget* parent, std::vector<DVect3>& target, const QString& fileName, int keyColumn,
                         int columns);
};

// One read-only row per table row, each value in exponent format with 9
// digits after the point; the view's header stays.
void fillTableFromRows(const std::vector<DVect3>& rows, QTableView* view, int columns);
