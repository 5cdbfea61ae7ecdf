/*
 * Builds one-tool control rows for an item's properties. Each public method gets a titled row from
 * the local helper, adds the tool with its current value, then the stretch, and last connects the
 * tool to the item through the given slot and signal.
 */
#include "plotitems/fluid/FluidItemControls.h"

#include "cassel/AttributeWidget.h"

#include <limits>

namespace {
// An empty text leaves the widget's own what's-this setting untouched.
morvel3d::AttributeWidget* row(QWidget* parent, const QString& title, const QString& whatsThis) {
    auto* widget = new morvel3d::AttributeWidget(title, parent);
    if (!whatsThis.isEmpty()) widget->setWhatsThis(whatsThis);
    return widget;
}
} // namespace

morvel3d::AttributeWidget* FluidItemControls::boolRow(QWidget* parent, const QString& title, bool value, QObject* item,
                                                      const char* slot, const char* signal, const QString& whatsThis) {
    morvel3d::AttributeWidget* widget = row(parent, title, whatsThis);
    widget->addBoolTool(value);
    widget->addStretchTool(1);
    // The slot and signal names are passed on as text, so the caller must give signatures that
    // item really has, with a bool argument.
    widget->boolConnect(item, slot, signal);
    return widget;
}

morvel3d::AttributeWidget* FluidItemControls::doubleRow(QWidget* parent, const QString& title, double value,
                                                        QObject* item, const char* slot, const char* signal,
                                                        const QString& whatsThis) {
    morvel3d::AttributeWidget* widget = row(parent, title, whatsThis);
    // The lower bound is minus max() because min() of a double is its smallest positive normal
    // value, which would shut out zero and negatives.
    widget->addDoubleTool(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    widget->addStretchTool(1);
    widget->doubleConnect(item, slot, signal);
    return widget;
}

morvel3d::AttributeWidget* FluidItemControls::listRow(QWidget* parent, const QString& title, const QStringList& names,
                                                      int current, QObject* item, const char* slot, const char* signal,
                                                      const QString& whatsThis) {
    morvel3d::AttributeWidget* widget = row(parent, title, whatsThis);
    widget->addListTool(names, current);
    widget->addStretchTool(1);
    widget->listConnect(item, slot, signal);
    return widget;
}
