// The console engine on a copy of the small sample with one item changed:
// a value that is not of its item's kind, an item name the template does
// not know, and values without which the model means nothing. Each row
// ends with exit code 1 and its message, before anything runs or is
// written beside the project.

#include "../../../common/tests/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using programtest::ProgramResult;
using programtest::runProgram;

namespace {

const QString engine = QStringLiteral(DRAVO_ENGINE_PATH);
const QString sample = QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml");

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The 1-based line of the sample on which text starts.
int lineOf(const QByteArray& text, const QByteArray& what) { return text.left(text.indexOf(what)).count('\n') + 1; }

} // namespace

TEST(ConsoleEngineInput, aBadItemEndsTheRunWithItsMessageAndCode1) {
    const QByteArray good = contents(sample);
    ASSERT_FALSE(good.isEmpty());
    const QByteArray modulus = "<item name=\"youngs modulus\">3.000000000e+10</item>";
    const QByteArray strength = "<item name=\"tensile strength\">2.000000000e+06</item>";
    const QByteArray flow = "<item name=\"fluid flow option\" type=\"bool\">yes</item>";
    const QByteArray rate = "<item name=\"initial injection rate\" type=\"double\">3.000000000e-02</item>";
    const QString rock = QStringLiteral("page 'rock', record 'sandstone'");
    struct Case {
        const char* what;
        QByteArray item;   // as the sample holds it
        QByteArray edited; // what replaces it
        QString message;   // on the standard error
        QString notice;    // on the standard output, empty when none
    } const cases[] = {
        {"a bad number", modulus, "<item name=\"youngs modulus\">3.0OOe+10</item>",
         QStringLiteral("Line %1, %2: the item 'youngs modulus' has the value '3.0OOe+10', which is not a number.")
             .arg(lineOf(good, modulus))
             .arg(rock),
         QString()},
        {"a bad flag word", flow, "<item name=\"fluid flow option\" type=\"bool\">yess</item>",
         QStringLiteral("Line %1, page 'Solution': the item 'fluid flow option' has the value 'yess', which is not a "
                        "flag word (yes or no).")
             .arg(lineOf(good, flow)),
         QString()},
        {"a trailing character", rate, "<item name=\"initial injection rate\" type=\"double\">3e-02x</item>",
         QStringLiteral("Line %1, page 'boreholes', record 'injection rate 1': the item 'initial injection rate' has "
                        "the value '3e-02x', which is not a number.")
             .arg(lineOf(good, rate)),
         QString()},
        // The misspelt item is refused by the reader, as the desktop
        // program's load refuses it.
        {"an unknown item name", strength, "<item name=\"tensile strenght\">2.000000000e+06</item>",
         QStringLiteral("Line %1, %2: the item 'tensile strenght' is not known.").arg(lineOf(good, strength)).arg(rock),
         QString()},
        // Without its wells page the model would have no wells.
        {"no boreholes page", "<page name=\"boreholes\">", "<page name=\"wells\">",
         QStringLiteral("Line %1, model 'data': there is no page 'boreholes' (the wells of the model); the project is "
                        "not read.")
             .arg(lineOf(good, "<model name=\"data\">")),
         QString()},
        {"a negative strength", strength, "<item name=\"tensile strength\">-5.0e+06</item>",
         QStringLiteral("Rock 'sandstone': 'tensile strength' is -5000000; it must be greater than 0."), QString()},
        {"a zero modulus", modulus, "<item name=\"youngs modulus\">0</item>",
         QStringLiteral("Rock 'sandstone': 'youngs modulus' is 0; it must be greater than 0."), QString()},
        {"a rate that is not finite", rate, "<item name=\"initial injection rate\" type=\"double\">inf</item>",
         QStringLiteral("Borehole 'Well 1', injection schedule item 1: 'initial injection rate' is inf; it must be a "
                        "finite number."),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("sample.xml"));
        QByteArray text = good;
        const int at = text.indexOf(c.item);
        ASSERT_GE(at, 0);
        text.replace(at, c.item.size(), c.edited);
        {
            QFile f(project);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        const ProgramResult r = runProgram(engine, {"-in", project});
        ASSERT_TRUE(r.started);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        const std::string message = c.message.toStdString();
        EXPECT_NE(std::string::npos, r.err.find(message)) << r.err;
        EXPECT_EQ(r.err.find(message), r.err.rfind(message)) << "shown once:\n" << r.err;
        if (!c.notice.isEmpty()) {
            EXPECT_NE(std::string::npos, r.out.find(c.notice.toStdString())) << r.out;
        }
        EXPECT_EQ(std::string::npos, r.out.find("Running")) << r.out;
        EXPECT_EQ(QStringList{QStringLiteral("sample.xml")}, QDir(dir.path()).entryList(QDir::Files));
    }
}

// A batch step that reads a file which is not there ends the run before the
// model is built, naming the step, the item and the path, with exit code 1
// (it used to warn and run on without the import). Files a row provides
// are made in the project's folder first.
TEST(ConsoleEngineInput, aMissingInputFileEndsTheRunBeforeTheBuild) {
    const QByteArray good = contents(sample);
    ASSERT_FALSE(good.isEmpty());
    auto item = [](const char* name, const char* type, const QString& value) {
        const QByteArray head = QByteArray("<item name=\"") + name + "\" type=\"" + type + "\"";
        return std::make_pair(head + (QByteArray(type) == "bool" ? ">no</item>" : "/>"),
                              head + ">" + value.toUtf8() + "</item>");
    };
    struct Case {
        const char* what;
        QStringList edits;   // item, type, value triples
        QStringList present; // files made beside the project
        const char* item;    // the item the message names
        QString missing;     // its path, relative to the project's folder; empty: no file named
    };
    const QString yes = QStringLiteral("yes");
    const Case cases[] = {
        {"the initial state's project",
         {"import initial state", "bool", yes, "import initial state file name", "string", "@/base.xml"},
         {},
         "import initial state file name",
         QStringLiteral("base.xml")},
        {"the initial state's state file",
         {"import initial state", "bool", yes, "import initial state file name", "string", "@/base.xml"},
         {QStringLiteral("base.xml")},
         "import initial state file name",
         QStringLiteral("base.sav")},
        {"an initial state without a name",
         {"import initial state", "bool", yes},
         {},
         "import initial state file name",
         QString()},
        {"the depletion grid",
         {"depletion - use grid file", "bool", yes, "depletion - grid file", "string", "@/grid.txt",
          "depletion - pore pressure file", "string", "@/pressure.txt"},
         {QStringLiteral("pressure.txt")},
         "depletion - grid file",
         QStringLiteral("grid.txt")},
        {"the depletion pore pressures",
         {"depletion - use grid file", "bool", yes, "depletion - grid file", "string", "@/grid.txt",
          "depletion - pore pressure file", "string", "@/pressure.txt"},
         {QStringLiteral("grid.txt")},
         "depletion - pore pressure file",
         QStringLiteral("pressure.txt")},
        {"the proppant table",
         {"import aperture or proppant active", "bool", yes, "import proppant filename", "string", "@/proppant.csv"},
         {},
         "import proppant filename",
         QStringLiteral("proppant.csv")},
        {"the microcrack grid read by the post-processing",
         {"output microcracks using grid file", "bool", yes, "output microcracks grid file name", "string",
          "cells.cor"},
         {},
         "output microcracks grid file name",
         QStringLiteral("cells.cor")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("sample.xml"));
        QByteArray text = good;
        for (int i = 0; i + 2 < c.edits.size(); i += 3) {
            QString value = c.edits[i + 2];
            value.replace(QStringLiteral("@"), dir.path());
            const auto e = item(c.edits[i].toUtf8().constData(), c.edits[i + 1].toUtf8().constData(), value);
            // The item of the step, after the batch page's prototype group.
            const int at = text.indexOf(e.first, text.indexOf("<group name=\"batch 1\">"));
            ASSERT_GE(at, 0) << e.first.constData();
            text.replace(at, e.first.size(), e.second);
        }
        QStringList before{QStringLiteral("sample.xml")};
        for (const QString& name : c.present) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(name == QLatin1String("base.xml") ? good : QByteArray("0 0 0\n"));
            before << name;
        }
        {
            QFile f(project);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        const ProgramResult r = runProgram(engine, {"-in", project});
        ASSERT_TRUE(r.started);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        const QString step = QStringLiteral("step 1 'pump water into the three clusters' of '%1': ").arg(project);
        const QString message =
            c.missing.isEmpty()
                ? step + QStringLiteral("the item '%1' names no file, and the step reads one").arg(c.item)
                : step + QStringLiteral("the item '%1' names '%2', which does not exist")
                             .arg(c.item, dir.filePath(c.missing));
        EXPECT_NE(std::string::npos, r.err.find(message.toStdString())) << r.err;
        EXPECT_EQ(std::string::npos, r.out.find("Running")) << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("Building")) << r.out;
        before.sort();
        EXPECT_EQ(before, QDir(dir.path()).entryList(QDir::Files, QDir::Name));
    }
}

// A fluid of next to no viscosity makes the fluid step a millionth of the
// lattice's step: the run stops at its first step with exit code 1 and says
// why, instead of taking millions of steps to cross a microsecond.
TEST(ConsoleEngineInput, aCollapsedTimeStepStopsTheRunAtItsFirstStep) {
    QByteArray text = contents(sample);
    const QByteArray viscosity = "<item name=\"viscosity\">5.000000000e-04</item>";
    const int at = text.indexOf(viscosity);
    ASSERT_GE(at, 0);
    text.replace(at, viscosity.size(), "<item name=\"viscosity\">1.0e-12</item>");
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("sample.xml"));
    {
        QFile f(project);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const ProgramResult r = runProgram(engine, {"-in", project, "-procs", "2"});
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(1, r.exitCode) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.err.find("at step 1 of the cycle is below a millionth of the lattice's time step"))
        << r.err;
    EXPECT_NE(std::string::npos, r.err.find("check the fluids' viscosities")) << r.err;
}
