// The engine's program object: its lifetime, the registry and set-up of
// the framework kernel, and the operations that leave everything unchanged.

#include "program/KernelLattice.h"
#include "program/RangeListProject.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <algorithm>

#include <memory>
#include <typeinfo>

namespace {

using morvellattice::KernelLattice;

// Keeps the error texts and drops every other kind of message, so a test can tell a reported
// failure from a quiet run.
class Output : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString& text) override { errors << text; }
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
    // Collects over all calls and is not cleared by itself; the registry test checks that it is
    // empty before the second set-up adds to it.
    QStringList errors;
};

// The inner block bounds the program's life: the constructor must set the global pointers and the
// destructor must clear them, which can only be seen once the block has ended. The first check
// also needs any program made earlier in the process to be gone.
TEST(KernelLattice, isTheOneProgramObjectWhileItLivesAndOwnsTheSettings) {
    EXPECT_EQ(nullptr, KernelLattice::global_);
    {
        KernelLattice program;
        EXPECT_EQ(&program, KernelLattice::global_);
        EXPECT_EQ(&program, &KernelLattice::instance());
        EXPECT_NE(nullptr, morvel3d::Settings::global_);
        EXPECT_EQ(&program, morvel3d::KernelBase::global_);
        EXPECT_EQ("dravo", program.programName());
        EXPECT_TRUE(program.emptyExtent().isEmpty());
        EXPECT_EQ(nullptr, program.createIDXFReader());
        EXPECT_EQ(static_cast<morvel::IKernel*>(&program), program.kernel());

        QBuffer device;
        // No initialize has run, so these calls must work on a program that is only constructed.
        // An empty text from restore means that it had nothing to report, and neither reset marks
        // the project as changed.
        EXPECT_EQ(QString(), program.restore(&device, nullptr));
        program.save(&device);
        program.resetModel(true);
        program.resetProject(true);
        program.cleanModel();
        EXPECT_EQ(0, device.size());
        EXPECT_FALSE(program.projectChanged());
        const morvel::InputLine line = program.getInput({"file.txt", "> ", "run"});
        EXPECT_EQ("file.txt", line.source);
        EXPECT_EQ("run", line.text);
    }
    EXPECT_EQ(nullptr, KernelLattice::global_);
    EXPECT_EQ(nullptr, morvel3d::Settings::global_);
}

// Follows the registry from empty, through one set-up and a repeated one, to names registered by
// hand.
TEST(KernelLattice, registryHoldsWhatTheSetUpRegisteredOnce) {
    KernelLattice program;
    EXPECT_TRUE(program.interfaceNames().isEmpty());
    EXPECT_EQ(nullptr, program.findInterface("RangeListProject"));

    Output output;
    EXPECT_TRUE(program.initialize(nullptr, &output, nullptr));
    EXPECT_TRUE(output.errors.isEmpty());
    // The text of typeid names depends on the compiler, so they are formed by the same expression
    // and not written out. Their order cannot be known beforehand either, hence the sort before
    // the comparison.
    QStringList expected{QString::fromLatin1(typeid(morvel::IKernel).name()),
                         QString::fromLatin1(typeid(morvel::INoticeManager).name()),
                         QString::fromLatin1(typeid(morvel3d::IRangeList).name()), "RangeListProject",
                         QString::fromLatin1(typeid(morvel::ISettings).name())};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, program.interfaceNames());
    EXPECT_EQ(static_cast<morvel::IKernel*>(&program),
              program.findInterface(QString::fromLatin1(typeid(morvel::IKernel).name())));

    // a second set-up fails on the first name it registers, reported
    EXPECT_TRUE(program.initialize(nullptr, &output, nullptr));
    // The repeated set-up still returns true; only the error output tells that it failed. A single
    // text shows that it stopped at IKernel and did not go on to report the other four names.
    EXPECT_EQ(QStringList{QStringLiteral("Interface name \"%1\" is already registered.")
                              .arg(QString::fromLatin1(typeid(morvel::IKernel).name()))},
              output.errors);

    int first = 1, second = 2;
    program.registerInterface("x", &first, false);
    // With false as the last argument a name already taken is passed over silently and the first
    // pointer stays; with true the same call throws.
    program.registerInterface("x", &second, false);
    EXPECT_EQ(&first, program.findInterface("x"));
    EXPECT_THROW(program.registerInterface("x", &second, true), Exception);
}

TEST(RangeListProject, aChangeOfItsRangesMarksTheProjectChanged) {
    // Declared before the list and so destroyed after it. The list's changes are recorded in the
    // program, which therefore has to exist as long as the list does.
    KernelLattice program;
    morvel3d::RangeListProject ranges;
    EXPECT_EQ(&ranges, morvel3d::RangeListProject::global_);
    EXPECT_EQ("ListOfRange", morvel3d::RangeListProject::containerTypeName());
    // convert answers with the object for a type number it knows and with null for another, so a
    // caller has to check the result.
    EXPECT_EQ(&ranges, ranges.convert(1283545790u));
    EXPECT_EQ(nullptr, ranges.convert(1u));
    EXPECT_FALSE(program.projectChanged());
    morvel3d::Range* r = ranges.createRange("Zone A");
    ranges.add(r);
    EXPECT_TRUE(program.projectChanged());
    // The second argument asks for an exact match of case: "zone a" finds "Zone A" with false and
    // nothing with true.
    EXPECT_EQ(r, ranges.findRangeWithName("zone a", false));
    EXPECT_EQ(nullptr, ranges.findRangeWithName("zone a", true));
    // Cleared by hand, so that the flag seen after remove can only come from the removal and not
    // from the earlier add.
    program.setProjectChanged(false);
    EXPECT_TRUE(ranges.remove(r, true));
    EXPECT_TRUE(program.projectChanged());
    EXPECT_EQ(0, ranges.rangeCount());
}

} // namespace
