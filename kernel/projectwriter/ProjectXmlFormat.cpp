/*
 * Serialises a DOM tree by hand, so that layout, attribute order and escaping are settled here and
 * not by Qt. projectXmlBytes hands each top-level node to a Writer, which recurses through node()
 * and element() and gathers everything in one string, converted to UTF-8 at the end. Both
 * attribute values and element text pass through escapeInto, while comments and processing
 * instructions are written without it.
 */
#include "projectwriter/ProjectXmlFormat.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace morvellattice {

namespace {

// Sort key of an attribute: its place in the fixed order, or 6 for any other name, which puts
// those last.
int attributeRank(const QString& name) {
    static const char* const order[] = {"name", "type", "hint", "xyz", "table", "prototype"};
    for (int i = 0; i < 6; ++i)
        if (name == QLatin1String(order[i])) return i;
    return 6;
}

// Appends text to out, escaped for an attribute value or for element text. Escaping '>' everywhere
// also keeps "]]>", which XML forbids in text, from appearing.
void escapeInto(QString& out, const QString& text, bool attribute) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        switch (u) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            if (attribute)
                out += QLatin1String("&quot;");
            else
                out += c;
            break;
        // A parser turns a literal carriage return into a line feed, so only the character
        // reference survives reading back.
        case '\r':
            out += QLatin1String("&#13;");
            break;
        // A parser turns literal line feeds and tabs in an attribute into blanks, hence the
        // references: a line feed becomes "&#10;". In element text they are kept as they are.
        case '\n':
        case '\t':
            if (attribute)
                out += QStringLiteral("&#%1;").arg(u);
            else
                out += c;
            break;
        default:
            if (u >= 0x20 && u != 0xFFFE && u != 0xFFFF) out += c;
        }
    }
}

class Writer {
public:
    QString out;

    void node(const QDomNode& n, int depth) {
        if (n.isElement())
            element(n.toElement(), depth);
        else if (n.isComment())
            line(depth, QStringLiteral("<!--") + n.toComment().data() + QStringLiteral("-->"));
        else if (n.isProcessingInstruction())
            instruction(n.toProcessingInstruction(), depth);
        // Text is written by its element; document types and entity
        // references have no place in a project file.
    }

private:
    void line(int depth, const QString& text) {
        out += QString(depth, QLatin1Char(' '));
        out += text;
        out += QLatin1Char('\n');
    }

    void instruction(const QDomProcessingInstruction& pi, int depth) {
        QString data = pi.data();
        if (pi.target() == QLatin1String("xml")) {
            // The bytes are UTF-8 whatever the template declared.
            data.replace(QLatin1Char('\''), QLatin1Char('"'));
            // The pattern knows only double quotes, so the replacement above must come first:
            // version='1.0' encoding='latin1' ends as version="1.0".
            data.remove(QRegularExpression(QStringLiteral("\\s*encoding\\s*=\\s*\"[^\"]*\"")));
            data = data.trimmed();
        }
        line(depth, QStringLiteral("<?") + pi.target() + QLatin1Char(' ') + data + QStringLiteral("?>"));
    }

    void element(const QDomElement& e, int depth) {
        QString open = QStringLiteral("<") + e.tagName();
        const QDomNamedNodeMap attrs = e.attributes();
        QStringList names;
        for (int i = 0; i < attrs.count(); ++i)
            names << attrs.item(i).nodeName();
        // Equal ranks fall back to the name: xyz, foo, name, bar are written as name, xyz, bar,
        // foo.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            const int ra = attributeRank(a);
            const int rb = attributeRank(b);
            return ra != rb ? ra < rb : a < b;
        });
        for (const QString& name : names) {
            open += QLatin1Char(' ') + name + QStringLiteral("=\"");
            escapeInto(open, e.attribute(name), true);
            open += QLatin1Char('"');
        }

        QString text;
        bool structured = false;
        // The first pass joins all direct text, CDATA included, and finds out whether there are
        // child nodes to lay out; the second pass below writes those children.
        for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling()) {
            if (c.isText() || c.isCDATASection())
                escapeInto(text, c.toCharacterData().data(), false);
            else if (c.isElement() || c.isComment() || c.isProcessingInstruction())
                structured = true;
        }
        const QString close = QStringLiteral("</") + e.tagName() + QLatin1Char('>');
        // Without children the element stays on one line, since added line breaks or indentation
        // would become part of its value.
        if (!structured) {
            line(depth, text.isEmpty() ? open + QStringLiteral("/>") : open + QLatin1Char('>') + text + close);
            return;
        }
        // The value of an element with children (a value with its spread and
        // distribution) follows them, on a line of its own.
        line(depth, open + QLatin1Char('>'));
        // Text nodes reach node() here too and write nothing, so the joined text appears once,
        // after the children.
        for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling())
            node(c, depth + 1);
        if (text.isEmpty())
            line(depth, close);
        else
            line(depth + 1, text + close);
    }
};

} // namespace

QByteArray projectXmlBytes(const QDomDocument& document) {
    Writer w;
    // Starts at the document's children because the document node itself has no written form.
    for (QDomNode n = document.firstChild(); !n.isNull(); n = n.nextSibling())
        w.node(n, 0);
    return w.out.toUtf8();
}

} // namespace morvellattice
