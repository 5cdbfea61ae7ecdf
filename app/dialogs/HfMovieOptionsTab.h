#pragma once
// The program's "&Movie" page of the options dialog: the simulated-time
// interval between movie frames (process-wide, changed at once), the frame
// size with its presets, the file prefix, and one row per open plot page.
// Everything but the interval is a copy written to the global page
// properties on apply.

#include "OptionsTab.h"

#include <QList>
#include <QString>

#include <memory>

namespace morvel3d {
class MovieData;
}
namespace Ui {
class HfMovieOptionsTab;
}

// Seconds of simulated time that must pass after a movie frame before the
// next is taken; shared with the movie recorder, not stored.
extern double movieSamplingInterval;

class HfMovieOptionsTab : public morvel3d::OptionsTab {
    Q_OBJECT

public:
    struct SizePreset {
        const char* text;
        int width, height; // 0 x 0: "Custom"
    };
    static const QList<SizePreset>& sizePresets();

    HfMovieOptionsTab();
    ~HfMovieOptionsTab() override;

    void apply(morvel::IProgram* program) override;
    QString getTitle() const override { return tr("&Movie"); }
    QString getDescription() const override { return tr("Movie file generation options"); }

    int width() const { return width_; }
    int height() const { return height_; }
    const QList<morvel3d::MovieData*>& rows() const { return rows_; }

public slots:
    void setIntervalSampling(double seconds) { movieSamplingInterval = seconds; }
    void setExtensionIndex(int index) { extensionIndex_ = index; }
    void setSizeX(int width);
    void setSizeY(int height);
    void setPrefix(const QString& prefix) { prefix_ = prefix; }
    void resolutionComboChanged(const QString& text);

private:
    void selectPreset();

    std::unique_ptr<Ui::HfMovieOptionsTab> ui_;
    int extensionIndex_ = -1;
    int width_ = 0;
    int height_ = 0;
    QString prefix_;
    QList<morvel3d::MovieData*> rows_;
};
