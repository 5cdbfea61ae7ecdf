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
// or the file was refused (its message shown). chosen, when given, takes
// the file's path.
bool readOtherDataset(QWidget* parent, morvellattice::ModelData& other, QString* chosen = nullptr);

// Copies every record of from into to, in key order; a name already in to
// is given a clone name not in to. shown(record) runs for each record as inserted.
template <class Record, class Shown>
void importRecords(const std::map<std::string, Record>& from, std::map<std::string, Record>& to, Shown shown);

#include "RecordEntry.h"

#include <QCoreApplication>
#include <QMap>

// A clone name of name that taken(clone) does not refuse: the clone name is
// exact to the millisecond only, so it is numbered on until it is free.
template <class Taken> std::string freeCloneName(const std::string& name, Taken taken) {
    std::string clone = cloneName(name);
    for (int n = 2; taken(clone); ++n)
        clone = cloneName(name + "-" + std::to_string(n));
    return clone;
}

template <class Record, class Shown>
void importRecords(const std::map<std::string, Record>& from, std::map<std::string, Record>& to, Shown shown) {
    for (const auto& entry : from) {
        QCoreApplication::processEvents();
        Record record = entry.second;
        if (to.count(entry.first))
            record.name = freeCloneName(entry.first, [&to](const std::string& n) { return to.count(n) > 0; });
        to.insert({record.name, record});
        shown(record);
    }
}

// The same over a library keyed by QString (the stage designs); the record's
// name is its key's UTF-8 form.
template <class Record, class Shown>
void importRecords(const QMap<QString, Record>& from, QMap<QString, Record>& to, Shown shown) {
    for (auto it = from.constBegin(); it != from.constEnd(); ++it) {
        QCoreApplication::processEvents();
        Record record = it.value();
        QString key = it.key();
        if (to.contains(key)) {
            record.name = freeCloneName(key.toStdString(),
                                        [&to](const std::string& n) { return to.contains(QString::fromStdString(n)); });
            key = QString::fromStdString(record.name);
        }
        to.insert(key, record);
        shown(record);
    }
}
