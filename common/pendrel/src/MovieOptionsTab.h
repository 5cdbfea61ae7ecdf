#pragma once
// The "&Movie" page: how movie frames are written (interval, image format,
// size, file prefix of the shared page properties) and one row per open
// plot page (MovieData).

#include "OptionsTab.h"

#include <QList>
#include <memory>

namespace Ui {
class MovieOptionsTab;
}

namespace morvel3d {

class MovieData;

class MovieOptionsTab : public OptionsTab {
    Q_OBJECT

public:
    MovieOptionsTab();
    ~MovieOptionsTab() override;

    void apply(morvel::IProgram* program) override;
    QString getTitle() const override { return tr("&Movie"); }
    QString getDescription() const override { return tr("Movie file generation options"); }
    QString getIconName() const override { return QStringLiteral(":/Icons/movie.png"); }
    QString getSelectedIconName() const override { return QStringLiteral(":/Icons/movie.png"); }

    const QList<MovieData*>& rows() const { return rows_; }

public slots:
    void setUpdateInterval(int steps) { interval_ = steps; }
    void setExtensionIndex(int index) { extensionIndex_ = index; }
    void setSizeX(int width) { width_ = width; }
    void setSizeY(int height) { height_ = height; }
    void setPrefix(const QString& prefix) { prefix_ = prefix; }

private:
    std::unique_ptr<Ui::MovieOptionsTab> ui_;
    int interval_ = 1000;
    int extensionIndex_ = -1;
    int width_ = 1024;
    int height_ = 768;
    QString prefix_;
    QList<MovieData*> rows_;
};

} // namespace morvel3d
