#pragma once
// The display properties of one plot page; the object made as default is
// the template of new pages (default_). Here: the page's movie switch and
// the index of its next movie frame.

#include "brandol/DisplayProperties.h"

namespace morvel3d {

class PlotPageProperties : public DisplayProperties {
    Q_OBJECT

public:
    static PlotPageProperties* default_;
    PlotPageProperties(QObject* parent, bool isDefault);
    ~PlotPageProperties() override;

    // Takes every value of other (a PlotPageProperties).
    void copy(const DisplayProperties* other) override;
    void addControls(QWidget* parent, bool full) override;

    bool getMovie() const { return movie_; }
    int getNextMovieIndex() const { return nextMovieIndex_; }

public slots:
    void setMovie(bool on);
    // A negative index becomes 0; the index is taken modulo 10000.
    void setNextMovieIndex(int index);

signals:
    void movieChanged(bool on);
    void nextMovieIndexChanged(int index);

private:
    bool movie_ = false;
    int nextMovieIndex_ = 1;
};

} // namespace morvel3d
