#pragma once
// The plot module of dravo: the framework's plot module with the cut planes
// listed in the control panel's item menu and the program's own option
// tabs.

#include "PlotModule.h"

class VoDaveVodeze : public morvel3d::PlotModule {
    Q_OBJECT

public:
    explicit VoDaveVodeze(QObject* parent);

public slots:
    void optionsDialog(morvel3d::OptionsDialog* dialog) override;
};
