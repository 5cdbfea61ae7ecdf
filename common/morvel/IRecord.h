#pragma once
// A kernel program's command record: every command it ran on the current
// model (failed ones reported by lastLineCausedError) and the input files
// it read, with their modification time and size. The record's QObject
// emits lineAdded(const QString&), lastLineCausedError(),
// fileAdded(const QString&, const QDateTime&, const qint64&),
// dataReset(qint64 maxlines) and fileNamesUpdated(); the GUI reads the
// record only while it holds the program claim.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace morvel {

class IRecord {
public:
    struct File {
        QString path;
        QDateTime time;
        qint64 size = 0;
    };
    virtual ~IRecord() = default;
    virtual QObject* getQObject() = 0;
    virtual qint64 getLineCount() const = 0;
    virtual QStringList getLines(qint64 first, qint64 count) const = 0;
    virtual QList<File> getFiles() const = 0;
};

} // namespace morvel
