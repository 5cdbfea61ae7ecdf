// The range dialog: its parts, what OK, Cancel and the range-specific
// switch ask of the page, adding, negating and deleting elements, the
// editor let go of before its element goes, named ranges stored and
// copied, and the range going while the dialog is open.

#include "RangeDialog.h"
#include "RangeControl.h"
#include "RangeDialogHeader.h"
#include "RangeElementList.h"

#include "brandol/DisplayTarget.h"
#include "brandol/GuiRangeElement.h"
#include "brandol/GuiRangeElementMenu.h"
#include "brandol/GuiRangeElementRegistry.h"
#include "brandol/GuiRangeListMenu.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/GuiRange.h"
#include "vessik/IRangeElement.h"
#include "vessik/Range.h"
#include "vessik/RangeElementRegistry.h"
#include "vessik/RangeList.h"

#include "FakeProgram.h"
#include "ModalAnswer.h"
#include "RangeKernel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using namespace morvel3d;

// The simplest element the dialog can offer: it takes in every thing, and its one piece of state
// is the negation, which is what the tests switch, reset and copy.
class Kind : public IRangeElement {
public:
    QString getName() const override { return QStringLiteral("Type"); }
    bool getNot() const override { return not_; }
    void setNot(bool on) override { not_ = on; }
    IRangeElement* create() const override { return new Kind; }
    void copy(const IRangeElement* other) override {
        // The cast gives null for null and for an element of another class, so a copy from either
        // leaves this one as it was.
        if (const auto* k = dynamic_cast<const Kind*>(other)) not_ = k->not_;
    }
    // The element deletes itself, so it has to come from new, as create() makes it.
    void destroy() override { delete this; }
    bool contains(const morvel::IThing*) const override { return true; }
    bool not_ = false;
};

struct Kernel : testsupport::RangeKernel {
    Kernel() { kinds.add(new Kind); }
};

