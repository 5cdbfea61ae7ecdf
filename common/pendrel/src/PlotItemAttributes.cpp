/*
 * Swaps the attribute widgets in the panel. The display methods for the various objects hand a
 * small fill function to display, which empties the content widget and calls the function on it at
 * once. A null object leaves the panel empty, as displayNoAttributes does.
 */
#include "PlotItemAttributes.h"

#include "GlobalPlotPageProperties.h"
#include "PlotPage.h"

#include "cassel/ClipBox.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/PlotItem.h"

#include <QStackedWidget>

namespace morvel3d {

PlotItemAttributes::PlotItemAttributes(QWidget* parent) : AttributeWidgetContainer(parent) {
    setFrameStyle(16);
    setLineWidth(0);
}

void PlotItemAttributes::bringToTop() {
    if (auto* stack = qobject_cast<QStackedWidget*>(parentWidget())) stack->setCurrentWidget(this);
}

void PlotItemAttributes::clearWidgets() {
    QWidget* content = box()->content();
    // Direct children are enough, since deeper widgets go with their parents. findChildren returns
    // its own list, so detaching widgets inside the loop does not disturb it.
    for (QWidget* w : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
}

template <class Fill> void PlotItemAttributes::display(Fill fill) {
    QWidget* content = box()->content();
    // The content must be hidden while it is filled: widgets created under a visible parent stay
    // invisible until shown one by one, whereas those created under a hidden parent appear with
    // content->show().
    content->hide();
    clearWidgets();
    fill(content);
    content->show();
}

void PlotItemAttributes::displayPlotItemAttributes(PlotItem* pi) {
    display([pi](QWidget* content) {
        if (pi) pi->addControls(content);
    });
}

void PlotItemAttributes::displayCutPlaneAttributes(CutPlaneObject* cpo) {
    display([cpo](QWidget* content) {
        if (!cpo) return;
        cpo->addControls(content);
        cpo->addCaptionControls(content);
    });
}

void PlotItemAttributes::displayClipBoxAttributes(ClipBox* cb) {
    display([cb](QWidget* content) {
        if (!cb) return;
        cb->addControls(content);
        cb->addCaptionControls(content);
    });
}

void PlotItemAttributes::displayLegendAttributes(PlotPage* pp) {
    display([pp](QWidget* content) {
        if (pp) pp->createLegendAttributeWidgets(content);
    });
}

void PlotItemAttributes::displayPlotPageAttributes(PlotPage* pp) {
    display([pp](QWidget* content) {
        if (pp) pp->addDisplayControls(content);
    });
}

void PlotItemAttributes::displayGlobalPlotPageAttributes() {
    display([](QWidget* content) {
        if (GlobalPlotPageProperties::global_) GlobalPlotPageProperties::global_->addControls(content, false);
    });
}

void PlotItemAttributes::displayNoAttributes() { clearWidgets(); }

} // namespace morvel3d
