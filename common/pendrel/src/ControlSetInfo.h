#pragma once
// The "Information" control set: the lines the plot module reports for the
// element under the mouse, under a caption that hides them. Block
// "ControlSetInfo" v0 and the settings key "message": the caption's hidden
// state.

#include "brandol/ControlSet.h"

namespace morvel3d {

class PullDownCaption;
class TextDisplay;

class ControlSetInfo : public ControlSet {
    Q_OBJECT

public:
    ControlSetInfo(QWidget* parent, const QString& moduleName);

    QString getName() const override { return QStringLiteral("InfoControl"); }
    QIcon getIcon() const override;
    QString getTitle() const override { return QStringLiteral("Information"); }
    void save(QDataStream& stream) const override;
    // Lays the set out along direction; the caption turns with it.
    void setDirection(QBoxLayout::Direction direction) override;
    // Throws Exception for a damaged block.
    void restore(QDataStream& stream) override;
    void loadInternal(QSettings& settings) override;
    void saveInternal(QSettings& settings) const override;

    PullDownCaption* caption() const { return caption_; }
    TextDisplay* textDisplay() const { return text_; }

public slots:
    void displayInfo(const QStringList& lines);

private:
    PullDownCaption* caption_;
    TextDisplay* text_;
};

} // namespace morvel3d
