// The fluid-network field items describe themselves, tie every control to
// their setters and change signals (a misspelt slot or signal is reported
// by Qt as a connect warning and the tool would do nothing), and clone.

#include "plotitems/fluid/PlotItemFractureConductivity.h"
#include "plotitems/fluid/PlotItemsFlowRate.h"
#include "plotitems/fluid/PlotItemsFluidInjectionRate.h"
#include "plotitems/fluid/PlotItemsFluidPressure.h"
#include "plotitems/fluid/PlotItemsPipes.h"
#include "plotitems/fluid/PlotItemsPressureMatrix.h"
#include "plotitems/fluid/PlotItemsProppantConcentration.h"
#include "plotitems/fluid/PlotItemsProppantStress.h"

#include "cassel/AttributeWidget.h"

#include "EntityProbes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace {

// These two live at file scope because a Qt message handler is a plain function pointer and can
// carry no state of its own.
QStringList warnings;
// Holds the handler that was in place before the test's own, both to pass messages on and to put
// it back at the end. It is null until the first install, hence the check before the call below.
QtMessageHandler previous = nullptr;

// Keeps the messages that name QObject::connect, which is how Qt reports a string-based connection
// whose signal or slot does not exist. Every message is still passed on, so other output stays
// visible in the test log.
void recordConnectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("QObject::connect"))) warnings << message;
    if (previous) previous(type, context, message);
}

// Builds an item without a parent and returns it through the base class, so that different item
// types fit in one container and the tests reach them through the virtual interface.
template <class Item> std::unique_ptr<morvel3d::PlotItem> make() { return std::make_unique<Item>(nullptr); }

} // namespace

TEST(NetworkItemControls, everyToolTiesToItsItemAndTheItemsDescribeThemselves) {
    // What one tool is expected to report. ownRows counts the control rows the item adds to those
    // of the base class, so it does not depend on how many rows the base class has.
    struct Case {
        std::unique_ptr<morvel3d::PlotItem> item;
        const char* typeName;
        const char* keyword;
        const char* tree;
        bool cutPlane;
        int ownRows;
    };
    // Filled with push_back because the unique_ptr member makes a Case movable but not copyable,
    // and a vector's initializer list would have to copy it.
    std::vector<Case> cases;
    cases.push_back({make<PlotItemsFluidPressure>(), "Fracture Fluid Pressure", "fluidPressure",
                     "Fluid/Fracture Fluid Pressure", false, 3});
    cases.push_back({make<PlotItemsFluidInjectionRate>(), "Fluid Injection Rate", "fluidinjectionrate",
                     "Fluid/Injection Rate", false, 1});
    cases.push_back({make<PlotItemsFlowRate>(), "Flow Rate", "flowRate", "Fluid/Flow Rate", false, 1});
    cases.push_back({make<PlotItemsPipes>(), "Pipes", "Pipes", "Fluid/Pipes", true, 7});
    cases.push_back({make<PlotItemsPressureMatrix>(), "Matrix Fluid Pressure", "pressureMatrix",
                     "Matrix/Fluid Pressure", false, 3});
    cases.push_back({make<PlotItemFractureConductivity>(), "Fracture Conductivity", "fractconduct",
                     "Fluid/Propped Fracture Conductivity", false, 2});
    cases.push_back({make<PlotItemsProppantConcentration>(), "Proppant Concentration", "proppantConc",
                     "Fluid/Proppant Concentration", false, 6});
    cases.push_back(
        {make<PlotItemsProppantStress>(), "Proppant Stress", "proppantstress", "Fluid/Proppant Stress", false, 1});

    warnings.clear();
    // Must be in place before the first addControls call, since connection names are checked when
    // connect runs and the warning comes only at that moment.
    previous = qInstallMessageHandler(recordConnectWarnings);
    for (Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        QWidget parent;
        const morvel3d::AWList own = c.item->addControls(&parent);
        QWidget bare;
        // The qualified call bypasses the override and yields the base class rows alone, on a
        // second widget. The difference of the two sizes is what the item itself added, 7 for the
        // pipes.
        const int library = c.item->PlotItem::addControls(&bare).size();
        EXPECT_EQ(c.ownRows, own.size() - library);
        EXPECT_EQ(c.typeName, c.item->getTypeName().toStdString());
        EXPECT_EQ(c.typeName, c.item->getTypeNameString().toStdString());
        EXPECT_EQ(c.keyword, c.item->getKeyword().toStdString());
        // An assertion rather than an expectation, because the next line reads element 0.
        ASSERT_EQ(1, c.item->getTreeNames().size());
        EXPECT_EQ(c.tree, c.item->getTreeNames()[0].path.toStdString());
        EXPECT_EQ(c.cutPlane, c.item->usesCutPlane());
        EXPECT_TRUE(c.item->usesClipBox());
        std::unique_ptr<morvel3d::PlotItem> clone(c.item->getClone(nullptr));
        ASSERT_NE(nullptr, clone);
        // Comparing the run-time class names catches a getClone that hands back a different item
        // class than the one it was called on.
        EXPECT_STREQ(c.item->metaObject()->className(), clone->metaObject()->className());
    }
    // The earlier handler goes back before the result is judged. The warnings of all tools are
    // then checked together and joined into the failure text, so the offending names can be read
    // there.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(NetworkItemControls, theListsOfferTheirChoicesAndAChoiceReachesTheItem) {
    QWidget parent;
    PlotItemsPipes pipes(nullptr);
    const morvel3d::AWList controls = pipes.addControls(&parent);
    // The index is a position in the list returned by addControls, so a row inserted ahead of this
    // one makes the lookup find another control.
    QComboBox* list = controls.value(5)->findChild<QComboBox*>();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ((QStringList{"uniform", "aperture", "reynolds"}),
              (QStringList{list->itemText(0), list->itemText(1), list->itemText(2)}));
    // Entry 1 is "aperture", the property a new item starts with.
    EXPECT_EQ(1, list->currentIndex());
    // Emitted by hand because QComboBox sends activated only for a user's choice; setCurrentIndex
    // would not send it.
    emit list->activated(0);
    EXPECT_EQ(PlotItemsPipes::Uniform, pipes.property());
    EXPECT_FALSE(pipes.colourByMagnitude());

    PlotItemsFlowRate flow(nullptr);
    QComboBox* rate = flow.addControls(&parent).value(0)->findChild<QComboBox*>();
    ASSERT_NE(nullptr, rate);
    EXPECT_EQ((QStringList{"Flow Rate", "Shear Rate"}), (QStringList{rate->itemText(0), rate->itemText(1)}));
    // The opposite direction to the pipes above: the setter is called after the control exists,
    // and the list has to follow to entry 1, "Shear Rate".
    flow.setProperty(PlotItemsFlowRate::ShearRate);
    EXPECT_EQ(1, rate->currentIndex());
}

