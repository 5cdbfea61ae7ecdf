/*
 * Copies the shared movie settings into members, lets the widgets edit those copies, and writes
 * them back in apply. The constructor reads the values first, then fills the widgets and only then
 * connects them, so the filling calls no slot. apply sends the shared settings and then has each
 * MovieData row write to its own page. Nothing outside the tab changes before apply, so cancelling
 * needs no code here.
 */
#include "MovieOptionsTab.h"

#include "GlobalPlotPageProperties.h"
#include "MovieData.h"
#include "PlotModule.h"
#include "PlotPageProperties.h"

#include "ui_MovieOptionsTab.h"

#include <QGridLayout>
#include <QLabel>

namespace morvel3d {

MovieOptionsTab::MovieOptionsTab() {
    // the page is filled only while the plot module's properties exist
    if (!PlotPageProperties::default_ || !GlobalPlotPageProperties::global_) return;
    const GlobalPlotPageProperties* g = GlobalPlotPageProperties::global_;
    interval_ = g->getMovieInterval();
    extensionIndex_ = GlobalPlotPageProperties::getImageFormatIndex(g->getMovieFileExtension());
    width_ = g->getMovieImageSizeX();
    height_ = g->getMovieImageSizeY();
    prefix_ = g->getMovieFilePrefix();
    ui_ = std::make_unique<Ui::MovieOptionsTab>();
    ui_->setupUi(this);
    ui_->interval->setValue(interval_);
    ui_->bitmapType->addItems(GlobalPlotPageProperties::getImageFormats());
    ui_->bitmapType->setCurrentIndex(extensionIndex_);
    ui_->sizeX->setValue(width_);
    ui_->sizeY->setValue(height_);
    ui_->prefix->setText(prefix_);
    connect(ui_->interval, QOverload<int>::of(&QSpinBox::valueChanged), this, &MovieOptionsTab::setUpdateInterval);
    connect(ui_->bitmapType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MovieOptionsTab::setExtensionIndex);
    connect(ui_->sizeX, QOverload<int>::of(&QSpinBox::valueChanged), this, &MovieOptionsTab::setSizeX);
    connect(ui_->sizeY, QOverload<int>::of(&QSpinBox::valueChanged), this, &MovieOptionsTab::setSizeY);
    connect(ui_->prefix, &QLineEdit::textChanged, this, &MovieOptionsTab::setPrefix);
    if (PlotModule* module = PlotModule::global_) {
        auto* grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        grid->addWidget(new QLabel(tr("On"), this), 1, 0);
        grid->addWidget(new QLabel(tr("Name"), this), 1, 1);
        grid->addWidget(new QLabel(tr("Index"), this), 1, 2);
        for (int i = 0; i < module->getNumberOfPlotPages(); ++i) {
            // The tab is the row's QObject parent and deletes it; rows_ only refers to it.
            auto* row = new MovieData(module->getPlotPage(i), this);
            rows_ << row;
            // The headings take grid row 1, so page 0 goes to row 2 and page 1 to row 3.
            row->createWidgets(this, grid, i + 2);
        }
        ui_->column->addLayout(grid);
        ui_->column->addStretch(1);
    }
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
MovieOptionsTab::~MovieOptionsTab() = default;

void MovieOptionsTab::apply(morvel::IProgram*) {
    GlobalPlotPageProperties* g = GlobalPlotPageProperties::global_;
    // Without the shared properties the rows are not applied either.
    if (!g) return;
    g->setMovieInterval(interval_);
    g->setMovieFileExtension(GlobalPlotPageProperties::getImageFormat(extensionIndex_));
    g->setMovieImageSizeX(width_);
    g->setMovieImageSizeY(height_);
    g->setMovieFilePrefix(prefix_);
    for (MovieData* row : rows_)
        row->apply();
}

} // namespace morvel3d
