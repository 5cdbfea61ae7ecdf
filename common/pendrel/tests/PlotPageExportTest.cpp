// A page's plot commands, its DXF drawing with the warning dialog, the DXF
// target's entities for every kind of primitive, and the export submenu.

#include "../../tests/GoldenFile.h"
#include "support/ModalAnswer.h"
#include "support/QtPrinters.h"

#include "DXFWarningDialog.h"
#include "GlobalPlotPageProperties.h"
#include "PlotPage.h"
#include "RenderTargetDXF.h"
#include "WaitCursor.h"

#include "cassel/ClipBox.h"
#include "cassel/PlotItem.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <string>
#include <vector>

namespace {

using morvel3d::PlotPage;
using morvel3d::RenderTarget;
using morvel3d::RenderTargetDXF;

// DRAVO_GOLDEN_DIR has to expand to a string literal, because it is joined to the slash at compile
// time.
std::string goldenPath(const char* name) { return std::string(DRAVO_GOLDEN_DIR "/") + name; }

// A file that cannot be opened gives the text "(missing)". That is a single line, so entities()
// finds no pair in it and returns an empty list, and the caller's count check fails instead of the
// test crashing.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Draws one primitive of a kind through the target.
struct Primitive {
    RenderTarget::Object kind;
    std::vector<DVect3> vertices;
    // Sends the vertices in list order between begin() and end(). A count that does not fill the
    // last primitive is passed on as it is, which the cases with a left-over vertex rely on.
    void draw(RenderTarget* t) const {
        t->begin(kind);
        for (const DVect3& v : vertices)
            t->setVertex(v);
        t->end();
    }
};

// An item that draws its primitives on the layer of its name, with
// keyword words "probe n".
class Drawing : public morvel3d::PlotItem {
public:
    explicit Drawing(int n = 0, std::vector<Primitive> p = {}) : n_(n), primitives_(std::move(p)) {}
    QString getTypeName() const override { return "Probe"; }
    QString getTypeNameString() const override { return "Probe"; }
    // The copy takes the number and the primitives, so it writes the same command and draws the
    // same shapes. Its lifetime is tied to the parent passed in.
    PlotItem* getClone(QObject* parent) const override {
        auto* c = new Drawing(n_, primitives_);
        c->setParent(parent);
        return c;
    }
    // Together with the type name this gives the command words the page tests look for, such as
    // "plot add probe number 1".
    QStringList getCommandSwitches() const override { return {QStringLiteral("number %1").arg(n_)}; }
    // Nothing is drawn when useAlpha is set, so a page that renders once without and once with
    // alpha still gets a single copy of the shapes. The value of first is handed back unchanged in
    // both cases.
    unsigned render(RenderTarget* t, bool useAlpha, unsigned first) override {
        if (useAlpha) return first;
        // The label has to come before the primitives, since it becomes the layer of their
        // entities: number 3 ends up on layer "probe3".
        t->setLabel(QStringLiteral("probe%1").arg(n_));
        t->setColor(QColor(Qt::red), 255);
        for (const Primitive& p : primitives_)
            p.draw(t);
        return first;
    }

private:
    int n_;
    std::vector<Primitive> primitives_;
};

// The entities of a DXF text: the kind and its corners (the values of the
// point blocks, in order).
struct Entity {
    QString kind;
    QString layer;
    std::vector<DVect3> points;
};

// Reads the text as pairs of lines, a group code and then its value. A record with code 0 opens a
// new entity and the pairs after it fill that entity, so pairs ahead of the first entity are
// ignored.
std::vector<Entity> entities(const QString& text) {
    const QStringList lines = text.split('\n');
    std::vector<Entity> found;
    // The bound i + 1 drops the empty string that split() leaves after the last newline. The empty
    // drawing splits into nine strings, of which the four pairs at 0, 2, 4 and 6 are read.
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        // Codes are padded with blanks, as in "  0". toInt() also gives 0 for text that is no
        // number, so the walk depends on starting at a code line and keeping in step.
        const int code = lines[i].trimmed().toInt();
        const QString value = lines[i + 1];
        // The records that frame the section are skipped so that the result holds drawn entities
        // alone. For the points, codes 10 to 13 append a corner with its x, and 20 to 23 and 30 to
        // 33 set y and z of the corner given by the last digit: 21 sets y of points[1]. The x of a
        // corner must therefore come before its y and z, and the corners must come in ascending
        // order.
        if (code == 0 && value != "SECTION" && value != "ENDSEC" && value != "EOF")
            found.push_back({value, QString(), {}});
        else if (code == 8 && !found.empty())
            found.back().layer = value;
        else if (code >= 10 && code <= 13 && !found.empty())
            found.back().points.push_back(DVect3(value.toDouble(), 0, 0));
        else if (code >= 20 && code <= 23 && !found.empty())
            found.back().points[size_t(code - 20)][1] = value.toDouble();
        else if (code >= 30 && code <= 33 && !found.empty())
            found.back().points[size_t(code - 30)][2] = value.toDouble();
    }
    return found;
}

