#pragma once
// Asks for the perforation-tunnel domains: the innermost resolution (half
// the model resolution to start with), the number of nested domains and
// their growth factors, and the flat-joint values of the new domains. The
// model is read once, here; OK refuses a radius factor (and, with more than
// one domain, an outer radius factor) that is not positive.

#include "tunnels/PerfTunnelResolution.h"

#include <QDialog>
#include <memory>

namespace morvellattice {
class ModelData;
}
namespace Ui {
class AddPerfTunnelResolutionDlg;
}

class AddPerfTunnelResolutionDlg : public QDialog {
    Q_OBJECT

public:
    AddPerfTunnelResolutionDlg(const morvellattice::ModelData* model, bool fieldUnits, QWidget* parent = nullptr);
    ~AddPerfTunnelResolutionDlg() override;

    // The values taken by OK (the initial ones before).
    const PerfTunnelResolutionOptions& options() const { return options_; }

private slots:
    void acceptEntries();
    void cancel();
    void applyNumberOfResolutions(int count);
    void applyFlatJoint(bool on);

private:
    std::unique_ptr<Ui::AddPerfTunnelResolutionDlg> ui_;
    PerfTunnelResolutionOptions options_;
};
