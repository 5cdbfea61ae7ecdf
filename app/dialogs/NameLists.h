#pragma once
// The name lists of the record dialogs' combo boxes.

#include <QComboBox>
#include <QStringList>

#include <map>
#include <string>

// The keys of a name-keyed library, in key order.
template <class Record> QStringList libraryNames(const std::map<std::string, Record>& library) {
    QStringList names;
    for (const auto& entry : library)
        names << QString::fromStdString(entry.first);
    return names;
}

// Makes current the item whose text equals text exactly (case-sensitive);
// none when there is no such item, which leaves an editable combo's text
// empty.
inline void selectExactly(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}
