/*
 * Turns start and close events into indented XML text on the caller's stream. A start tag is left
 * without its closing bracket until the next event shows whether the element has children, and the
 * stack of open tags supplies both the indentation and the name of each end tag.
 */
#include "project/XmlWriter.h"

namespace morvellattice {

namespace {

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

QString indent(int levels) { return QString(2 * qMax(0, levels), QLatin1Char(' ')); }

} // namespace

XmlWriter::XmlWriter(QTextStream& s, QObject*) : DataWriter(nullptr), stream(&s) {}

XmlWriter::~XmlWriter() { stream->flush(); }

bool XmlWriter::startElement(const QString& name, KW::Type type, const QVector<attr_t>& attributes) {
    QTextStream& out = *stream;
    if (!declarationWritten) {
        // Completed by the ">" below.
        out << "<?xml version=\"1.0\" standalone=\"yes\"?";
        declarationWritten = true;
    }
    const bool element = KW::isElement(type);
    const QString typeText = KW::type(type);
    const QString tag = element ? typeText : KW::type(KW::Item);

    // This also ends the declaration before the first element, because lastClosed starts out
    // false.
    if (!lastClosed) out << '>';
    out << '\n' << indent(openTags.size()) << '<' << tag;
    if (name != typeText) out << " name=\"" << escaped(name) << '"';
    if (type != KW::Double && !element) out << " type=\"" << typeText << '"';
    const KW::Type nameKeyword = KW::type(name);
    for (const attr_t& a : attributes) {
        // The name and type are written above.
        if (a.type == KW::TypeKey || a.type == KW::Name || a.type == nameKeyword) continue;
        out << ' ' << KW::type(a.type) << "=\"" << escaped(a.value) << '"';
    }
    openTags.append(tag);
    lastClosed = false;
    return true;
}

bool XmlWriter::closeElement(const QString& value) {
    // A close without an open element writes nothing and still counts as success.
    if (openTags.isEmpty()) return true;
    QTextStream& out = *stream;
    const QString& tag = openTags.last();
    // After a child, the text and end tag go on their own line at the element's indentation; with
    // neither child nor text the element collapses to "<item ... />".
    if (lastClosed)
        out << '\n' << indent(openTags.size() - 1) << escaped(value) << "</" << tag << "> ";
    else if (!value.isEmpty())
        out << '>' << escaped(value) << "</" << tag << "> ";
    else
        out << "/> ";
    openTags.removeLast();
    lastClosed = true;
    return true;
}

} // namespace morvellattice
