#pragma once
// The sink of a document's element events: an element starts (with its
// attributes in document order), an element ends (with its character data).
// Callers deliver the events of a well-formed document, outermost element
// first, strictly nested.

#include "project/KW.h"

#include <QObject>
#include <QString>
#include <QVector>

namespace morvellattice {

class DataWriter : public QObject {
    Q_OBJECT

public:
    struct attr_t {
        KW::Type type = KW::Unknown; // keyword of the attribute's name
        QString value;
    };

    explicit DataWriter(QObject* parent = nullptr) : QObject(parent) {}

    virtual bool startElement(const QString& name, KW::Type type, const QVector<attr_t>& attributes) = 0;
    virtual bool closeElement(const QString& value) = 0;
    // The last error text; empty until a failure.
    virtual const QString& errstr() const = 0;

    // The file line of the elements that start from now on (1-based; 0:
    // not known). A reader sets it before each startElement; a sink may
    // keep it with what it builds.
    void setSourceLine(int line) { sourceLine_ = line; }

protected:
    int sourceLine_ = 0;
};

} // namespace morvellattice
