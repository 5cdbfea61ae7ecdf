#pragma once
// A list of texts, each with a tick box when the list is made checkable
// (entries ticked or not by the flag they are added with); selectEntry
// selects the first entry of a text.

#include <QListWidget>

namespace morvel3d {

class TextList : public QListWidget {
    Q_OBJECT

public:
    explicit TextList(bool checkable, QWidget* parent = nullptr);
    bool isCheckable() const { return checkable_; }

    QListWidgetItem* addEntry(const QString& text, bool checked);
    void addEntries(const QStringList& texts, bool checked);
    // False when no entry has the text.
    bool selectEntry(const QString& text);
    QStringList entries() const;
    // The texts of the ticked entries, in list order (empty when the list
    // is not checkable).
    QStringList checkedEntries() const;

signals:
    // The user chose an entry (a click), with its tick.
    void entrySelected(const QString& text, bool checked);

private:
    bool checkable_;
};

} // namespace morvel3d
