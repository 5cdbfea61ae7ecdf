#pragma once
// The "&Display" page: working copies of the default page properties and of
// the properties all pages share, edited in two attribute panels and copied
// back on apply.

#include "OptionsTab.h"

namespace morvel3d {

class GlobalPlotPageProperties;
class PlotPageProperties;

class DisplayOptionsTab : public OptionsTab {
    Q_OBJECT

public:
    DisplayOptionsTab();
    void apply(morvel::IProgram* program) override;
    QString getTitle() const override { return tr("&Display"); }
    QString getDescription() const override { return tr("Display (plotting) options and default values"); }
    QString getIconName() const override { return QStringLiteral(":/Icons/display.png"); }
    QString getSelectedIconName() const override { return QStringLiteral(":/Icons/display.png"); }

    PlotPageProperties* pageCopy() const { return page_; }
    GlobalPlotPageProperties* globalCopy() const { return global_; }

private:
    PlotPageProperties* page_;
    GlobalPlotPageProperties* global_;
};

} // namespace morvel3d
