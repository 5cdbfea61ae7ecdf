#pragma once
// One survey station of a well trajectory: measured depth, azimuth and
// inclination, true vertical depth, northing and easting, six independent
// values shown and stored as held (lengths in ft under field units, else m;
// angles in degrees). Save writes them into the station and accepts; any
// other way out leaves it as it was. Nothing checks that they agree: which
// set is used is chosen when boreholes are built.

#include <QDialog>

#include <memory>

namespace morvellattice {
class ModelData;
struct SurveyStation;
} // namespace morvellattice
namespace Ui {
class WellGeometrySegmentDlgClass;
}

class WellGeometrySegmentDlg : public QDialog {
    Q_OBJECT

public:
    WellGeometrySegmentDlg(morvellattice::ModelData* model, morvellattice::SurveyStation* station, bool fieldUnits,
                           QWidget* parent = nullptr);
    ~WellGeometrySegmentDlg() override;

private:
    void saveAndClose();

private:
    std::unique_ptr<Ui::WellGeometrySegmentDlgClass> ui_;
    morvellattice::SurveyStation* station_;
};
