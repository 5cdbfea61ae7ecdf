#include "PlotPageProperties.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"

#include <QCheckBox>
#include <QSpinBox>

namespace morvel3d {

PlotPageProperties* PlotPageProperties::default_ = nullptr;

PlotPageProperties::PlotPageProperties(QObject* parent, bool isDefault) : DisplayProperties(parent) {
    if (isDefault) default_ = this;
}

PlotPageProperties::~PlotPageProperties() {
    if (default_ == this) default_ = nullptr;
}

void PlotPageProperties::copy(const DisplayProperties* other) {
    const auto* o = qobject_cast<const PlotPageProperties*>(other);
    if (!o || o == this) return;
    setMovie(o->movie_);
    setNextMovieIndex(o->nextMovieIndex_);
}

void PlotPageProperties::addControls(QWidget* parent, bool) {
    auto* movie = new AttributeWidget(tr("Movie"), parent);
    QCheckBox* on = movie->addBoolTool(movie_);
    connect(on, &QCheckBox::toggled, this, &PlotPageProperties::setMovie);
    connect(this, &PlotPageProperties::movieChanged, on, &QCheckBox::setChecked);
    auto* index = new AttributeWidget(tr("Next Movie Index"), parent);
    QSpinBox* box = index->addIntTool(nextMovieIndex_, 0, 9999);
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &PlotPageProperties::setNextMovieIndex);
    connect(this, &PlotPageProperties::nextMovieIndexChanged, box, &QSpinBox::setValue);
}

void PlotPageProperties::setMovie(bool on) {
    if (on == movie_) return;
    movie_ = on;
    emit movieChanged(on);
    emit changed();
}

void PlotPageProperties::setNextMovieIndex(int index) {
    index = index < 0 ? 0 : index % 10000;
    if (index == nextMovieIndex_) return;
    nextMovieIndex_ = index;
    emit nextMovieIndexChanged(index);
}

} // namespace morvel3d
