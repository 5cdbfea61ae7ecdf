// The conversion of item values (ItemValue.h): every kind with the texts it
// takes and refuses, and the one refusal text with its line, page and
// record; the item names the project template does not know.

#include "PagesTestSupport.h"

#include "project/ItemValue.h"
#include "project/KnownItems.h"

#include <cmath>
#include <functional>
#include <limits>

using morvellattice::Data;
using morvellattice::KW;
namespace item = morvellattice::item;

namespace {

// As a case's expected value, infinity means that the text is accepted and gives infinity, unlike
// NAN, which marks a refusal.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double largest = std::numeric_limits<double>::max();

// The refusal text of converting text with convert; empty when it converts.
QString refusal(const char* text, const std::function<void(const Data&)>& convert) {
    // The node stands alone, so the text has no line or page in front. Its kind is KW::Double for
    // flags and lists too; what is accepted depends on the function called, not on this kind.
    const Data d(QStringLiteral("value"), KW::Double, QString::fromUtf8(text));
    try {
        convert(d);
    } catch (const item::ValueError& e) {
        // Only a ValueError counts as a refusal. Another exception passes through and fails the
        // test.
        return QString::fromUtf8(e.what());
    }
    // A default QString compares equal to an empty one, so callers can test with isEmpty() or
    // against QString().
    return QString();
}

} // namespace

// Numbers out of range are accepted: 1.797693135e+308 lies just above the largest double
// 1.7976931348623157e+308 and gives infinity, and 1e-400 gives 0. Refused are texts with something
// left over, such as the letters O in "3.0OOe+10", a decimal comma or a hexadecimal number.
TEST(ItemValue, numbersAndWhatIsRefused) {
    struct Case {
        const char* text;
        // NaN can serve as the mark because no row expects it as a result; even the text "nan" is
        // refused.
        double value; // NaN: refused
    } const cases[] = {
        {"2.5e+10", 2.5e10},
        {" -3 ", -3.0},
        {".5", 0.5},
        {"1.", 1.0},
        {"", 0.0}, // no value
        {"inf", inf},
        {"-inf", -inf},
        {"1.797693135e+308", inf}, // the empty box of earlier files: past the largest double
        {"-1.797693135e+308", -inf},
        {"1.7976931348623157e+308", largest},
        {"1e-400", 0.0},
        {"3.0OOe+10", NAN},
        {"6.0e-03x", NAN},
        {"5,0", NAN},
        {"nan", NAN},
        {"0x10", NAN},
        {"yes", NAN},
    };
    for (const Case& c : cases) {
        double v = 0.0;
        const QString r = refusal(c.text, [&](const Data& d) { v = item::number(d); });
        // isnan is needed, as NaN is not equal to itself and a comparison with NAN would never
        // hold.
        if (std::isnan(c.value)) {
            // The refusal quotes the value without outer spaces, so the expected text is trimmed
            // in the same way.
            EXPECT_EQ(QStringLiteral("The item 'value' has the value '%1', which is not a number.")
                          .arg(QString::fromUtf8(c.text).trimmed()),
                      r);
        } else {
            EXPECT_EQ(QString(), r) << c.text;
            // Plain equality also works for the infinite rows, where a check of the difference
            // would fail because infinity minus infinity is NaN.
            EXPECT_EQ(c.value, v) << c.text;
        }
    }
}

