#pragma once
// The temperature of one borehole segment: held at a fixed temperature or
// left loose. Save writes the choice into the segment and accepts; any other
// way out leaves the segment as it was.

#include <QDialog>

#include <memory>

namespace morvellattice {
struct Segment;
}
namespace Ui {
class SegmentTemperatureDlgClass;
}

class SegmentTemperatureDlg : public QDialog {
    Q_OBJECT

public:
    // inputForm: the model-input form, told of the change through its
    // guiChanged (null when none).
    SegmentTemperatureDlg(morvellattice::Segment* segment, QWidget* parent = nullptr, QWidget* inputForm = nullptr);
    ~SegmentTemperatureDlg() override;

private:
    void saveAndClose();
    void selectFixedTemperature(bool on);

private:
    std::unique_ptr<Ui::SegmentTemperatureDlgClass> ui_;
    morvellattice::Segment* segment_;
    QWidget* inputForm_;
};
