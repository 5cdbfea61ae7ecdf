#pragma once
// The plot module: the GUI module that owns the plot pages, with the
// default page properties and the properties all pages share; it adds the
// display and movie pages to every options dialog. Here: the page list and
// the properties.

#include "brandol/GuiModule.h"

#include <QList>
#include <QPointer>

namespace morvel3d {

class GlobalPlotPageProperties;
class OptionsDialog;
class PlotPage;
class PlotPageProperties;

class PlotModule : public GuiModule {
    Q_OBJECT

public:
    static PlotModule* global_;
    explicit PlotModule(QObject* parent = nullptr);
    ~PlotModule() override;

    QString getName() const override { return QStringLiteral("PlotModule"); }

    int getNumberOfPlotPages() const;
    // The index-th open page in the module's order, or null.
    PlotPage* getPlotPage(int index) const;
    // The module lists the page from now on (until it is destroyed).
    void addPlotPage(PlotPage* page);

public slots:
    virtual void optionsDialog(morvel3d::OptionsDialog* dialog);

private:
    void prune() const;

    PlotPageProperties* defaults_;
    GlobalPlotPageProperties* global_properties_;
    mutable QList<QPointer<PlotPage>> pages_;
};

} // namespace morvel3d