// Each converter turns its result into text, so one table can hold all kinds, and values and
// refusals share one column.
TEST(ItemValue, wholeNumbersFlagsAndLists) {
    using Convert = std::function<QString(const Data&)>;
    // Two refusals are possible: "1.5" is not whole at all, while 3000000000 is whole but outside
    // the 32-bit range, which the text then names.
    const Convert integer = [](const Data& d) { return QString::number(item::integer(d)); };
    const Convert unsignedInteger = [](const Data& d) { return QString::number(item::unsignedInteger(d)); };
    // Unlike the other whole numbers, one out of range is not refused here: 70000 gives 0.
    const Convert shortInteger = [](const Data& d) { return QString::number(item::shortInteger(d)); };
    const Convert flag = [](const Data& d) { return QString::number(item::flag(d)); };
    // An empty place counts as 0 and keeps its position, so "1,,3,4" gives 1 0 3 with the fourth
    // number dropped. A fourth place is still checked, and "1,2,3,x" is refused because of its x.
    const Convert list = [](const Data& d) {
        const DVect3 v = item::numbers(d);
        return QStringLiteral("%1 %2 %3").arg(v.x()).arg(v.y()).arg(v.z());
    };
    // Here an empty place is left out instead of counting as 0, and order and repeats are kept:
    // "3, ,7,3" gives 3 7 3.
    const Convert ids = [](const Data& d) {
        QStringList s;
        for (uint32_t i : item::unsignedIntegers(d))
            s << QString::number(i);
        return s.join(' ');
    };
    struct Case {
        const char* text;
        // A reference to one of the converters above, which therefore have to outlive the table.
        const Convert& convert;
        const char* result; // the value as text, or the end of the refusal
    } const cases[] = {
        {"12", integer, "12"},
        {"+3", integer, "3"},
        {"", integer, "0"},
        {"1.5", integer, "which is not a whole number."},
        {"3000000000", integer, "which is not a whole number from -2147483648 to 2147483647."},
        {"4294967295", unsignedInteger, "4294967295"},
        {"-1", unsignedInteger, "which is not a whole number from 0 to 4294967295."},
        {"70000", shortInteger, "0"},
        {"-7", shortInteger, "-7"},
        {"yes", flag, "1"},
        {"no", flag, "0"},
        {"", flag, "0"},
        {"yess", flag, "which is not a flag word (yes or no)."},
        {"Yes", flag, "which is not a flag word (yes or no)."},
        {"1,2,3", list, "1 2 3"},
        {"1.5,-2e3,0.25", list, "1.5 -2000 0.25"},
        {"1,2", list, "1 2 0"},
        {"", list, "0 0 0"},
        {"1,,3,4", list, "1 0 3"},
        {" 1 , 2 ,3 ", list, "1 2 3"},
        {"a,2,3", list, "has the value 'a,2,3', in which 'a' is not a number."},
        {"1,2,3,x", list, "in which 'x' is not a number."},
        {"3, ,7,3", ids, "3 7 3"},
        {"3,x", ids, "in which 'x' is not a whole number."},
    };
    for (const Case& c : cases) {
        // The quotes make an empty text or outer spaces visible in a failure.
        SCOPED_TRACE(std::string("'") + c.text + "'");
        QString value;
        const QString r = refusal(c.text, [&](const Data& d) { value = c.convert(d); });
        const QString expected = QString::fromUtf8(c.result);
        // The rows do not say whether they expect a refusal, and need not. A value refused by
        // mistake fails because no refusal ends in "12", and a text accepted by mistake fails
        // because its value is not the end of a sentence.
        if (r.isEmpty()) {
            EXPECT_EQ(expected, value);
        } else {
            EXPECT_TRUE(r.startsWith(QStringLiteral("The item 'value' has the value '"))) << r.toStdString();
            // A row must not have an empty result, since each refusal would end with it and pass.
            EXPECT_TRUE(r.endsWith(expected)) << r.toStdString();
        }
    }
}

