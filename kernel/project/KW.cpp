/*
 * Translates between keyword numbers and their texts. One array serves both directions: indexed by
 * number for the text, and turned once into a hash for the way back.
 */
#include "project/KW.h"

#include <QHash>

namespace morvellattice {

namespace {

constexpr int kCount = 47;

// The position is the enum value, so kTexts[14] is "item" for KW::Item; a new keyword goes into
// the enum and here at the same place, with kCount kept at End + 1.
const char* const kTexts[kCount] = {
    "unknown",   "DUVoduruded", "Veltaconfig", "string",    "list",        "bool",         "int",      "double",
    "vector",    "group",       "table",       "color",     "toolbar",     "version",      "item",     "properties",
    "model",     "page",        "name",        "hint",      "type",        "bitmap",       "sortable", "appendable",
    "xyz",       "stagebutton", "pagebutton",  "prototype", "relation",    "icon",         "caption",  "parent",
    "attribute", "expandable",  "autoadd",     "explosive", "ideal",       "non-ideal",    "plotitem", "rock",
    "separator", "settings",    "data",        "active",    "description", "transparency", "END"};

// Entries 1 to 45 by text; "unknown" and "END" map to 0 by absence.
const QHash<QString, KW::Type>& byText() {
    static const QHash<QString, KW::Type> table = [] {
        QHash<QString, KW::Type> h;
        for (int i = 1; i < KW::End; ++i)
            h.insert(QString::fromLatin1(kTexts[i]), static_cast<KW::Type>(i));
        return h;
    }();
    return table;
}

} // namespace

QString KW::type(Type t) {
    const int i = static_cast<int>(t);
    // The range check keeps a stray number from indexing past the array: 47 or -1 falls back to
    // entry 0, "unknown", while 46 still gives "END".
    return QString::fromLatin1(kTexts[i >= 0 && i < kCount ? i : 0]);
}

KW::Type KW::type(const QString& text) {
    if (text.isEmpty()) return Unknown;
    return byText().value(text, Unknown);
}

bool KW::isElement(Type t) {
    switch (t) {
    case DUVoduruded:
    case Group:
    case Table:
    case Item:
    case Properties:
    case Model:
    case Page:
    case Bitmap:
    case StageButton:
    case PageButton:
    case Relation:
    case Separator:
        return true;
    default:
        return false;
    }
}

} // namespace morvellattice
