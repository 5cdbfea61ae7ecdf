#pragma once
// The sub-lattice's duplicate tests on two zones of the grid and on the
// connection between them, their reports shown in outputEdit. OK runs the
// test and keeps the dialog open; Close closes it. The two indices are kept
// for the program run and shown by the next opening.

#include <QDialog>

#include <cstdint>
#include <memory>

class QPlainTextEdit;

namespace Ui {
class TestSublatticeConnectivityDlgClass;
}

class TestSublatticeConnectivityDlg : public QDialog {
    Q_OBJECT

public:
    TestSublatticeConnectivityDlg();
    ~TestSublatticeConnectivityDlg() override;

    // Shared by every instance, never saved.
    static int64_t zoneIndex1;
    static int64_t zoneIndex2;

public slots:
    void setIndex1(int index) { zoneIndex1 = index; }
    void setIndex2(int index) { zoneIndex2 = index; }
    // Every failure is a text in the output box.
    virtual void test();

private:
    std::unique_ptr<Ui::TestSublatticeConnectivityDlgClass> ui_;
    QPlainTextEdit* outputEdit;
};
