// Control panel entries of control sets: their state block (kept, skipped,
// refused), their settings under the module's group, the on-top area, and
// the small tools of their captions and lists.

#include "brandol/ControlSet.h"
#include "brandol/ControlPanelEntrySetContainer.h"
#include "brandol/TextList.h"
#include "brandol/UpDownButton.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QDataStream>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

using namespace morvel3d;

// A set with one flag kept in its block and its settings.
class FlagSet : public ControlSet {
public:
    // The name is given per object, so this one class can stand for several sets. It serves as the
    // key of the set's state in a container's block and as the sub-group of its settings.
    FlagSet(QWidget* parent, const QString& name) : ControlSet(parent, QStringLiteral("PlotModule")), name_(name) {}
    QString getName() const override { return name_; }
    QIcon getIcon() const override { return QIcon(); }
    QString getTitle() const override { return name_ + QStringLiteral(" Title"); }
    // Five bytes go out, one for the bool and four for the integer, and restore takes back only
    // the first. The container therefore has to find the end of each set's state by itself.
    void save(QDataStream& s) const override { s << flag_ << qint32(7); }
    void restore(QDataStream& s) override { s >> flag_; } // leaves the 7 for the block to skip
    // The present flag is the default, so a missing key leaves the set as it is.
    void loadInternal(QSettings& s) override { flag_ = s.value(QStringLiteral("flag"), flag_).toBool(); }
    void saveInternal(QSettings& s) const override { s.setValue(QStringLiteral("flag"), flag_); }

    QString name_;
    bool flag_ = false;
};

// The string written straight after the block is a marker: a reader that stops too early or too
// late in the block does not get "after" back.
QByteArray saved(const ControlPanelEntrySetContainer& entry) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QDataStream out(&b);
    entry.save(out);
    out << QStringLiteral("after");
    return bytes;
}

TEST(ControlSetContainerTest, StateBlockKeepsEachSetByName) {
    ControlPanelEntrySetContainer entry;
    auto* view = new FlagSet(nullptr, QStringLiteral("ViewControl"));
    auto* info = new FlagSet(nullptr, QStringLiteral("InfoControl"));
    entry.addControl(view);
    entry.addControl(info);
    entry.addStretch(1);
    // The sets were made without a parent. The entry takes them over as children and deletes them
    // with itself, so the test never does.
    EXPECT_EQ(view->parent(), &entry);
    view->flag_ = true;
    // The action's check mark is kept apart from the set's own flag: unchecking it hides the set,
    // and the block has to carry that too.
    info->getAction()->setChecked(false);
    const QByteArray bytes = saved(entry);

    // a container with the sets the other way round, one missing, one new
    ControlPanelEntrySetContainer other;
    auto* info2 = new FlagSet(nullptr, QStringLiteral("InfoControl"));
    auto* item2 = new FlagSet(nullptr, QStringLiteral("ItemControl"));
    // Set to true, unlike the flag's initial false, so that a restore resetting an unmentioned set
    // would show.
    item2->flag_ = true;
    other.addControl(item2);
    other.addControl(info2);
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    QDataStream in(&b);
    other.restore(in);
    QString after;
    in >> after;
    EXPECT_EQ(after, QStringLiteral("after")) << "what a set leaves unread is skipped";
    EXPECT_FALSE(info2->getAction()->isChecked());
    EXPECT_TRUE(info2->isHidden());
    EXPECT_TRUE(item2->flag_) << "a set not in the block keeps its state";
    EXPECT_EQ(info2->getAction()->text(), QStringLiteral("InfoControl Title"));

    QByteArray damaged = bytes;
    // The marker takes 14 bytes, 4 for its length and 10 for five UTF-16 letters. Cutting 40 bytes
    // thus removes it and the last 26 bytes of the block itself.
    damaged.truncate(damaged.size() - 40);
    QBuffer d(&damaged);
    d.open(QIODevice::ReadOnly);
    QDataStream din(&d);
    EXPECT_THROW(other.restore(din), Exception);
}

TEST(ControlSetContainerTest, SettingsLieUnderTheModuleAndTheSet) {
    QTemporaryDir dir;
    // An ini file in a temporary directory keeps the test away from the settings of the user who
    // runs it.
    QSettings settings(dir.filePath(QStringLiteral("sets.ini")), QSettings::IniFormat);
    FlagSet set(nullptr, QStringLiteral("ViewControl"));
    set.flag_ = true;
    set.saveSettings(settings);
    // Read from the root, so this also needs saveSettings to have closed its groups; an open one
    // would be put in front of the path.
    EXPECT_TRUE(settings.value(QStringLiteral("PlotModule/ViewControl/flag")).toBool());
    FlagSet back(nullptr, QStringLiteral("ViewControl"));
    back.loadSettings(settings);
    EXPECT_TRUE(back.flag_);
    EXPECT_TRUE(settings.group().isEmpty()) << "the groups are closed again";
}

TEST(ControlSetContainerTest, OnTopAreaShowsOneWidget) {
    ControlPanelEntrySetContainer entry;
    // A child counts as visible only while its window is shown, so without this the later
    // visibility checks could not succeed.
    entry.show();
    EXPECT_FALSE(entry.onTop()->isVisible());
    auto* first = new QWidget;
    auto* second = new QWidget;
    entry.placeOnTop(first);
    entry.placeOnTop(second);
    EXPECT_TRUE(entry.onTop()->isVisible());
    EXPECT_EQ(entry.onTop()->currentWidget(), second);
    // A widget that is already in the area is brought forward again, not added a second time, so
    // the count stays at two.
    entry.placeOnTop(first);
    EXPECT_EQ(entry.onTop()->count(), 2);
    EXPECT_EQ(entry.onTop()->currentWidget(), first);
    entry.removeOnTop();
    EXPECT_FALSE(entry.onTop()->isVisible());
}

TEST(ControlToolsTest, UpDownButtonAndTextList) {
    UpDownButton button(1);
    QSignalSpy toggled(&button, &QToolButton::toggled);
    EXPECT_EQ(button.arrowType(), Qt::DownArrow);
    button.setChecked(true);
    EXPECT_EQ(button.arrowType(), Qt::UpArrow);
    EXPECT_EQ(toggled.count(), 1);
    // The constructor's number picks the arrow of the unchecked state: 1 starts with down, 0 with
    // up.
    UpDownButton reversed(0);
    EXPECT_EQ(reversed.arrowType(), Qt::UpArrow);

    TextList names(true);
    names.addEntries({"sin", "cos"}, false);
    // The second argument is the new entry's check mark, so of the three names only this one is
    // reported as checked.
    names.addEntry(QStringLiteral("myfunc"), true);
    EXPECT_EQ(names.entries(), (QStringList{"sin", "cos", "myfunc"}));
    EXPECT_EQ(names.checkedEntries(), QStringList{"myfunc"});
    EXPECT_TRUE(names.selectEntry(QStringLiteral("cos")));
    EXPECT_EQ(names.currentRow(), 1);
    EXPECT_FALSE(names.selectEntry(QStringLiteral("tan")));
    // Without check boxes the mark handed to addEntry has no effect, and the item cannot be
    // checked by the user either.
    TextList plain(false);
    plain.addEntry(QStringLiteral("trace 1"), true);
    EXPECT_TRUE(plain.checkedEntries().isEmpty());
    EXPECT_FALSE(plain.item(0)->flags() & Qt::ItemIsUserCheckable);
}

} // namespace