// The order of the members matters. The kernel comes first because held points at its program, and
// the dialog is built in the constructor's body, when the program and the editors are already in
// place. Destruction runs the other way, after the body of the destructor has deleted the dialog
// and the range.
struct Fixture {
    Fixture() : held(&kernel.program) {
        // QSignalSpy can store only argument types known to the meta-type system, so the pointer
        // type is registered before a test spies on the dialog.
        qRegisterMetaType<DisplayTarget*>();
        range = new GuiRange;
        dialog = new RangeDialog(nullptr, range, QVariant(), QStringLiteral("PlotItem Contour"));
    }
    // The dialog goes before the range it edits. Either may be gone by now, since the dialog
    // deletes itself on OK and Cancel; its QPointer is then null and delete does nothing.
    ~Fixture() {
        delete dialog;
        delete range;
    }
    void settle() {
        QCoreApplication::sendPostedEvents();
        // No event loop runs here, and the plain call above does not carry out deleteLater()
        // requests in that case. They have to be asked for by type, and after the queued calls,
        // which may add more of them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    RangeElementList* list() const { return dialog->control()->list(); }
    Kernel kernel;
    ProgramInAccess held;
    GuiRangeElementRegistry editors{nullptr};
    QPointer<GuiRange> range;
    QPointer<RangeDialog> dialog;
};

TEST(RangeDialogTest, PartsAndTheirNames) {
    Fixture f;
    EXPECT_EQ(QStringLiteral(" Range: PlotItem Contour"), f.dialog->header()->text());
    QStringList tabs;
    for (int i = 0; i < f.dialog->tabs()->count(); ++i)
        tabs << f.dialog->tabs()->tabText(i);
    EXPECT_EQ(QStringList({"Attributes", "Elements", "Named"}), tabs);
    EXPECT_EQ(QStringLiteral("elementsPage"), f.dialog->tabs()->currentWidget()->objectName());
    // The widgets are looked up by object name, so a renamed object breaks this test although the
    // dialog looks the same.
    for (const char* name : {"buttonBox", "tabs", "attributesPage", "defaultButton", "resetButton"})
        EXPECT_NE(nullptr, f.dialog->findChild<QWidget*>(name)) << name;
    EXPECT_FALSE(f.dialog->defaultButton()->isEnabled());
    EXPECT_FALSE(f.dialog->rangeSpecificAction()->isEnabled()) << "no range plot item for the type";
    EXPECT_TRUE(RangeDialog::defaultFromView());
    // The bool serves as the index: false picks "Intersection of:", true "Union of:". The starting
    // state is read from the range, so the test holds for either default.
    const QString labels[] = {"Intersection of:", "Union of:"};
    const bool on = f.range->getUnion();
    EXPECT_EQ(labels[on], f.dialog->control()->label()->text());
    QTest::mouseClick(f.dialog->control()->unionButton(), Qt::LeftButton);
    EXPECT_EQ(!on, f.range->getUnion());
    EXPECT_EQ(labels[!on], f.dialog->control()->label()->text());
}

TEST(RangeDialogTest, OkAndCancelAskThePageForWhatChanged) {
    struct Case {
        const char* what;
        bool change;
        bool ok;
        int regenerates;
        int elementsAfter;
    };
    // Cancel asks for one regeneration when nothing was changed and two after a change, and takes
    // the added element out again. OK asks for none and keeps the element.
    const Case cases[] = {
        {"OK at once", false, true, 0, 0},
        {"Cancel at once", false, false, 1, 0},
        {"OK after a change", true, true, 0, 1},
        {"Cancel after a change", true, false, 2, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.change) {
            emit f.dialog->elementMenu()->selected("Type", QString());
            f.settle();
        }
        // The spies are attached after the change, so what the added element itself asks for is
        // not counted.
        QSignalSpy regenerate(f.dialog.data(), &RangeDialog::regenerateRequired);
        QSignalSpy render(f.dialog.data(), &RangeDialog::renderRequired);
        QDialogButtonBox* box = f.dialog->findChild<QDialogButtonBox*>("buttonBox");
        box->button(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(c.regenerates, regenerate.count()) << c.what;
        if (c.ok) {
            EXPECT_EQ(1, render.count()) << c.what;
        }
        // The dialog closes through a deferred delete, so it still exists when click() returns.
        // The range belongs to the caller and must outlive it, which the element count then relies
        // on.
        f.settle();
        EXPECT_TRUE(f.dialog.isNull()) << c.what << ": the dialog deletes itself";
        EXPECT_EQ(c.elementsAfter, f.range->getNumberOfElements()) << c.what;
    }
}

TEST(RangeDialogTest, AddedElementsAreSelectedNegatedAndDeletedEditorFirst) {
    Fixture f;
    // The signal is emitted in place of a click in the menu. The second argument would name a
    // stored range and stays empty for a plain kind.
    emit f.dialog->elementMenu()->selected("Type", QString());
    f.settle();
    ASSERT_EQ(1, f.range->getNumberOfElements());
    EXPECT_EQ(f.dialog->attributesPage(), f.dialog->tabs()->currentWidget());
    ASSERT_NE(nullptr, f.dialog->currentElement());
    EXPECT_EQ(f.range->getIRangeElement(0), f.dialog->currentElement()->getElement());
    EXPECT_TRUE(f.dialog->resetButton()->isEnabled());
    EXPECT_FALSE(f.dialog->defaultButton()->isEnabled()) << "the generic editor has no defaults";

    // the "not" icon negates, and its picture follows
    QTreeWidgetItem* row = f.list()->topLevelItem(0);
    // QIcon has no equality operator, so the icons are drawn at one size and compared as images.
    const QImage off = row->icon(0).pixmap(16).toImage();
    emit f.list()->itemClicked(row, 0);
    EXPECT_TRUE(f.range->getIRangeElement(0)->getNot());
    EXPECT_NE(off, f.list()->topLevelItem(0)->icon(0).pixmap(16).toImage());

    // Reset of the element goes back to the values it was selected with
    f.dialog->resetButton()->click();
    // The values were kept when the element was selected, before the click on the icon, so the
    // reset brings back a negation of false.
    EXPECT_FALSE(f.range->getIRangeElement(0)->getNot());

    // the delete icon: the editor goes before the element
    QPointer<GuiRangeElement> editor = f.dialog->currentElement();
    // It starts as true so that the test also fails if the signal does not come. The slot notes
    // whether an editor is still current at the moment the list changes, since an editor held then
    // would point at an element that is gone.
    bool editorHeldWhenRemoved = true;
    QObject::connect(f.range.data(), &GuiRange::elementListChanged,
                     [&] { editorHeldWhenRemoved = f.dialog->currentElement() != nullptr; });
    // Column 1 holds the delete icon, column 0 the "not" icon used above.
    emit f.list()->itemClicked(f.list()->topLevelItem(0), 1);
    EXPECT_FALSE(editorHeldWhenRemoved);
    EXPECT_EQ(0, f.range->getNumberOfElements());
    EXPECT_EQ(0, f.list()->topLevelItemCount());
    // With no element left to edit, the dialog goes back from the attributes to tab 1, "Elements".
    EXPECT_EQ(f.dialog->tabs()->widget(1), f.dialog->tabs()->currentWidget());
    f.settle();
    EXPECT_TRUE(editor.isNull());
    // Adding and then deleting leaves the range as empty as at the start, yet it counts as
    // modified: the flag records that edits took place and does not compare contents.
    EXPECT_TRUE(f.dialog->isModified());
}

TEST(RangeDialogTest, NamedRangesAreStoredCopiedAndRecursionRefused) {
    Fixture f;
    f.dialog->control()->saveButton()->click(); // no name: nothing
    EXPECT_EQ(0, f.kernel.named.rangeCount());

    emit f.dialog->elementMenu()->selected("Type", QString());
    f.settle();
    f.range->setName("Zone");
    EXPECT_EQ(QStringLiteral("Zone"), f.dialog->control()->nameEdit()->text());
    f.dialog->control()->saveButton()->click();
    ASSERT_EQ(QStringList{"Zone"}, f.kernel.named.getAllNames());
    // The menu takes up a newly stored range through a queued call, so its row appears after the
    // events are delivered.
    f.settle();
    EXPECT_EQ(1, f.dialog->namedMenu()->topLevelItemCount()) << "the stored range reaches the Named tab";

    // a second dialog copies the named range in
    auto* other = new GuiRange;
    QPointer<RangeDialog> copying = new RangeDialog(nullptr, other, QVariant(), "PlotItem Joints");
    // The double click takes over both the name and the elements, so the second range is itself
    // called "Zone" from here on.
    emit copying->namedMenu()->itemDoubleClicked(copying->namedMenu()->topLevelItem(0), 1);
    EXPECT_EQ(QStringLiteral("Zone"), other->getName());
    EXPECT_EQ(1, other->getNumberOfElements());
    EXPECT_EQ(1, copying->control()->list()->topLevelItemCount());

    // a range that names itself: OK warns and the dialog stays
    emit copying->elementMenu()->selected("Project Range", "Zone");
    QCoreApplication::sendPostedEvents();
    // The range is now named "Zone" and holds an element that refers to "Zone", so testing a thing
    // against it would lead back to itself.
    ASSERT_TRUE(other->getIRange()->isRecursive());
    QString warning;
    auto answer = modal::answer([&warning](QWidget* w) {
        warning = modal::text(w);
        modal::press(w, "OK");
    });
    // The click opens a modal box and returns after it is closed, so the answer has to be arranged
    // beforehand or the test would hang here.
    copying->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(warning.startsWith("This would create a recursively named range!")) << warning.toStdString();
    // Pending deletes are carried out first; otherwise a dialog that had wrongly accepted could
    // still look alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(copying.isNull());

    // the edited range goes: the dialog closes and gives up its target
    QSignalSpy dropped(copying.data(), &RangeDialog::deleteDisplayTarget);
    // The dialog goes within this delete, without any events being delivered. The spy keeps its
    // own record, so its count can be read after the dialog is gone.
    delete other;
    EXPECT_TRUE(copying.isNull());
    EXPECT_EQ(1, dropped.count());
}

} // namespace
