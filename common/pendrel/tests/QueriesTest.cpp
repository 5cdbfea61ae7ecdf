// What every caller may ask without a command interface, and the small
// helpers of the plot-item and GUI-module libraries: quoting, file names,
// scripting values, colour ramps, the plot-item registry.

#include "GuiInterface.h"
#include "PlotPage.h"
#include "TestDialog.h"

#include "support/QtPrinters.h"

#include "brandol/Interface.h"
#include "brandol/QUILLInput.h"

#include "cassel/ColorRamp.h"
#include "cassel/PlotItem.h"
#include "cassel/PlotItemRegistry.h"
#include "cassel/Utility.h"

#include "gorsk/Variant.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <limits>

namespace {

using morvel3d::GuiInterface;

// The queries below must run while no morvel3d::Interface object is alive, so the null instance is
// asserted first. A failure there ends the test before a live interface could answer in place of
// the defaults.
TEST(CommandInterfaceQueries, withoutACommandInterfaceEveryQueryGivesItsDefault) {
    ASSERT_EQ(nullptr, GuiInterface::instance());
    EXPECT_EQ("dat", GuiInterface::getExtension("dat"));
    // QStringList compares order and repeats, so each pattern has to come twice in a row, and a
    // list with the repeats removed would fail.
    EXPECT_EQ((QStringList{"*.dat", "*.dat", "*.qul", "*.qul", "*.dvr", "*.dvr"}), GuiInterface::getDataFileFilters());
    EXPECT_EQ(0u, GuiInterface::getCurrentStep());
    EXPECT_FALSE(GuiInterface::isProcessing());
    EXPECT_TRUE(GuiInterface::getTitleText().isEmpty());
    EXPECT_TRUE(GuiInterface::getFolderName().isEmpty());
    EXPECT_EQ(9, GuiInterface::getMajorVersion());
    EXPECT_EQ(30, GuiInterface::getMinorVersion());
    // Without an interface the reply is the text "Invalid", not an empty string, so a caller that
    // checks for isEmpty() would take it for an answer.
    EXPECT_EQ("Invalid", morvel3d::Interface::sendCommand("print version"));
    // One name, one value and one type pair up, so unequal lists cannot be the reason for the
    // refusal.
    EXPECT_FALSE(morvel3d::Interface::createQuill({"a"}, {"1"}, {Variant::Int}, nullptr));
}

// Quoting doubles each backslash and each double quote, then wraps the whole in double quotes.
// Empty text therefore becomes a pair of quotes and still counts as an argument.
TEST(CommandInterfaceQueries, quotingDoublesBackslashesAndQuotes) {
    struct Case {
        const char* text;
        const char* quoted;
    };
    // C++ escaping hides the real strings: the first text is C:\models\run 1.dat and its result is
    // "C:\\models\\run 1.dat", quotes included. The second, say "hi", ends in three quotes: two
    // for the doubled one and one that closes the argument.
    const Case cases[] = {{"C:\\models\\run 1.dat", "\"C:\\\\models\\\\run 1.dat\""},
                          {"say \"hi\"", "\"say \"\"hi\"\"\""},
                          {"", "\"\""},
                          {"plain", "\"plain\""}};
    for (const Case& c : cases)
        EXPECT_EQ(c.quoted, GuiInterface::quoteArgument(c.text)) << c.text;
}

// The extension comes from the patterns in the filter's parentheses. It is added unless the name
// already ends in one of them.
TEST(Utility, addExtensionCompletesANameByTheChosenFilter) {
    struct Case {
        const char* name;
        const char* filter;
        const char* result;
    };
    // "run.v2" becomes "run.v2.prj" because .v2 is not among the patterns, while "RUN.PRJ" stays
    // as it is because case is ignored. With several patterns the first one completes the name,
    // but a match with a later one, as for "shot.png", is enough to leave it alone. The bare *
    // offers nothing to add.
    const Case cases[] = {
        {"run", "Dravo Project Files (*.prj)", "run.prj"},
        {"/data/run", "Dravo Project Files (*.prj)", "/data/run.prj"},
        {"run.prj", "Dravo Project Files (*.prj)", "run.prj"},
        {"RUN.PRJ", "Dravo Project Files (*.prj)", "RUN.PRJ"},
        {"run.v2", "Dravo Project Files (*.prj)", "run.v2.prj"},
        {"run", "Any File (*)", "run"},
        {"grid", "Dravo Layout Files (*.layout *.layout)", "grid.layout"},
        {"shot.png", "Images (*.bmp *.png)", "shot.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, utility::addExtension(c.name, c.filter)) << c.name << " " << c.filter;
}

TEST(Utility, rotateAboutTurnsRightHandedAboutTheAxisDirection) {
    constexpr double pi = 3.14159265358979323846;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        DVect3 axis, v;
        double angle;
        DVect3 turned;
    };
    // The axis may have any length, so the function has to normalize it. A zero or NaN axis cannot
    // be normalized, and the vector then has to come back as it went in, not filled with NaN.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, pi / 2, {0, 1, 0}},     // x to y about z: counter-clockwise from above
        {{0, 0, -3}, {1, 0, 0}, pi / 2, {0, -1, 0}},   // the axis's direction, not its length
        {{1, 0, 0}, {0, 1, 0}, pi / 2, {0, 0, 1}},     // y to z about x
        {{1, 1, 1}, {1, 0, 0}, 2 * pi / 3, {0, 1, 0}}, // the body diagonal cycles the axes
        {{0, 0, 1}, {0, 0, 2}, 1.0, {0, 0, 2}},        // along the axis: unchanged
        {{0, 0, 0}, {1, 2, 3}, 1.0, {1, 2, 3}},        // no axis: unchanged
        {{nan, 0, 0}, {1, 2, 3}, 1.0, {1, 2, 3}},
        {{0, 1, 0}, {1, 0, 0}, -pi / 2, {0, 0, 1}}, // x to z about y, turned back
    };
    for (const Case& c : cases) {
        const DVect3 r = utility::rotateAbout(c.axis, c.v, c.angle);
        // The length of the difference is compared, not the components for equality, because
        // cos(pi / 2) is not exactly zero in doubles. A NaN in r fails here too, since no
        // comparison with NaN holds.
        EXPECT_NEAR(0.0, (r - c.turned).mag(), 1e-12) << r.x() << " " << r.y() << " " << r.z();
    }
}

TEST(QUILLInput, readsEachValueTypeIntoTheLanguagesNotation) {
    struct Case {
        int type;
        const char* typed;
        const char* result; // empty: not a value of the type
    };
    // Blanks around a number are dropped, but "4.2" is refused as an Int, not cut to 4. A vector
    // may be typed with blanks, commas or parentheses, and its count of numbers must fit the type:
    // "1 2 3" is no Vect2.
    const Case cases[] = {
        {Variant::Bool, "On", "true"},     {Variant::Bool, "0", "false"},
        {Variant::Bool, "maybe", ""},      {Variant::Int, " 42 ", "42"},
        {Variant::Int, "4.2", ""},         {Variant::Double, "2.5e3", "2500"},
        {Variant::Vect2, "1 2", "(1,2)"},  {Variant::Vect2, "(1.5, -2)", "(1.5,-2)"},
        {Variant::Vect2, "1 2 3", ""},     {Variant::Vect3, "1,2,3", "(1,2,3)"},
        {Variant::String, "a b", "'a b'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, morvel3d::QUILLInput::filter(c.typed, c.type)) << c.typed;

    // the test dialog opens on Vect2 and shows every accepted entry at once
    morvel3d::TestDialog dialog;
    EXPECT_EQ(Variant::Vect2, dialog.input()->type());
    QSignalSpy results(dialog.input(), &morvel3d::QUILLInput::filteredResult);
    dialog.input()->setText("3 4");
    // Qt keeps textEdited for edits by the user, and setText does not raise it, so the test emits
    // it by hand to stand for typing. The count of one shows that setText alone gave no result of
    // its own.
    emit dialog.input()->textEdited("3 4");
    ASSERT_EQ(1, results.count());
    EXPECT_EQ("(3,4)", results[0][0].toString());
    // The step to String matters: the dialog opened on Vect2, so without a change in between the
    // check after setType(9) would pass even if that call did nothing.
    dialog.setType(5);
    EXPECT_EQ(Variant::String, dialog.input()->type());
    dialog.setType(9);
    EXPECT_EQ(Variant::Vect2, dialog.input()->type());
}

// A command interface that keeps what is queued.
class RecordingInterface : public morvel3d::Interface {
public:
    QStringList pushed;

protected:
    // The receiver, slot and id are dropped; the texts are kept in the order of the calls, which
    // is what the test compares.
    void doPushCommand(const QString& text, QObject*, const char*, quintptr) override { pushed << text; }
    // Commands sent for an immediate reply are not recorded, so pushed holds queued text and
    // nothing else.
    QString doSendCommand(const QString&) override { return QString(); }
};

TEST(TestDialog, theResultIsQueuedOnlyAfterItsVariables) {
    morvel3d::TestDialog dialog;
    // Without the C++ escape the second value is it's c:\x, which has both characters that need
    // care inside a quoted string.
    const QStringList names{"a", "s"}, init{"2.5", "it's c:\\x"};
    const QList<int> types{Variant::Double, Variant::String};
    // without a command interface nothing can be created
    dialog.setResult("done", names, init, types);

    // The dialog is not told of this object: its being alive is enough for the next setResult
    // calls to reach it.
    RecordingInterface commands;
    // Two names and two values meet one type. Nothing at all may be queued, not even the variable
    // "a", whose type is given.
    dialog.setResult("done", names, init, {Variant::Double}); // the lists do not pair
    EXPECT_TRUE(commands.pushed.isEmpty());
    dialog.setResult("done", names, init, types);
    // The number goes in bare. The string gets single quotes, with its inner quote and its
    // backslash doubled, giving 'it''s c:\\x'. The result line comes last, so that whoever waits
    // for it finds the variables already set.
    EXPECT_EQ((QStringList{"[global a = 2.5]", "[global s = 'it''s c:\\\\x']", ";;; Result is done"}), commands.pushed);
}

TEST(ColorRamp, interpolatesBetweenStopsAndClamps) {
    // The stops are given from high to low on purpose: at() must work whatever order they come in.
    const morvel3d::ColorRamp ramp("heat", {{1.0, Qt::red}, {0.0, Qt::blue}});
    EXPECT_EQ(QColor(Qt::blue), ramp.at(-1.0));
    EXPECT_EQ(QColor(Qt::red), ramp.at(2.0));
    const QColor middle = ramp.at(0.5);
    // Half way from blue to red each channel is mixed to 0.5. QColor stores channels as integers,
    // so the value is compared with a tolerance.
    EXPECT_NEAR(0.5, middle.redF(), 1e-3);
    EXPECT_NEAR(0.5, middle.blueF(), 1e-3);
    EXPECT_EQ(QColor(Qt::black), morvel3d::ColorRamp().at(0.3));
    morvel3d::ColorRampRegistry ramps;
    ramps.add(ramp);
    // A second ramp of the same name replaces the first, so the name is listed once and 0.7 gives
    // green, from the single stop at 0.0.
    ramps.add(morvel3d::ColorRamp("heat", {{0.0, Qt::green}}));
    EXPECT_EQ(QList<QString>{"heat"}, ramps.names());
    EXPECT_EQ(QColor(Qt::green), ramps.find("heat")->at(0.7));
    EXPECT_EQ(nullptr, ramps.find("cold"));
}

class Item : public morvel3d::PlotItem {
public:
    explicit Item(const QString& type = "scalebox") : type_(type) {}
    QString getTypeName() const override { return type_; }
    QString getTypeNameString() const override { return "Scale Box"; }
    PlotItem* getClone(QObject* parent) const override {
        // The clone has to carry type_ over, or a copy of an item with another type name would
        // fall back to "scalebox".
        auto* c = new Item(type_);
        c->setParent(parent);
        return c;
    }
    unsigned render(morvel3d::RenderTarget*, bool, unsigned first) override { return first; }

private:
    QString type_;
};

TEST(PlotItemRegistry, keepsOnePrototypePerTypeAndClonesIt) {
    morvel3d::PlotItemRegistry registry;
    QSignalSpy registered(&registry, &morvel3d::PlotItemRegistry::plotItemRegistered);
    EXPECT_TRUE(registry.registerPrototype(new Item));
    // Type names are compared without regard to case, so "ScaleBox" is a second "scalebox". It is
    // refused without a signal, and the count stays at one.
    EXPECT_FALSE(registry.registerPrototype(new Item("ScaleBox")));
    EXPECT_EQ(1, registered.count());
    EXPECT_EQ(1, registry.prototypes().size());
    // The clone becomes a child of this object, which deletes it at the end of the test.
    QObject owner;
    morvel3d::PlotItem* clone = registry.create("SCALEBOX", &owner);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(&owner, clone->parent());
    EXPECT_EQ(nullptr, registry.create("legend", &owner));
}

TEST(PlotPage, aShortNameChangeRenamesTheFileButNotTheBasePage) {
    morvel3d::PlotPage base(1, QString(), true);
    EXPECT_EQ("Base", base.getShortName());
    EXPECT_EQ("Plot 1 - Base", base.getPageTitle());
    // The page built with true as its last argument keeps its name: the change is ignored, with no
    // error to the caller.
    base.changeShortName("Other");
    EXPECT_EQ("Base", base.getShortName());
    morvel3d::PlotPage page(4, "/nowhere/View1.plt", false);
    QSignalSpy names(&page, &morvel3d::PlotPage::shortNameChanged);
    // The short name comes from the file name, so this is the name the page already has, and no
    // signal may follow.
    page.changeShortName("View1");
    EXPECT_EQ(0, names.count());
    page.changeShortName("Fracture");
    // The directory and the .plt suffix stay and only the base name is replaced.
    EXPECT_EQ("/nowhere/Fracture.plt", page.fileInfo().absoluteFilePath());
    EXPECT_EQ(1, names.count());
    EXPECT_EQ(";;; Result is 7", morvel3d::formatQStringMessage(";;; Result is %1", "7"));
}

} // namespace
