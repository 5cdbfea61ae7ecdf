// The script plot item over a test kernel's scripting language: function
// names by command (quotes and "@" taken off), which functions are called
// and with what, what they draw (and what the plot data refuses), "clear",
// the names panel, the block (version 0 and 1) and no call without the
// script interfaces.

#include "brandol/PlotItemQuill.h"
#include "brandol/TextList.h"
#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "support/EntityProbes.h"
#include "support/FakeProgram.h"

#include "morvel/IQuill.h"
#include "vessik/IQuillPlot.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QListWidgetItem>
#include <QWidget>

#include <deque>
#include <limits>
#include <map>

namespace {

using morvel3d::PlotItemQuill;
using testsupport::saved;
using testsupport::Words;

// Remembers just the target last set and answers with the fixed handle 4242, which is how
// Function::run recognises that its argument means this plot. After a generation the tests read
// target to see that the item has taken its display back.
struct ScriptPlot : morvel3d::IQuillPlot {
    void setTarget(morvel3d::IPlotData* t) override { target = t; }
    quint64 getHandle() const override { return 4242; }
    morvel3d::IPlotData* target = nullptr;
};

// Releasing does not delete the value: it raises a counter owned by the Script, which keeps the
// storage. release() writes through the pointer unchecked, so createValue() has to set it before
// the value is handed out.
struct Value : morvel::IQuillValue {
    void setHandle(quint64 h) override { handle = h; }
    void release() override { ++*released; }
    quint64 handle = 0;
    int* released = nullptr;
};

// A function drawing a point, a segment, a triangle, a text and a point
// that is not finite into the plot its argument's handle names.
struct Function : morvel::IQuillSymbol {
    bool isValid() const override { return true; }
    int getKind() const override { return kind; }
    int getArgumentCount() const override { return arguments; }
    // Arguments after the first are ignored. The cast holds because the values come from
    // Script::createValue(), which makes nothing but Value. The interface declares this method and
    // run() const, hence the mutable members.
    void setArgument(int i, morvel::IQuillValue* v) const override {
        if (i == 0) argument = static_cast<Value*>(v);
    }
    void run() const override {
        ++calls;
        // The call is counted before this check, so a test can tell "called but drew nothing" from
        // "not called". Drawing needs an argument with the plot's handle and a target set before
        // the call.
        if (!argument || argument->handle != 4242 || !plot->target) return;
        morvel3d::IPlotData* d = plot->target;
        d->addPoint(DVect3(0, 0, 0), QStringLiteral("a"));
        d->addLine(DVect3(0, 0, 0), DVect3(1, 0, 0), QStringLiteral("b"));
        d->addPolygon({DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(0, 1, 0)}, QStringLiteral("a"));
        d->addText(DVect3(0, 1, 0), QStringLiteral("top"), QStringLiteral("a"));
        // An add that returns false counts one. A call of this function makes two such attempts, a
        // point with a NaN coordinate and a polygon with two corners, so two calls leave refused
        // at 4.
        refused += !d->addPoint(DVect3(std::numeric_limits<double>::quiet_NaN(), 0, 0), QStringLiteral("a"));
        refused += !d->addPolygon({DVect3(0, 0, 0), DVect3(1, 0, 0)}, QStringLiteral("a"));
    }
    // The defaults describe a function the item does call: kind 2 with one argument. Script
    // changes one of the two for each function that must be passed over.
    int kind = 2, arguments = 1;
    ScriptPlot* plot = nullptr;
    mutable Value* argument = nullptr;
    mutable int calls = 0, refused = 0;
};

struct Script : FakeQuill {
    // The functions draw through a pointer to the plot member of this same object, so a copied
    // Script would still draw into the first one's plot. pair and number each differ from ring in
    // a single property, so each shows one reason for not being called.
    Script() {
        for (Function* f : {&ring, &pair, &number})
            f->plot = &plot;
        pair.arguments = 2;
        number.kind = 1;
    }
    // Names are listed without "@", and just for kind 2, so "number" is missing here although
    // findSymbol() knows it. This list fills the first rows of the names panel.
    QStringList getSymbolNames(bool, int kind) const override {
        return kind == 2 ? QStringList{"ring", "pair"} : QStringList();
    }
    // Lookup needs the "@" in front, unlike the names listed above. Each name is noted before the
    // search, so asked also holds names that give null, such as "@nothing".
    const morvel::IQuillSymbol* findSymbol(const QString& name) const override {
        asked << name;
        const std::map<QString, const Function*> symbols{{"@ring", &ring}, {"@pair", &pair}, {"@number", &number}};
        const auto it = symbols.find(name);
        return it == symbols.end() ? nullptr : it->second;
    }
    morvel::IQuillValue* createValue(int, int) override {
        // A deque keeps its elements in place when it grows at the end, so the pointers handed out
        // earlier stay good. A vector could move them.
        values.emplace_back();
        values.back().released = &released;
        return &values.back();
    }
    Function ring, pair, number;
    ScriptPlot plot;
    std::deque<Value> values;
    int released = 0;
    mutable QStringList asked;
};

struct ScriptFixture : ::testing::Test {
    // Both offers point into the script member, which lives as long as the fixture. The program
    // still has to be put in access by a test that wants the interfaces, with ProgramInAccess.
    ScriptFixture() {
        program.offer<morvel::IQuill>(&script);
        program.offer<morvel3d::IQuillPlot>(&script.plot);
    }
    FakeProgram program;
    Script script;
};

// One call of modify() takes one command with its words from the front, so the loop goes on until
// none are left. A declined word ends the helper at once, as it would otherwise be offered for
// ever; the calling test still continues.
void run(PlotItemQuill& item, const QStringList& words) {
    Words w(words);
    while (!w.atEnd())
        ASSERT_TRUE(item.modify(w));
}

TEST_F(ScriptFixture, FunctionNamesLoseTheirQuotesAndAt) {
    struct Case {
        QStringList words;
        QStringList names;
    };
    // The cases cover double and single quotes, a shortened command word, and a repeated name,
    // which is listed once. "clear" empties the names given before it in the same command.
    const Case cases[] = {
        {{"function", "\"@ring\""}, {"ring"}},
        {{"fun", "'ring'", "function", "@pair"}, {"ring", "pair"}},
        {{"function", "ring", "function", "ring"}, {"ring"}},
        {{"function", "\"ring'"}, {"\"ring'"}}, // quotes of two kinds stay
        {{"function", "ring", "clear"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        PlotItemQuill item;
        run(item, c.words);
        EXPECT_EQ(c.names, item.getFunctionNames());
    }
    PlotItemQuill item;
    run(item, {"function", "\"@ring\""});
    // The switch writes the stored name, so the "@" is gone, and puts it in double quotes whatever
    // the command used. The space after it belongs to the switch.
    EXPECT_TRUE(item.getCommandSwitches().contains(QStringLiteral("function \"ring\" ")));
    // A command word with no name after it throws, whereas a word the item does not know would
    // make modify() return false.
    Words missing{QStringLiteral("function")};
    EXPECT_THROW(item.modify(missing), morvel::ParseError);
    // an added name already listed asks for nothing
    item.render(nullptr, false, 0);
    item.addFunctionName(QStringLiteral("ring"));
    EXPECT_FALSE(item.getRegenerate());
}

TEST_F(ScriptFixture, OneArgumentFunctionsAreCalledWithTheDisplaysHandleAndDrawn) {
    ProgramInAccess held(&program);
    PlotItemQuill item;
    // Four names for four outcomes: ring can be called, pair wants two arguments, number is of
    // kind 1, and nothing is not found. All four stay in the item's list whether they can be
    // called or not.
    run(item, {"function", "ring", "function", "pair", "function", "number", "function", "nothing"});
    item.addFunctionName(QStringLiteral("@ring")); // a name kept with its "@" (a panel's, a block's)
    EXPECT_EQ((QStringList{"ring", "pair", "number", "nothing", "@ring"}), item.getFunctionNames());
    item.generate(nullptr);
    // "@ring" stored with its "@" is called as it stands: ring twice
    EXPECT_EQ((QStringList{"@ring", "@pair", "@number", "@nothing", "@ring"}), script.asked);
    EXPECT_EQ(2, script.ring.calls);
    EXPECT_EQ(0, script.pair.calls);
    EXPECT_EQ(0, script.number.calls);
    // The two counts are compared with each other rather than with a number, so the check holds
    // however many values the item makes for a generation.
    EXPECT_EQ(script.values.size(), size_t(script.released)); // every value given back
    EXPECT_EQ(nullptr, script.plot.target);
    morvel3d::DI2PlotData* d = item.getPlotData();
    EXPECT_EQ(8, d->objectCount()); // four objects a call
    EXPECT_EQ(4, script.ring.refused);
    EXPECT_EQ(2, d->getPoints()->size());
    EXPECT_EQ(2, d->getPolygons()->size());
    // The display's text is the stored names joined by commas, including those that were not
    // called, and "@ring" keeps its sign.
    EXPECT_EQ(QStringLiteral("ring,pair,number,nothing,@ring"), d->getText()->getText());
    // a new generation starts the data again
    item.generate(nullptr);
    // Two more calls add eight objects; without the fresh start the count would be 16.
    EXPECT_EQ(8, d->objectCount());
}

TEST_F(ScriptFixture, AfterClearNothingIsCalledAndTheDisplayStaysAsItWas) {
    ProgramInAccess held(&program);
    PlotItemQuill item;
    run(item, {"function", "ring"});
    item.generate(nullptr);
    // With no names left, generate() leaves the display's text alone, so "ring" from the first
    // generation is still there and the call count stays at 1.
    run(item, {"clear"});
    item.generate(nullptr);
    EXPECT_EQ(1, script.ring.calls);
    EXPECT_EQ(QStringLiteral("ring"), item.getPlotData()->getText()->getText());
}

TEST_F(ScriptFixture, WithoutTheScriptPlotInterfaceNothingIsCalled) {
    FakeProgram partial;
    // The language is offered without the plot interface, so there is no handle to pass on. One
    // value is made all the same, and it has to be released on this way out too.
    partial.offer<morvel::IQuill>(&script);
    ProgramInAccess held(&partial);
    PlotItemQuill item;
    run(item, {"function", "ring"});
    item.generate(nullptr);
    EXPECT_EQ(0, script.ring.calls);
    EXPECT_EQ(1, script.released);
}

TEST_F(ScriptFixture, TheNamesPanelTicksTheItemsNames) {
    ProgramInAccess held(&program);
    PlotItemQuill item;
    // The script does not know "mine". The panel still lists it, after the script's own names, so
    // that it can be unticked.
    run(item, {"function", "mine"});
    QWidget parent;
    const morvel3d::AWList panels = item.addControls(&parent);
    auto* list = panels.value(0)->findChild<morvel3d::TextList*>();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ((QStringList{"ring", "pair", "mine"}), list->entries());
    EXPECT_EQ(QStringList{"mine"}, list->checkedEntries());
    // Row 0 is ring. Ticking appends the name, so the item's order follows the ticking and not the
    // rows: mine, then ring. Row 2 is mine, and unticking it leaves ring.
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ((QStringList{"mine", "ring"}), item.getFunctionNames());
    list->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(QStringList{"ring"}, item.getFunctionNames());
}

TEST_F(ScriptFixture, BlocksOfBothVersionsAddTheirNames) {
    PlotItemQuill item;
    run(item, {"function", "ring", "function", "pair"});
    const QByteArray bytes = saved(item);
    PlotItemQuill back;
    // Restoring adds to what is already listed. The block holds ring and pair; pair is present and
    // keeps its place, so ring is the one name added behind it.
    back.addFunctionName(QStringLiteral("pair"));
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ((QStringList{"pair", "ring"}), back.getFunctionNames());

    // version 0: a single name
    QByteArray old;
    {
        QDataStream out(&old, QIODevice::WriteOnly);
        PlotItemQuill plain;
        // The qualified call writes the base class's part alone, without PlotItemQuill's own
        // block, which is then written by hand as version 0. The inner scope ends the block before
        // its stream, and both before the bytes are read.
        plain.PlotItem::save(out);
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotItemQuill"));
        out << QStringLiteral("solo");
    }
    PlotItemQuill fromOld;
    QDataStream oldIn(old);
    fromOld.restore(oldIn);
    EXPECT_EQ(QStringList{"solo"}, fromOld.getFunctionNames());
    EXPECT_FALSE(fromOld.getHelp().filter(QStringLiteral("QUIll")).isEmpty());
}

TEST_F(ScriptFixture, TheDisplayMayGoWithTheParentFirst) {
    auto* parent = new QObject;
    // The item gives its display the same parent, so the two are siblings and neither deletes the
    // other through QObject ownership. Whichever goes first, the other must cope.
    auto* item = new PlotItemQuill(parent);
    EXPECT_EQ(parent, item->getPlotData()->parent());
    delete parent; // the display and the item, in the parent's order
    auto* other = new PlotItemQuill(nullptr);
    // The item has to notice that its display is gone and answer null. A pointer left dangling
    // would be used by generate() and deleted a second time with the item.
    delete other->getPlotData(); // gone first
    EXPECT_EQ(nullptr, other->getPlotData());
    other->addFunctionName(QStringLiteral("ring"));
    other->generate(nullptr); // nothing to draw into: no call
    delete other;
}

} // namespace
