#pragma once
// Parses a project file and reports every element to a DataWriter, in
// practice a DbWriter building the project tree. The root element decides
// the format and the version (XmlHandler).
//
// Safety: no external entity or DTD is ever fetched (no resolver is
// installed), Qt's entity-expansion limit stays in force, a document that
// declares entities is refused (project files declare none), and elements
// nested deeper than maxDepth end the parse with an error, so the tree
// (whose copy, destruction and replay recurse per level) stays shallow.
// Text is decoded as the document declares (UTF-8 by default); CR LF and
// CR are read as LF.
//
// A failure (malformed XML, a refused root, tag or attribute) ends the
// parse and makes parse() return false; its text, "Project file of format
// version V: parse error at line L, column C: MESSAGE" with the version the
// root states, is errorText(). A reader made with Errors::Report also shows
// it through the kernel's error output; one made with Errors::Return leaves
// that to its caller, which returns the text as its own result (the
// kernel's loaders), so that it is shown once. The nodes built before a
// failure stay in the tree, so a caller must not take a failed parse for a
// whole file.
//
// The writer is told the line of every element before it starts
// (DataWriter::setSourceLine).
//
// One reader reads one document; create a fresh one per file.

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
class QXmlStreamReader;

namespace morvellattice {

class DataWriter;
class XmlHandler;

class XmlReader {
public:
    // Far above the dozen levels real project files have.
    static constexpr int maxDepth = 256;

    enum class Errors { Report, Return };

    explicit XmlReader(DataWriter& writer, Errors errors = Errors::Report);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // True when the whole document was read without a failure.
    bool parse(QIODevice* device);
    bool parse(const QByteArray& document);
    // Opens and parses a file; a file that cannot be opened is a failure.
    bool parseFile(const QString& path);

    // The file's version text ("2.0.0", "1.0.0", "1.0" for the legacy
    // formats; "1.0.0" when the root was refused or never reached).
    const QString& version() const;
    // The reported parse-error text; empty after a successful parse.
    const QString& errorText() const { return errorText_; }

private:
    bool run(QXmlStreamReader& xml);
    bool fail(qint64 line, qint64 column, const QString& message);

    std::unique_ptr<XmlHandler> handler;
    DataWriter* writer;
    Errors errors;
    QString errorText_;
};

} // namespace morvellattice
