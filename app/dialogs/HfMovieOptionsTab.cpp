/*
 * Edits the movie settings on private members and writes them to the global page properties in
 * apply, together with the rows of the plot pages. The frame size lives in three places that have
 * to agree: the members width_ and height_, the two spin boxes and the preset box. A typed size
 * goes through setSizeX or setSizeY to selectPreset, which picks the matching preset, and a chosen
 * preset goes back through resolutionComboChanged into the spin boxes.
 */
#include "HfMovieOptionsTab.h"

#include "ui_HfMovieOptionsTab.h"

#include "GlobalPlotPageProperties.h"
#include "MovieData.h"
#include "PlotModule.h"
#include "PlotPageProperties.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

using morvel3d::GlobalPlotPageProperties;

double movieSamplingInterval = 0.001;

const QList<HfMovieOptionsTab::SizePreset>& HfMovieOptionsTab::sizePresets() {
    static const QList<SizePreset> presets = {
        {"Widescreen (16:9) UHD/4K (3840 X 2160)", 3840, 2160},
        {"Widescreen (16:9) HD (1920 X 1080)", 1920, 1080},
        {"Widescreen (16:9) SD (854 X 480)", 854, 480},
        {"Widescreen (16:9) LD (640 X 360)", 640, 360},
        {"Standard (4:3) HD (1024 X 768)", 1024, 768},
        {"Standard (4:3) SD (800 X 600)", 800, 600},
        {"Standard (4:3) LD (400 X 300)", 400, 300},
        {"Custom", 0, 0},
    };
    return presets;
}

HfMovieOptionsTab::HfMovieOptionsTab() {
    const GlobalPlotPageProperties* g = GlobalPlotPageProperties::global_;
    // Without the plot properties the page stays empty and ui_ stays null, which is why
    // selectPreset and resolutionComboChanged test it.
    if (!morvel3d::PlotPageProperties::default_ || !g) return;
    extensionIndex_ = GlobalPlotPageProperties::getImageFormatIndex(g->getMovieFileExtension());
    width_ = g->getMovieImageSizeX();
    height_ = g->getMovieImageSizeY();
    prefix_ = g->getMovieFilePrefix();

    ui_ = std::make_unique<Ui::HfMovieOptionsTab>();
    ui_->setupUi(this);
    // The widgets are filled before the connections are made. Otherwise a value rounded or clamped
    // by a spin box would be written back to the shared interval or the members just by opening
    // the page.
    ui_->samplingDsb->setValue(movieSamplingInterval);
    ui_->widthSb->setValue(width_);
    ui_->heightSb->setValue(height_);
    for (const SizePreset& p : sizePresets())
        ui_->sizeCb->addItem(QLatin1String(p.text));
    ui_->prefixEdt->setText(prefix_);
    connect(ui_->samplingDsb, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &HfMovieOptionsTab::setIntervalSampling);
    connect(ui_->widthSb, QOverload<int>::of(&QSpinBox::valueChanged), this, &HfMovieOptionsTab::setSizeX);
    connect(ui_->heightSb, QOverload<int>::of(&QSpinBox::valueChanged), this, &HfMovieOptionsTab::setSizeY);
    connect(ui_->sizeCb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { resolutionComboChanged(ui_->sizeCb->itemText(index)); });
    connect(ui_->prefixEdt, &QLineEdit::textChanged, this, &HfMovieOptionsTab::setPrefix);

    if (morvel3d::PlotModule* module = morvel3d::PlotModule::global_) {
        auto* grid = new QGridLayout;
        grid->setContentsMargins(5, 3, 3, 0);
        grid->setHorizontalSpacing(3);
        grid->setVerticalSpacing(2);
        grid->addWidget(new QLabel(tr("On"), this), 1, 0);
        grid->addWidget(new QLabel(tr(" Name"), this), 1, 1);
        grid->addWidget(new QLabel(tr(" Index"), this), 1, 2);
        for (int i = 0; i < module->getNumberOfPlotPages(); ++i) {
            morvel3d::PlotPage* page = module->getPlotPage(i);
            if (!page) continue;
            auto* row = new morvel3d::MovieData(page, this);
            rows_ << row;
            // Grid row 1 holds the headings, so page 0 goes to row 2; a null page leaves its grid
            // row empty.
            row->createWidgets(this, grid, i + 2);
        }
        ui_->pageLayout->addLayout(grid);
    }
    ui_->pageLayout->addStretch(1);
    selectPreset();
}

// Defined here, where the Ui class is complete, because unique_ptr needs the full type to delete
// it.
HfMovieOptionsTab::~HfMovieOptionsTab() = default;

void HfMovieOptionsTab::selectPreset() {
    if (!ui_) return;
    // A size that fits no preset stays "Custom": 1920 x 1080 picks the HD entry, 1920 x 1081 does
    // not.
    QString text = QStringLiteral("Custom");
    for (const SizePreset& p : sizePresets())
        if (p.width > 0 && p.width == width_ && p.height == height_) text = QLatin1String(p.text);
    ui_->sizeCb->setCurrentIndex(ui_->sizeCb->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void HfMovieOptionsTab::setSizeX(int width) {
    width_ = width;
    selectPreset();
}

void HfMovieOptionsTab::setSizeY(int height) {
    height_ = height;
    selectPreset();
}

void HfMovieOptionsTab::resolutionComboChanged(const QString& text) {
    if (!ui_) return;
    {
        // Setting both boxes must count as one change. Going from 1920 x 1080 to 1024 x 768
        // unblocked, the first setValue would reach setSizeX with 1024 x 1080 and switch the
        // preset box to "Custom" halfway.
        const QSignalBlocker blockWidth(ui_->widthSb);
        const QSignalBlocker blockHeight(ui_->heightSb);
        for (const SizePreset& p : sizePresets())
            if (p.width > 0 && text == QLatin1String(p.text)) {
                ui_->widthSb->setValue(p.width);
                ui_->heightSb->setValue(p.height);
            }
    }
    // The blocked signals did not reach the setters, so the members are read back here. "Custom"
    // matches no entry above and keeps the size shown.
    width_ = ui_->widthSb->value();
    height_ = ui_->heightSb->value();
}

void HfMovieOptionsTab::apply(morvel::IProgram*) {
    GlobalPlotPageProperties* g = GlobalPlotPageProperties::global_;
    if (!g) return;
    g->setMovieFileExtension(GlobalPlotPageProperties::getImageFormat(extensionIndex_));
    g->setMovieImageSizeX(width_);
    g->setMovieImageSizeY(height_);
    g->setMovieFilePrefix(prefix_);
    for (morvel3d::MovieData* row : rows_)
        row->apply();
}
