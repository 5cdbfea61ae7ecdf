#pragma once
// Movie recording and screen captures of the plot pages. While recording, a
// 1000 ms timer writes one frame of every page whose movie switch is on,
// each time the simulated time has moved on by more than
// movieSamplingInterval (the movie options, dialogs/HfMovieOptionsTab.h)
// since the last frame. The timer fires between the
// steps of a run, when the kernel lets the interface handle its events.

#include <QObject>
#include <QString>

class QTimer;

namespace morvel3d {
class PlotPage;
}

class ModelInterface : public QObject {
    Q_OBJECT

public:
    ModelInterface() = default;
    ~ModelInterface() override;

    // Takes the kernel's simulated time as the reference and (re)starts the
    // timer.
    void startMovieRecording();
    // Stops the timer, takes the reference time and emits recordingStopped
    // (the main window's "Record AVI" action is unchecked by it).
    void stopMovieRecording();
    // One image of page at the movie image size (2048 x 1536 without the
    // global page properties) under the page's next movie-frame name in
    // folder (the current directory when empty); the movie index stays.
    void captureScreen(morvel3d::PlotPage* page, const QString& folder);

    double lastMovieTime() const { return lastMovieTime_; }
    bool recording() const;

signals:
    void recordingStopped();

public slots:
    void createMovieImage();

private:
    QTimer* movieTimer_ = nullptr;
    double lastMovieTime_ = 0.0;
};
