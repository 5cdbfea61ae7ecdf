#pragma once
// The four values of a nest of resolution domains around one closed
// rectangular domain: number of layers, first layer thickness (m or ft),
// dimension factor (for the layers outside the first) and resolution
// factor. OK refuses a zero factor; the dialog changes nothing in the model,
// the caller reads the values after exec (all 0 unless OK succeeded).

#include <QDialog>

#include <memory>

namespace Ui {
class NestSeamDlgClass;
}

class AddNestSeamDlg : public QDialog {
    Q_OBJECT

public:
    explicit AddNestSeamDlg(bool fieldUnits, QWidget* parent = nullptr);
    ~AddNestSeamDlg() override;

    double firstLayerDimension = 0.0;
    double resolutionFactor = 0.0;
    double dimensionFactor = 0.0;
    int numberOfLayers = 0;

private:
    void enableDimensionFactor(int layers);
    void acceptChecked();

private:
    std::unique_ptr<Ui::NestSeamDlgClass> ui_;
};
