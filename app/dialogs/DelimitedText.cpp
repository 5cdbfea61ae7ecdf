#include "DelimitedText.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

const QRegularExpression& tabCommaSemicolon() {
    static const QRegularExpression separators(QStringLiteral("(\t)|(,)|(;)"));
    return separators;
}

const QRegularExpression& blankCommaSemicolon() {
    static const QRegularExpression separators(QStringLiteral("(\\s+)|(,)|(;)"));
    return separators;
}

QStringList readDelimitedFields(QTextStream& stream, int& lineNumber) {
    return readDelimitedFields(stream, lineNumber, tabCommaSemicolon());
}

QStringList readDelimitedFields(QTextStream& stream, int& lineNumber, const QRegularExpression& separators) {
    ++lineNumber;
    return stream.readLine().trimmed().split(separators, Qt::SkipEmptyParts);
}

QString malformedLineText(int lineNumber, const QStringList& fields, int expected) {
    return QStringLiteral("Line %1: %2.\nExpecting %3 values, read %4 values. Do you want to continue?")
        .arg(lineNumber)
        .arg(fields.join(QLatin1Char(',')))
        .arg(expected)
        .arg(fields.size());
}

QString askDelimitedTextFile(QWidget* parent) {
    QString folder;
    {
        QSettings settings;
        settings.beginGroup(QStringLiteral("HfGui"));
        folder = settings.value(QStringLiteral("path")).toString();
        settings.endGroup();
    }
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open File"), folder,
                                        QStringLiteral("text files (*.csv *.dat *.txt);;All (*.*)"));
}

void copyFileToClipboard(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream stream(&file);
    QApplication::clipboard()->setText(stream.readAll());
}
