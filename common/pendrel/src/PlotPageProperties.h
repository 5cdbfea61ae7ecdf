#pragma once
// The display properties of one plot page: the base's (active, automatic
// update, background, outline), the job and view titles, the movie switch
// with the index of the next movie frame, the print-bounds guidelines
// ("target") and the page's legend (a child). The object made as default is
// the template of new pages (default_); a second default replaces it, and
// the first one's destruction then leaves it alone.
//
// Block "PlotPageProperties", version 2, after the base's block: legend
// block, movie (bool), next movie index (qint32), job title, view title,
// target (bool; not in version 0). User settings in the group "PlotPage"
// (the legend's in "PlotPage/Legend"). The next movie index is always
// 0..9999: a negative one becomes 0, the rest is taken modulo 10000, on
// every path that sets it.

#include "brandol/DisplayProperties.h"

#include "cassel/AttText.h"

namespace morvel {
class IParse;
}

namespace morvel3d {

class Legend;

class PlotPageProperties : public DisplayProperties {
    Q_OBJECT

public:
    static PlotPageProperties* default_;
    PlotPageProperties(QObject* parent, bool isDefault);
    ~PlotPageProperties() override;

    // The base's part first; the rest only from a PlotPageProperties.
    void copy(const DisplayProperties* other) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void addControls(QWidget* parent, bool withLegend) override;
    // In the group "PlotPage" of settings' current group.
    void load(QSettings& settings) override;
    void store(QSettings& settings) const override;
    // The same in the application's settings.
    void load();
    void store() const;
    void addLegendControls(QWidget* parent, bool withTitles);

    // One display keyword; false (nothing changed) when the next word is
    // none of them.
    bool modify(morvel::IParse& parse);
    QStringList getCommandSwitches() const;
    QStringList getHelp() const;

    Legend* getLegend() const { return legend_; }
    bool getMovie() const { return movie_; }
    int getNextMovieIndex() const { return nextMovieIndex_; }
    bool getTarget() const { return target_; }
    AttText* getJobTitle() { return &jobTitle_; }
    AttText* getViewTitle() { return &viewTitle_; }
    const AttText* getJobTitle() const { return &jobTitle_; }
    const AttText* getViewTitle() const { return &viewTitle_; }

public slots:
    void setMovie(bool on);
    // No changed(): the index moves with every movie frame.
    void setNextMovieIndex(int index);
    void setTarget(bool on);

signals:
    void movieChanged(bool on);
    void nextMovieIndexChanged(int index);
    void targetChanged(bool on);

private:
    Legend* legend_;
    int nextMovieIndex_ = 1;
    bool movie_ = false;
    AttText jobTitle_;
    AttText viewTitle_;
    bool target_ = true;
};

} // namespace morvel3d
