// The controls of the crack and event items: every tool ties to its item's
// setter and change signal (a misspelt slot or signal is reported by Qt as
// a connect warning and the tool would do nothing), a choice made in a
// tool reaches the item, and the nested rows follow their check boxes.

#include "plotitems/cracks/PlotItemsAcousticEmission.h"
#include "plotitems/cracks/PlotItemsAcousticEmissionImported.h"
#include "plotitems/cracks/PlotItemsMicroCracks.h"
#include "plotitems/cracks/PlotItemsMicroCracksAverageOrientation.h"
#include "plotitems/cracks/PlotItemsMicroCracksContour.h"
#include "plotitems/cracks/PlotItemsMicroCracksPermTensorField.h"

#include "cassel/AttributeWidget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Kept at file level because a Qt message handler is a plain function pointer and cannot carry
// state of its own. The handler appends here and the test reads the list once the handler is
// uninstalled.
QStringList warnings;
QtMessageHandler previous = nullptr;

// Keeps the messages that name QObject::connect and passes every message on to the handler that
// was installed before, so other output still appears. The null check covers a message that
// arrives before previous is assigned.
void recordConnectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("QObject::connect"))) warnings << message;
    if (previous) previous(type, context, message);
}

// The row titled title among the widget's descendants.
morvel3d::AttributeWidget* row(QWidget& panel, const QString& title) {
    // findChildren searches the whole tree, so nested rows are found as well as top-level ones.
    // With two rows of the same title the first one found is returned.
    for (auto* w : panel.findChildren<morvel3d::AttributeWidget*>())
        if (w->title() == title) return w;
    return nullptr;
}

} // namespace

TEST(CrackItemControls, everyToolTiesToItsItemWithoutConnectWarnings) {
    // Factories rather than finished items, so that each constructor also runs while the recording
    // handler is installed.
    const std::function<std::unique_ptr<morvel3d::PlotItem>()> makers[] = {
        [] { return std::make_unique<PlotItemsMicroCracks>(); },
        [] { return std::make_unique<PlotItemsMicroCracksAverageOrientation>(); },
        [] { return std::make_unique<PlotItemsMicroCracksContour>(); },
        [] { return std::make_unique<PlotItemsMicroCracksPermTensorField>(); },
        [] { return std::make_unique<PlotItemsAcousticEmission>(); },
        [] { return std::make_unique<PlotItemsAcousticEmissionImported>(); },
    };
    warnings.clear();
    previous = qInstallMessageHandler(recordConnectWarnings);
    for (const auto& make : makers) {
        // Declared before the panel: locals are destroyed in reverse order, so the panel and its
        // tools go first, while the item they are tied to still exists.
        std::unique_ptr<morvel3d::PlotItem> item = make();
        QWidget panel;
        const morvel3d::AWList rows = item->addControls(&panel);
        EXPECT_FALSE(rows.isEmpty()) << item->getTypeName().toStdString();
        item->addCaptionControls(&panel);
    }
    // Put back before the check below, so that nothing printed from here on lands in the list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(CrackItemControls, choicesReachTheItemsAndNestedRowsFollowTheirBoxes) {
    PlotItemsMicroCracks cracks;
    QWidget panel;
    cracks.addControls(&panel);
    auto* type = qobject_cast<QComboBox*>(row(panel, "Joint Type")->toolAt(0));
    ASSERT_NE(nullptr, type);
    // activated is the signal for a user's choice; QComboBox does not send it when the index is
    // set from code, so the test emits it itself.
    emit type->activated(2);
    EXPECT_EQ(2, cracks.jointType());
    morvel3d::AttributeWidget* group = row(panel, "Group by");
    ASSERT_NE(nullptr, group);
    auto* connected = qobject_cast<QAbstractButton*>(row(panel, "Connected")->toolAt(0));
    connected->setChecked(true);
    EXPECT_TRUE(cracks.connected());
    // isHidden tells the row's own state. isVisible would be false in both cases, because the
    // panel is never shown.
    EXPECT_FALSE(group->isHidden());
    connected->setChecked(false);
    EXPECT_TRUE(group->isHidden());

    PlotItemsMicroCracksContour contour;
    QWidget contourPanel;
    contour.addControls(&contourPanel);
    morvel3d::AttributeWidget* slipping = row(contourPanel, "Only slipping joints");
    ASSERT_NE(nullptr, slipping);
    // This nested row stays in place and is greyed out, whereas the "Group by" row above is
    // hidden.
    EXPECT_FALSE(slipping->isEnabled()); // "Include Open Fractures" is off
    qobject_cast<QAbstractButton*>(row(contourPanel, "Include Open Fractures")->toolAt(0))->setChecked(true);
    EXPECT_TRUE(contour.includeOpenFractures());
    EXPECT_TRUE(slipping->isEnabled());
    EXPECT_NE(nullptr, row(contourPanel, "Aperture cap (m)"));

    PlotItemsAcousticEmissionImported imported;
    QWidget importedPanel;
    imported.addControls(&importedPanel);
    auto* when = importedPanel.findChild<QDateTimeEdit*>("referenceDateTime");
    ASSERT_NE(nullptr, when);
    // The 800 ms are part of the comparison below, so a path that kept whole seconds only would
    // fail.
    const QDateTime t(QDate(2020, 3, 4), QTime(5, 6, 7, 800));
    when->setDateTime(t);
    EXPECT_EQ(t, imported.referenceDateTime());
}
