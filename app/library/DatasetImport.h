#pragma once
// Reading another project file for the libraries' import: the user picks
// the file (starting in the folder of the setting "HfGui"/"path"), the
// kernel's project loader reads it into a temporary model, and each library
// dialog copies one library of it.

#include "DatasetFile.h"

#include <QString>

#include <map>
#include <string>

class QWidget;

namespace morvellattice {
class ModelData;
}

// Asks for the file and reads it into other; false when the user cancelled
// or the file was refused (its message shown).
bool readOtherDataset(QWidget* parent, morvellattice::ModelData& other);

// Copies every record of from into to, in key order; a name already in to
// is given a clone name not in to. shown(record) runs for each record as inserted.
template <class Record, class Shown>
void importRecords(const std::map<std::string, Record>& from, std::map<std::string, Record>& to, Shown shown);

#include "RecordEntry.h"

#include <QCoreApplication>

template <class Record, class Shown>
void importRecords(const std::map<std::string, Record>& from, std::map<std::string, Record>& to, Shown shown) {
    for (const auto& entry : from) {
        QCoreApplication::processEvents();
        Record record = entry.second;
        if (to.count(entry.first)) {
            // The clone name is exact to the millisecond only: number it on until it is free.
            record.name = cloneName(entry.first);
            for (int n = 2; to.count(record.name); ++n)
                record.name = cloneName(entry.first + "-" + std::to_string(n));
        }
        to.insert({record.name, record});
        shown(record);
    }
}