// Returns the full DXF text of the primitives. A null layer means setLabel() is not called at all,
// which differs from passing an empty name.
QString draw(const std::vector<Primitive>& primitives, const QString& layer = QString()) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The target lives in an inner block, so whatever it writes up to and during its
        // destruction is in the buffer before the text is taken. The buffer is declared outside
        // and outlives it.
        RenderTargetDXF t(&buffer, nullptr, DCube());
        if (!layer.isNull()) t.setLabel(layer);
        for (const Primitive& p : primitives)
            p.draw(&t);
    }
    return QString::fromLatin1(buffer.data());
}

// A to D go round the unit square at z = 0, and E and F lie one unit above A and B. Coordinates of
// 0 and 1 survive the trip through text exactly, so corners can be compared without a tolerance.
const DVect3 A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0), E(0, 0, 1), F(1, 0, 1);

TEST(RenderTargetDXF, anEmptyDrawingIsTheEightLinesOfItsSection) {
    EXPECT_EQ("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", draw({}));
}

TEST(RenderTargetDXF, eachKindOfPrimitiveGivesItsEntities) {
    using P = std::vector<DVect3>;
    // One entry in corners stands for one expected entity, so an empty list means that nothing may
    // be written and kind is then not looked at.
    struct Case {
        const char* what;
        Primitive primitive;
        QString kind;
        std::vector<P> corners;
    };
    // Faces list their corners from the newest vertex back, and a triangle repeats its last corner
    // to fill the four of a 3DFACE: A, B, C gives C, B, A, A. Strips, fans and polygons of n
    // vertices give n - 2 faces, so five give three. The fifth vertex of the quads starts a face
    // that is never filled and leaves no trace. A quad strip sends its vertices in pairs, so D, C,
    // A, B is the order that walks round the outline without crossing it.
    const Case cases[] = {
        {"points", {RenderTarget::Points, {A, B, C}}, "", {}},
        {"lines: the third vertex waits", {RenderTarget::Lines, {A, B, C}}, "LINE", {{B, A}}},
        {"lines", {RenderTarget::Lines, {A, B, C, D}}, "LINE", {{B, A}, {D, C}}},
        {"line strip: one line per edge", {RenderTarget::LineStrip, {A, B, C, D}}, "LINE", {{A, B}, {B, C}, {C, D}}},
        {"triangles", {RenderTarget::Triangles, {A, B, C, D, E, F}}, "3DFACE", {{C, B, A, A}, {F, E, D, D}}},
        {"triangle strip of three", {RenderTarget::TriangleStrip, {A, B, C}}, "3DFACE", {{C, B, A, A}}},
        {"triangle strip of five",
         {RenderTarget::TriangleStrip, {A, B, C, D, E}},
         "3DFACE",
         {{C, B, A, A}, {D, C, B, B}, {E, D, C, C}}},
        {"fan", {RenderTarget::TriangleFan, {A, B, C, D}}, "3DFACE", {{C, B, A, A}, {D, C, A, A}}},
        {"polygon", {RenderTarget::Polygon, {A, B, C, D, E}}, "3DFACE", {{C, B, A, A}, {D, C, A, A}, {E, D, A, A}}},
        {"quads", {RenderTarget::Quads, {A, B, C, D, E}}, "3DFACE", {{D, C, B, A}}},
        {"quad strip of four", {RenderTarget::QuadStrip, {A, B, C, D}}, "3DFACE", {{D, C, A, B}}},
        {"quad strip of six", {RenderTarget::QuadStrip, {A, B, C, D, E, F}}, "3DFACE", {{D, C, A, B}, {F, E, C, D}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Entity> found = entities(draw({c.primitive}));
        // The counts are asserted, not just expected, because the loop below uses the index of
        // found to read corners as well.
        ASSERT_EQ(c.corners.size(), found.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(c.kind, found[i].kind);
            EXPECT_EQ(QString(), found[i].layer); // before any setLabel
            // Stops here on a differing corner count, since the next loop would otherwise read
            // past the end of the shorter list.
            ASSERT_EQ(c.corners[i].size(), found[i].points.size()) << i;
            for (size_t k = 0; k < c.corners[i].size(); ++k)
                EXPECT_EQ(c.corners[i][k], found[i].points[k]) << i << " corner " << k;
        }
    }
}

TEST(RenderTargetDXF, aClosedLoopIsAPolylineOfVertices) {
    const std::vector<Entity> found = entities(draw({{RenderTarget::LineLoop, {A, B, C}}}, "loop"));
    // Three corners make five records: the POLYLINE head, three VERTEX records and the closing
    // SEQEND.
    ASSERT_EQ(5u, found.size());
    EXPECT_EQ("POLYLINE", found[0].kind);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ("VERTEX", found[size_t(i)].kind);
        EXPECT_EQ("loop", found[size_t(i)].layer);
    }
    // The third VERTEX must hold the third point, so the loop keeps the order in which the
    // vertices were sent. at() throws if the record carried no point.
    EXPECT_EQ(C, found[3].points.at(0));
    EXPECT_EQ("SEQEND", found[4].kind);
    // the forms without a model point draw nothing
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        RenderTargetDXF t(&buffer, nullptr, DCube());
        // Four vertices go in, one through each overload. Had they been kept, Lines would have
        // paired them into two LINE records, so equality with the empty drawing shows that none
        // was stored.
        t.begin(RenderTarget::Lines);
        t.setVertex(1, 2);
        t.setVertex(1.0, 2.0);
        t.setVertex(1.0, 2.0, 3.0);
        t.setVertex(DVect2(1, 2));
        t.end();
    }
    EXPECT_EQ(draw({}), QString::fromLatin1(buffer.data()));
}

