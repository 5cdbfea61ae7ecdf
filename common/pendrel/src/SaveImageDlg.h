#pragma once
// The file dialog of a page's bitmap export: Qt's own save dialog with the
// filters PNG and BMP and a "Size" group (SaveImageDlg.ui) in which the
// image's width and height are chosen in pixels, coupled to the window's
// aspect ratio, to 4/3 or not at all ("Custom"). Every computed dimension
// is rounded to the nearest integer, halves up. The custom size and the
// coupling are kept in the settings group "PlotModule/Bitmap Output"
// ("custom size x", "custom size y", "aspect type"), read on construction
// and written on destruction, accepted or not. A window without height (or
// width) counts as 4/3 of the other side; the size shown stays within the
// spin boxes' 16..10240.

#include <QFileDialog>
#include <QSize>
#include <memory>

namespace Ui {
class SaveImageDlg;
}

namespace morvel3d {

class SaveImageDlg : public QFileDialog {
    Q_OBJECT

public:
    // How width and height are coupled; other stored values couple nothing.
    enum AspectType { WindowAspect = 0, FourThirdsAspect = 1, CustomAspect = 2 };

    // windowSize: the page window's size (its ratio is the window aspect).
    SaveImageDlg(const QSize& windowSize, QWidget* parent);
    ~SaveImageDlg() override;

    // The image size chosen.
    const QSize& size() const { return size_; }
    const QSize& customSize() const { return customSize_; }
    int aspectType() const { return aspectType_; }

    // The first selected file with its suffix replaced by the selected
    // filter's (".png" or ".bmp"); empty when no file is selected.
    static QString getFileName(const QFileDialog& dialog);

signals:
    void widthChanged(int w);
    void heightChanged(int h);

private slots:
    void setWidth(int w);
    void setHeight(int h);
    void setAspectType(int aspect);

private:
    void emitSize();

    std::unique_ptr<Ui::SaveImageDlg> ui_;
    QSize size_;
    QSize customSize_;
    double windowAspect_;
    int aspectType_;
};

} // namespace morvel3d
