// The main window's control panel: the entries it is handed, shown one at
// a time under the shown entry's caption, owned by the panel and gone
// from it with their own end, their settings stored when the panel goes.

#include "brandol/ControlPanel2.h"
#include "brandol/ControlPanelEntry.h"
#include "brandol/ControlPanelEntrySetContainer.h"
#include "brandol/ControlSet.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>

#include <memory>

namespace {

using namespace morvel3d;

// A set whose one setting is a switch, under a group of the test's own.
class SwitchSet : public ControlSet {
public:
    explicit SwitchSet(QWidget* parent = nullptr) : ControlSet(parent, QStringLiteral("ControlPanelTest")) {}
    QString getName() const override { return QStringLiteral("Switch"); }
    QIcon getIcon() const override { return QIcon(); }
    QString getTitle() const override { return QStringLiteral("Switch"); }
    void loadInternal(QSettings& settings) override { on = settings.value(QStringLiteral("on"), false).toBool(); }
    void saveInternal(QSettings& settings) const override { settings.setValue(QStringLiteral("on"), on); }
    bool on = false;
};

ControlPanelEntrySetContainer* entryWithSwitch(SwitchSet*& set) {
    auto* entry = new ControlPanelEntrySetContainer;
    set = new SwitchSet;
    entry->addControl(set);
    entry->activate();
    return entry;
}

TEST(ControlPanelTest, showsTheEntryHandedLastUnderItsCaption) {
    ControlPanel2 panel;
    EXPECT_EQ(nullptr, panel.currentEntry());
    auto* first = new ControlPanelEntry;
    first->setName(QStringLiteral("Plot"));
    auto* second = new ControlPanelEntry;
    second->setName(QStringLiteral("Other"));

    panel.addEntry(first);
    EXPECT_EQ(first, panel.currentEntry());
    EXPECT_EQ(QStringLiteral("Plot"), panel.caption());
    EXPECT_TRUE(panel.isAncestorOf(first));
    panel.addEntry(second);
    EXPECT_EQ(second, panel.currentEntry());
    EXPECT_EQ(QStringLiteral("Other"), panel.caption());

    // handed again: shown, not added twice
    panel.addEntry(first);
    EXPECT_EQ(2, panel.entries()->count());
    EXPECT_EQ(first, panel.currentEntry());

    // the caption follows the shown entry's name only
    first->setName(QStringLiteral("View001"));
    EXPECT_EQ(QStringLiteral("View001"), panel.caption());
    second->setName(QStringLiteral("Renamed"));
    EXPECT_EQ(QStringLiteral("View001"), panel.caption());
}

TEST(ControlPanelTest, ownsItsEntriesAndDropsAnEntryThatEnds) {
    QPointer<ControlPanelEntry> kept;
    {
        ControlPanel2 panel;
        auto* gone = new ControlPanelEntry;
        kept = new ControlPanelEntry;
        panel.addEntry(gone);
        panel.addEntry(kept);
        delete gone;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(1, panel.entries()->count());
        EXPECT_EQ(kept.data(), panel.currentEntry());
        EXPECT_EQ(kept.data(), qobject_cast<QScrollArea*>(panel.entries()->widget(0))->widget());
    }
    EXPECT_TRUE(kept.isNull()); // went with the panel
}

TEST(ControlPanelTest, itsEntriesStoreTheirSettingsWhenItGoes) {
    QSettings().remove(QStringLiteral("ControlPanelTest"));
    SwitchSet* set = nullptr;
    {
        ControlPanel2 panel;
        panel.addEntry(entryWithSwitch(set));
        EXPECT_FALSE(set->on);
        set->on = true;
    }
    std::unique_ptr<ControlPanelEntrySetContainer> again(entryWithSwitch(set));
    EXPECT_TRUE(set->on);
    QSettings().remove(QStringLiteral("ControlPanelTest"));
}

} // namespace