// The text of a drawing with layers, numbers of 15 significant digits and
// every entity kind, against its golden file.
TEST(RenderTargetDXF, theDrawingTextMatchesItsGoldenFile) {
    // The values cover a number with exactly 15 significant digits, a tiny negative one, a large
    // one and 2/3, which has no finite decimal form and so shows where the digits are cut.
    const DVect3 p(1234.56789012345, -1e-07, 123456789.123), q(0.5, 2.0 / 3.0, -7.25);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        RenderTargetDXF t(&buffer, nullptr, DCube());
        // Drawn before the first setLabel() so that the golden file also holds an entity without a
        // layer name.
        Primitive{RenderTarget::Lines, {p, q}}.draw(&t);
        t.setLabel("cracks");
        Primitive{RenderTarget::LineLoop, {A, q, p}}.draw(&t);
        Primitive{RenderTarget::Triangles, {A, B, q}}.draw(&t);
        t.setLabel("joints");
        Primitive{RenderTarget::Quads, {A, B, C, p}}.draw(&t);
    }
    EXPECT_TRUE(golden::matchesText(goldenPath("drawing.dxf"), buffer.data().toStdString()));
}

TEST(PlotPageExport, anEmptyPageWritesItsCreateClearAndSetLines) {
    PlotPage page(70, "Commands.plt", false);
    QString text;
    QTextStream stream(&text);
    page.writeCommands(stream);
    EXPECT_TRUE(golden::matchesText(goldenPath("empty-page.dat"), text.toStdString()));
}

TEST(PlotPageExport, itemsAndClipBoxesComeBetweenClearAndSet) {
    PlotPage page(71, "Items.plt", false);
    page.addItem(new Drawing(1));
    page.addItem(new Drawing(2));
    // Added after both items although its command is expected ahead of theirs, so the order of the
    // lines cannot come from the order of the calls.
    page.addClipBox(new morvel3d::ClipBox);
    QString text;
    QTextStream stream(&text);
    page.writeCommands(stream);
    QStringList lines = text.split('\n');
    // Six commands and the empty string behind the final newline. It is asserted because the loop
    // below indexes the first six lines.
    ASSERT_EQ(7, lines.size());
    EXPECT_EQ("", lines.takeLast());
    const char* starts[] = {
        "plot create",     "plot clear", "plot clip ", "plot add probe number 1", "plot add probe number 2",
        "plot set center "};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(lines[i].startsWith(starts[i])) << lines[i].toStdString();
    // The prefix test above would also accept further words or "number 10", so one item line is
    // compared whole.
    EXPECT_EQ("plot add probe number 1", lines[3]);
}

