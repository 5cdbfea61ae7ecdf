#pragma once
// The vocabulary of the project XML: one table of texts that are at once
// the element names, the item types and the attribute names of a project
// file, with lookups in both directions.

#include <QString>
#include <QtGlobal>

namespace morvellattice {

class KW {
public:
    // Values 0 to 46; each has one keyword text (the comment).
    enum Type : qint32 {
        Unknown = 0,       // "unknown": result of a failed lookup
        DUVoduruded = 1,   // root element of a project file
        Veltaconfig = 2,   // root element of the legacy format
        String = 3,        // item types 3 to 8
        List = 4,          //
        Bool = 5,          //
        Int = 6,           //
        Double = 7,        // also the type of an item without a usable type
        Vector = 8,        //
        Group = 9,         // a group of items
        Table = 10,        // a static table; also an attribute of list items
        Color = 11,        //
        Toolbar = 12,      //
        Version = 13,      // attribute of the root element
        Item = 14,         // element typed by its "type" attribute
        Properties = 15,   // the item container of a page
        Model = 16,        // holds the pages
        Page = 17,         //
        Name = 18,         // attribute that names a node
        Hint = 19,         // attribute: a help text
        TypeKey = 20,      // "type": attribute that types an item
        Bitmap = 21,       //
        Sortable = 22,     //
        Appendable = 23,   //
        Xyz = 24,          // attribute: component labels of a vector item
        StageButton = 25,  //
        PageButton = 26,   //
        Prototype = 27,    // attribute on the template's sample groups
        Relation = 28,     //
        Icon = 29,         //
        Caption = 30,      //
        Parent = 31,       //
        Attribute = 32,    // node type of the children holding an element's attributes
        Expandable = 33,   //
        AutoAdd = 34,      //
        Explosive = 35,    //
        Ideal = 36,        //
        NonIdeal = 37,     // "non-ideal"
        PlotItem = 38,     //
        Rock = 39,         //
        Separator = 40,    //
        Settings = 41,     //
        DataKey = 42,      // "data"
        Active = 43,       //
        Description = 44,  //
        Transparency = 45, //
        End = 46           // "END": end of the table, never found by text
    };

    // The keyword text of t; "unknown" for a value outside 0 to 46.
    static QString type(Type t);
    // The value whose text equals text exactly (case-sensitive), else 0.
    // Empty text, "unknown" and "END" give 0.
    static Type type(const QString& text);
    // The keywords written as elements of their own: 1, 9, 10, 14, 15, 16,
    // 17, 21, 25, 26, 28 and 40. Every other node is written as an "item".
    static bool isElement(Type t);

    QString operator()(Type t) const { return type(t); }
    Type operator()(const QString& text) const { return type(text); }

    static const char* resetModel() { return "Reset Model"; }
    static const char* blast() { return "Blast"; }
    // A bool item is true exactly when its value equals this text.
    static const char* yes() { return "yes"; }
    // The two version texts of the project format.
    static const char* v1() { return "1.0.0"; }
    static const char* v2() { return "2.0.0"; }
};

} // namespace morvellattice
