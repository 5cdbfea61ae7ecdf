/*
 * Buffers one page's movie settings: the constructor copies them out of the page, the widgets edit
 * only the copies, and apply writes the copies back. Dropping the object without apply therefore
 * leaves the page as it was.
 */
#include "MovieData.h"

#include "PlotPage.h"
#include "PlotPageProperties.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace morvel3d {

MovieData::MovieData(PlotPage* page, QObject* parent) : QObject(parent), page_(page) {
    if (!page) return;
    if (const PlotPageProperties* p = page->getProperties()) {
        on_ = p->getMovie();
        index_ = p->getNextMovieIndex();
    }
    name_ = page->getShortName();
}

void MovieData::createWidgets(QWidget* parent, QGridLayout* grid, int row) {
    auto* box = new QCheckBox(parent);
    box->setChecked(on_);
    connect(box, &QCheckBox::toggled, this, &MovieData::setOn);
    grid->addWidget(box, row, 0);
    auto* name = new QLineEdit(name_, parent);
    name->setReadOnly(page_ && page_->isBasePage());
    connect(name, &QLineEdit::textChanged, this, &MovieData::setName);
    grid->addWidget(name, row, 1);
    auto* index = new QSpinBox(parent);
    // The range has to come before the value: a new spin box ends at 99, so an index of 250 set
    // first would be cut to 99.
    index->setRange(0, 9999);
    index->setValue(index_);
    connect(index, QOverload<int>::of(&QSpinBox::valueChanged), this, &MovieData::setIndex);
    grid->addWidget(index, row, 2);
}

void MovieData::apply() {
    if (!page_) return;
    page_->changeShortName(name_);
    if (PlotPageProperties* p = page_->getProperties()) {
        p->setMovie(on_);
        p->setNextMovieIndex(index_);
    }
}

} // namespace morvel3d