// The page's items drawn into a DXF file, the warning dialog switched off
// from its box, and a file that cannot be written reported.
TEST(PlotPageExport, theDxfFileHoldsThePagesItemsAndWarnsOnce) {
    QTemporaryDir dir;
    // The properties are created here if no others exist yet, and own then deletes them at the
    // end. As own is declared before the page, they outlive it.
    std::unique_ptr<morvel3d::GlobalPlotPageProperties> own;
    if (!morvel3d::GlobalPlotPageProperties::global_) own.reset(new morvel3d::GlobalPlotPageProperties(nullptr, false));
    morvel3d::GlobalPlotPageProperties* g = morvel3d::GlobalPlotPageProperties::global_;
    // Set explicitly so that the outcome does not depend on what an earlier test left in the
    // shared properties.
    g->setDXFWarning(true);
    PlotPage page(72, dir.filePath("Dxf.plt"), false);
    page.addItem(new Drawing(3, {{RenderTarget::Quads, {A, B, C, D}}, {RenderTarget::Lines, {A, E}}}));

    // The warning is still switched on in the properties at this point, so it is the false
    // argument that keeps the dialog away.
    EXPECT_TRUE(page.writeDXF(dir.filePath("quiet.dxf"), false)); // no dialog asked for
    const std::vector<Entity> found = entities(QString::fromLatin1(readAll(dir.filePath("quiet.dxf"))));
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ("3DFACE", found[0].kind);
    EXPECT_EQ("probe3", found[0].layer);
    EXPECT_EQ("LINE", found[1].kind);

    QString label;
    {
        // The answer has to be in place before writeDXF(), which does not return until the dialog
        // is closed. The label is copied inside the callback, while the dialog still exists, and
        // the box is ticked before Ok ends it.
        auto answer = modal::answer([&](QWidget* w) {
            if (auto* l = w->findChild<QLabel*>("warningLabel")) label = l->text();
            w->findChild<QCheckBox*>()->setChecked(true);
            modal::button(w, "&Ok")->click();
        });
        EXPECT_TRUE(page.writeDXF(dir.filePath("warned.dxf"), true));
    }
    EXPECT_TRUE(label.startsWith("WARNING:\n\tThe DXF file generated will not match exactly what you see"));
    EXPECT_TRUE(label.endsWith("\n\t\t- the legend.\n\t\t- and many others."));
    EXPECT_FALSE(g->getDXFWarning());
    // No answer is installed for this call, so a dialog opening here would have nothing to close
    // it.
    EXPECT_TRUE(page.writeDXF(dir.filePath("again.dxf"), true)); // no dialog now

    QString text;
    {
        // The warning was switched off above, so the window caught here is the error box. The
        // export fails because opening a file for writing does not create the folders above it.
        auto answer = modal::answer([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
            w->close();
        });
        EXPECT_FALSE(page.writeDXF(dir.filePath("no/such/folder/a.dxf"), true));
    }
    EXPECT_EQ("Error generating DXF file.", text);
    // The properties may be shared with other tests, so the warning is turned on again for them.
    g->setDXFWarning(true);
}

TEST(DXFWarningDialog, closingWithoutTheTickLeavesTheWarningOn) {
    std::unique_ptr<morvel3d::GlobalPlotPageProperties> own;
    if (!morvel3d::GlobalPlotPageProperties::global_) own.reset(new morvel3d::GlobalPlotPageProperties(nullptr, false));
    morvel3d::GlobalPlotPageProperties::global_->setDXFWarning(true);
    {
        // The dialog is never run, just built and destroyed, and the setting is read after the
        // block so that anything done on destruction counts too.
        morvel3d::DXFWarningDialog d(nullptr);
        auto* box = d.findChild<QCheckBox*>();
        box->setChecked(true);
        box->setChecked(false); // ticked and unticked
    }
    EXPECT_TRUE(morvel3d::GlobalPlotPageProperties::global_->getDXFWarning());
}

TEST(WaitCursor, isTakenOffOnceWhetherReleasedEarlyOrAtTheEndOfItsScope) {
    // Override cursors form a stack in QApplication, and the checks below hold only if it is empty
    // at the start.
    ASSERT_EQ(nullptr, QApplication::overrideCursor());
    QApplication::setOverrideCursor(Qt::CrossCursor); // someone else's, beneath
    {
        morvel3d::WaitCursor wait;
        ASSERT_NE(nullptr, QApplication::overrideCursor());
        EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
        // The first release takes the wait cursor off the stack. The second, and the destructor
        // after it, must leave the stack alone, or the cross cursor beneath would be removed.
        wait.release();
        wait.release();
        EXPECT_EQ(Qt::CrossCursor, QApplication::overrideCursor()->shape());
    }
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::CrossCursor, QApplication::overrideCursor()->shape());
    { morvel3d::WaitCursor wait; }
    // The cursor in the block above was never released by hand, so here the destructor alone has
    // to take it off.
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::CrossCursor, QApplication::overrideCursor()->shape());
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

TEST(PlotPageExport, theExportMenuIsBuiltOnceWithItsFiveEntries) {
    PlotPage page(73, "Menu.plt", false);
    // Declared after the page, so both actions are gone before the page is destroyed.
    QAction first, second;
    page.exportOptions(&first);
    page.exportOptions(&second);
    ASSERT_NE(nullptr, first.menu());
    // The same menu must hang on both actions. Had the second call added its entries again, the
    // list below would hold ten texts instead of five.
    EXPECT_EQ(first.menu(), second.menu());
    QStringList texts;
    for (QAction* a : first.menu()->actions())
        texts << a->text();
    EXPECT_EQ(QStringList({"Bitmap...", "Data File...", "DXF File...", "Poscript File...", "SVG File..."}), texts);
}

} // namespace
