#pragma once
// A DataWriter that writes indented XML text: the declaration, then one
// element per line indented by two blanks per level; element keywords are
// written as their own tags, every other node as an "item" with name and
// type attributes. Every end tag is followed by one blank. Texts and
// attribute values are escaped (&, <, >, ") so the output reads back.

#include "project/DataWriter.h"

#include <QTextStream>

namespace morvellattice {

class XmlWriter : public DataWriter {
    Q_OBJECT

public:
    // stream belongs to the caller; parent is accepted and not used.
    explicit XmlWriter(QTextStream& stream, QObject* parent = nullptr);
    // Flushes the stream.
    ~XmlWriter() override;

    // Both always succeed; stream errors are left to the stream.
    bool startElement(const QString& name, KW::Type type, const QVector<attr_t>& attributes) override;
    bool closeElement(const QString& value) override;
    const QString& errstr() const override { return errorText; }

private:
    QTextStream* stream;
    QVector<QString> openTags;
    QString errorText;
    // The last event closed an element, so the innermost open start tag has
    // its ">" already.
    bool lastClosed = false;
    bool declarationWritten = false;
};

} // namespace morvellattice
