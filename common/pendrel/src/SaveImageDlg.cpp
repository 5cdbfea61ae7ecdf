/*
 * Extends the save dialog with a width, a height and a rule that couples them. The constructor
 * reads the stored rule, fits the window's size to it and fills the widgets before connecting
 * them. After that a spin box calls setWidth or setHeight, which works out the other side, and
 * emitSize sends both values back to the boxes. customSize_ changes only while the custom rule is
 * on, so it outlasts a switch to another rule and back.
 */
#include "SaveImageDlg.h"

#include "ui_SaveImageDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QSettings>

#include <cmath>

namespace morvel3d {

namespace {

// Nearest integer, halves up.
int rounded(double v) { return int(std::floor(v + 0.5)); }

// Reader and writer both come through here, so their keys match. The groups stay open for the rest
// of the settings object's life.
void openGroup(QSettings& settings) {
    settings.beginGroup(QStringLiteral("PlotModule"));
    settings.beginGroup(QStringLiteral("Bitmap Output"));
}

} // namespace

SaveImageDlg::SaveImageDlg(const QSize& windowSize, QWidget* parent)
    : QFileDialog(parent, QString(), QString(), QString()), ui_(std::make_unique<Ui::SaveImageDlg>()),
      size_(windowSize) {
    // A native dialog would have no grid layout to take the size group added below.
    setOption(QFileDialog::DontUseNativeDialog, true);
    {
        QSettings settings;
        openGroup(settings);
        customSize_ = QSize(settings.value(QStringLiteral("custom size x"), 1024).toInt(),
                            settings.value(QStringLiteral("custom size y"), 768).toInt());
        aspectType_ = settings.value(QStringLiteral("aspect type"), 0).toInt();
    }
    // a window without height or width counts as 4/3
    if (size_.width() <= 0) size_.setWidth(1024);
    if (size_.height() <= 0) size_.setHeight(rounded(size_.width() * 0.75));
    // Both sides are above 0 here, so the ratio can be divided by later. It is taken before the
    // stored rule alters size_ and so stays the window's own.
    windowAspect_ = double(size_.width()) / double(size_.height());
    // The relatively longer side is kept and the other one grows: 1920 x 1080 becomes 1920 x 1440,
    // and 1000 x 1000 becomes 1333 x 1000.
    if (aspectType_ == FourThirdsAspect) {
        if (windowAspect_ > 4.0 / 3.0)
            size_.setHeight(rounded(size_.width() * 0.75));
        else
            size_.setWidth(rounded(size_.height() * 4.0 / 3.0));
    } else if (aspectType_ == CustomAspect) {
        size_ = customSize_;
    }
    // what the spin boxes can show
    size_ = size_.expandedTo(QSize(16, 16)).boundedTo(QSize(10240, 10240));
    setModal(true);

    auto* group = new QGroupBox(this);
    ui_->setupUi(group);
    // With the enum values as ids, a click hands setAspectType its argument directly and the
    // stored number finds its button.
    ui_->aspectGroup->setId(ui_->windowAspectButton, WindowAspect);
    ui_->aspectGroup->setId(ui_->fourThirdsButton, FourThirdsAspect);
    ui_->aspectGroup->setId(ui_->customButton, CustomAspect);
    if (QAbstractButton* b = ui_->aspectGroup->button(aspectType_)) b->setChecked(true);
    // values first, so that building the dialog calls no slot
    ui_->widthBox->setValue(size_.width());
    ui_->heightBox->setValue(size_.height());
    connect(ui_->widthBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &SaveImageDlg::setWidth);
    connect(this, &SaveImageDlg::widthChanged, ui_->widthBox, &QSpinBox::setValue);
    connect(ui_->heightBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &SaveImageDlg::setHeight);
    connect(this, &SaveImageDlg::heightChanged, ui_->heightBox, &QSpinBox::setValue);
    // idClicked comes from user clicks only, so checking a button in code does not call the slot.
    connect(ui_->aspectGroup, &QButtonGroup::idClicked, this, &SaveImageDlg::setAspectType);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(group, 4, 1, 1, -1);

    setNameFilters({tr("Portable Network Graphics (*.png)"), tr("Windows Bitmap (*.bmp)")});
    setWindowTitle(tr("Save Image As"));
    setAcceptMode(QFileDialog::AcceptSave);
}

SaveImageDlg::~SaveImageDlg() {
    QSettings settings;
    openGroup(settings);
    settings.setValue(QStringLiteral("custom size x"), customSize_.width());
    settings.setValue(QStringLiteral("custom size y"), customSize_.height());
    settings.setValue(QStringLiteral("aspect type"), aspectType_);
}

void SaveImageDlg::emitSize() {
    emit widthChanged(size_.width());
    emit heightChanged(size_.height());
}

void SaveImageDlg::setWidth(int w) {
    // Ends the echo from the boxes. At 4/3 a width of 1002 gives the height 752; the height box
    // answers with setHeight(752), which finds it already set. Worked back from there, the width
    // would jump to 1003.
    if (w == size_.width()) return;
    size_.setWidth(w);
    if (aspectType_ == CustomAspect)
        customSize_.setWidth(w);
    else if (aspectType_ == FourThirdsAspect)
        size_.setHeight(rounded(w * 0.75));
    else if (aspectType_ == WindowAspect)
        size_.setHeight(rounded(w / windowAspect_));
    emitSize();
}

void SaveImageDlg::setHeight(int h) {
    if (h == size_.height()) return;
    size_.setHeight(h);
    if (aspectType_ == CustomAspect)
        customSize_.setHeight(h);
    else if (aspectType_ == FourThirdsAspect)
        size_.setWidth(rounded(h * 4.0 / 3.0));
    else if (aspectType_ == WindowAspect)
        size_.setWidth(rounded(h * windowAspect_));
    emitSize();
}

// Starts from the size now shown, except that the custom rule brings back the remembered size. As
// in the constructor the shorter side grows: for a 1920 x 1080 window, 4/3 gives 1920 x 1440 and
// going back to the window's ratio gives 2560 x 1440.
void SaveImageDlg::setAspectType(int aspect) {
    if (aspect == aspectType_) return;
    aspectType_ = aspect;
    const double ratio = size_.height() > 0 ? double(size_.width()) / double(size_.height()) : 0.0;
    if (aspect == CustomAspect) {
        size_ = customSize_;
    } else if (aspect == FourThirdsAspect) {
        if (ratio > 4.0 / 3.0)
            size_.setHeight(rounded(size_.width() * 0.75));
        else
            size_.setWidth(rounded(size_.height() * 4.0 / 3.0));
    } else if (aspect == WindowAspect) {
        if (ratio > windowAspect_)
            size_.setHeight(rounded(size_.width() / windowAspect_));
        else
            size_.setWidth(rounded(size_.height() * windowAspect_));
    }
    emitSize();
}

QString SaveImageDlg::getFileName(const QFileDialog& dialog) {
    QString suffix = dialog.selectedNameFilter();
    // "Windows Bitmap (*.bmp)" is cut after the star to ".bmp)", and the chop takes off the
    // bracket. A filter must therefore end in a single pattern and its bracket.
    suffix.remove(0, suffix.lastIndexOf(QLatin1Char('*')) + 1);
    suffix.chop(1);
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return QString();
    QString name = files.first();
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the last slash starts a suffix: "/a.b/pic" keeps its whole name, while
    // "/a.b/pic.v2" loses ".v2".
    if (dot > slash) name.truncate(dot);
    return name + suffix;
}

} // namespace morvel3d