// The refusal read from a file names its line, its page (or table) and the
// record it stands in.
TEST(ItemValue, refusalNamesLinePageAndRecord) {
    const QByteArray document = "<?xml version=\"1.0\"?>\n"
                                "<DUVoduruded version=\"2.0.0\">\n"
                                " <table name=\"rock\">\n"
                                "  <group name=\"sandstone\">\n"
                                "   <item name=\"youngs modulus\">3.0OOe+10</item>\n"
                                "  </group>\n"
                                " </table>\n"
                                " <model name=\"data\">\n"
                                "  <page name=\"Solution\">\n"
                                "   <properties>\n"
                                "    <item name=\"fluid flow option\" type=\"bool\">yess</item>\n"
                                "   </properties>\n"
                                "  </page>\n"
                                " </model>\n"
                                "</DUVoduruded>\n";
    // The nodes taken below are references into this database's tree, so db has to live until the
    // last check.
    auto db = projecttest::loadDataBase(document);
    // In a table the item lies directly in its record: table, group, item. On a page the
    // properties node comes between, so the path to the flag is one step longer.
    const Data& rock = db->root.child("rock")->children[0].children[0];
    const Data& flag = db->root.child("data")->children[0].children[0].children[0];
    EXPECT_EQ(5, rock.line);
    EXPECT_EQ(11, flag.line);
    struct Case {
        const Data* node;
        std::function<void(const Data&)> convert;
        const char* text;
    } const cases[] = {
        {&rock, [](const Data& d) { item::number(d); },
         "Line 5, page 'rock', record 'sandstone': the item 'youngs modulus' has the value '3.0OOe+10', which is not "
         "a number."},
        {&flag, [](const Data& d) { item::flag(d); },
         "Line 11, page 'Solution': the item 'fluid flow option' has the value 'yess', which is not a flag word (yes "
         "or no)."},
    };
    for (const Case& c : cases) {
        try {
            c.convert(*c.node);
            // Without this line a conversion that accepts the bad value would throw nothing and
            // the row would pass.
            ADD_FAILURE() << c.text;
        } catch (const item::ValueError& e) {
            // refusalText needs the database because it puts the line, page and record in front;
            // the sentence then goes on with a small "the".
            EXPECT_EQ(QString::fromUtf8(c.text), db->refusalText(e));
        }
    }
    // A node outside the tree is described without page.
    const Data alone(QStringLiteral("x"), KW::Double, QStringLiteral("y"));
    try {
        item::number(alone);
    } catch (const item::ValueError& e) {
        EXPECT_EQ(QStringLiteral("The item 'x' has the value 'y', which is not a number."), db->refusalText(e));
    }
}

// Unknown names do not stop the loading. They are found by a separate pass over the finished tree,
// so a misspelt item can be reported to the user while the rest is used.
TEST(KnownItems, itemsTheTemplateDoesNotKnowAreNamedWithTheirLine) {
    const morvellattice::KnownItems& known = morvellattice::KnownItems::projectTemplate();
    EXPECT_TRUE(known.knows(QStringLiteral("tensile strength")));
    EXPECT_TRUE(known.knows(QStringLiteral("aperture change"))) << "an item of earlier files";
    // Names the template does not carry but the records' item tables read.
    for (const char* name : {"young modulus", "poisson ratio", "fluid flow type",
                             "simplified toughness dominated regime flag", "cluster name", "blue color"})
        EXPECT_TRUE(known.knows(QString::fromLatin1(name))) << name;
    // The same misspelling stands in the document below, next to the correct name, and only the
    // wrong one may be listed.
    EXPECT_FALSE(known.knows(QStringLiteral("tensile strenght")));
    // Names chosen freely must not be reported: neither the record "my own rock" nor the item
    // "0.6" of the calibration table, whose name is a number.
    const QByteArray document = "<?xml version=\"1.0\"?>\n"
                                "<DUVoduruded version=\"2.0.0\">\n"
                                " <table name=\"rock\">\n"
                                "  <group name=\"my own rock\">\n"
                                "   <item name=\"tensile strenght\">5e6</item>\n"
                                "   <item name=\"tensile strength\">5e6</item>\n"
                                "  </group>\n"
                                " </table>\n"
                                " <table name=\"flow calibration factor\"><item name=\"0.6\">4.3</item></table>\n"
                                " <model name=\"data\">\n"
                                "  <page name=\"Solution\">\n"
                                "   <properties>\n"
                                "    <item name=\"fluid flow optoin\" type=\"bool\">yes</item>\n"
                                "   </properties>\n"
                                "  </page>\n"
                                " </model>\n"
                                "</DUVoduruded>\n";
    auto db = projecttest::loadDataBase(document);
    EXPECT_EQ((QStringList{"Line 5, page 'rock', record 'my own rock': the item 'tensile strenght' is not known.",
                           "Line 13, page 'Solution': the item 'fluid flow optoin' is not known."}),
              known.unknownItems(db->root));
}