TEST(NetworkItemControls, withoutModelNothingIsDrawnAndNoUnitIsNamed) {
    std::vector<std::unique_ptr<morvel3d::PlotItem>> items;
    items.push_back(make<PlotItemsFluidPressure>());
    items.push_back(make<PlotItemsFluidInjectionRate>());
    items.push_back(make<PlotItemsFlowRate>());
    items.push_back(make<PlotItemsPipes>());
    items.push_back(make<PlotItemsPressureMatrix>());
    items.push_back(make<PlotItemFractureConductivity>());
    items.push_back(make<PlotItemsProppantConcentration>());
    items.push_back(make<PlotItemsProppantStress>());
    for (auto& item : items) {
        SCOPED_TRACE(item->getTypeName().toStdString());
        // No fixture has built a model here, so generate, the mouse-over and the position query
        // each have to cope with finding none.
        item->generate(nullptr);
        EXPECT_EQ(QStringList(), item->processMouseOver(nullptr, QPoint()));
        DVect3 at;
        EXPECT_FALSE(item->getSurfacePosition(nullptr, QPoint(), 0, &at));
        const QString caption = testsupport::captionOf(*item).join(QLatin1Char('\n'));
        // Looks for each unit anywhere in the joined caption, since a unit can only be named once
        // a model has settled the unit system.
        for (const char* unit : {"(Pa)", "(m3/s)", "(m)", "(m^2.m)", "(kg/m2)", " Pa"})
            EXPECT_FALSE(caption.contains(QLatin1String(unit))) << caption.toStdString();
    }
}

// The slots that announce a change and those that only store it.
TEST(NetworkItemControls, pipeSettersSignalAsTheControlsExpect) {
    PlotItemsPipes item(nullptr);
    // The count is the number of signals expected from two calls with the same value: 1 for a
    // setter that announces a change, 0 for one that only stores it. The values must differ from
    // the item's initial ones, or the first call would not be a change either.
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* signal;
        int count;
    } cases[] = {
        {"property", [&] { item.setProperty(PlotItemsPipes::Reynolds); }, SIGNAL(propertyChanged(int)), 1},
        {"lower limit", [&] { item.setLowerLimit(1.0); }, SIGNAL(lowerLimitChanged(const double&)), 1},
        {"upper limit", [&] { item.setUpperLimit(2.0); }, SIGNAL(upperLimitChanged(const double&)), 1},
        {"same radius", [&] { item.setUsesSameRadius(true); }, SIGNAL(usesSameRadiusChanged(bool)), 1},
        {"permeable only", [&] { item.setPermeableOnly(true); }, SIGNAL(permeableOnlyChanged(bool)), 0},
        {"connected only", [&] { item.setConnectedOnly(true); }, SIGNAL(connectedOnlyChanged(bool)), 0},
        {"threshold", [&] { item.setApertThreshold(1.0); }, SIGNAL(apertThresholdChanged(const double&)), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new spy for each case, so signals from earlier cases on the shared item are not
        // counted.
        QSignalSpy spy(&item, c.signal);
        c.set();
        c.set(); // an equal value changes nothing
        EXPECT_EQ(c.count, spy.count());
    }
}
