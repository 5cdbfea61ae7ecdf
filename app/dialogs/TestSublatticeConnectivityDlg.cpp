/*
 * Checks two zones of the sub-lattice grid, first each one for duplicates and then the connection
 * between them, and shows the collected text. The constructor fills the boxes from the two static
 * indices, and test reads those indices rather than the boxes.
 */
#include "TestSublatticeConnectivityDlg.h"

#include "ui_TestSublatticeConnectivityDlg.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "sublattice/IZoneSB.h"
#include "zones/IGrid.h"

#include "gorsk/Format.h"

// Being static, the indices outlast a dialog, and the next one starts from them.
int64_t TestSublatticeConnectivityDlg::zoneIndex1 = 0;
int64_t TestSublatticeConnectivityDlg::zoneIndex2 = 1;

TestSublatticeConnectivityDlg::TestSublatticeConnectivityDlg()
    : QDialog(nullptr), ui_(std::make_unique<Ui::TestSublatticeConnectivityDlgClass>()) {
    ui_->setupUi(this);
    outputEdit = ui_->outputEdit;
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The boxes are filled before their signals are connected, so loading does not call the slots.
    ui_->index1Sb->setValue(int(zoneIndex1));
    ui_->index2Sb->setValue(int(zoneIndex2));
    connect(ui_->index1Sb, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TestSublatticeConnectivityDlg::setIndex1);
    connect(ui_->index2Sb, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TestSublatticeConnectivityDlg::setIndex2);
    // The accepting button runs the test and leaves the dialog open, so it can be repeated with
    // other indices.
    connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &TestSublatticeConnectivityDlg::test);
    connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TestSublatticeConnectivityDlg::~TestSublatticeConnectivityDlg() = default;

void TestSublatticeConnectivityDlg::test() {
    using namespace morvellattice;
    const Kernel* kernel = Kernel::me_;
    // A null kernel also gives a null model, so the kernel can be used freely after the check
    // below.
    const IGlobal* model = kernel ? kernel->getGlobal() : nullptr;
    if (!model) {
        outputEdit->setPlainText(QStringLiteral("Model not initialized"));
        return;
    }
    if (!model->isModelReady()) {
        outputEdit->setPlainText(QStringLiteral("Program is not ready to perform test"));
        return;
    }
    const IGrid* grid = kernel->getSubLatticeGrid();
    if (!grid) {
        outputEdit->setPlainText(QStringLiteral("No sug-lattice in the model"));
        return;
    }
    const int64_t n = grid->zoneCount();
    // Valid indices run from 0 to n - 1: with 10 zones, 9 passes and 10 is refused. Equal indices
    // are accepted.
    if (zoneIndex1 >= n || zoneIndex2 >= n || zoneIndex1 < 0 || zoneIndex2 < 0) {
        outputEdit->setPlainText(qformatPercent("Zone index 1 or zone index 2 must be less than %1", n));
        return;
    }
    const IZone* zoneA = grid->zone(int32_t(zoneIndex1));
    const IZone* zoneB = grid->zone(int32_t(zoneIndex2));
    // The cast gives null for a zone of another type. Its heading is still printed, but the
    // duplicate check is skipped.
    const auto* a = dynamic_cast<const IZoneSB*>(zoneA);
    const auto* b = dynamic_cast<const IZoneSB*>(zoneB);
    QString text = qformatPercent("Processing zone %1\n", zoneIndex1);
    outputEdit->setPlainText(text);
    if (a) text += a->checkDuplicates();
    text += qformatPercent("\n\nProcessing zone %1\n", zoneIndex2);
    outputEdit->setPlainText(text);
    if (b) text += b->checkDuplicates();
    text += QStringLiteral("\n\nProcessing connection between\n");
    outputEdit->setPlainText(text);
    // The connection check takes the zones as the grid returned them, so it runs even when a cast
    // above gave null.
    text += grid->checkConnectivity(zoneA, zoneB);
    outputEdit->setPlainText(text);
}
