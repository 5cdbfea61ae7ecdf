#pragma once
// The editor's page of the options dialog: a working copy of the editor
// module's highlighting settings (font, backgrounds, per token class the
// colours and styles, tab size, the new-file header). Nothing reaches the
// editor before apply; a tab built without an editor module is empty.

#include "OptionsTab.h"

class QCheckBox;

namespace morvel3d {

class ColorButton;
class HighlightInfo;

class EditorOptionsTab : public OptionsTab {
    Q_OBJECT

public:
    EditorOptionsTab();

    void apply(morvel::IProgram* program) override;
    QString getTitle() const override { return tr("&Editor"); }
    QString getDescription() const override { return tr("Editor options"); }
    QString getIconName() const override { return QStringLiteral(":/Icons/gotoline_normal.png"); }
    QString getSelectedIconName() const override { return QStringLiteral(":/Icons/gotoline_normal.png"); }

    HighlightInfo* workingCopy() const { return highlightInfo_; }
    int currentFormat() const { return currentFormat_; }

private slots:
    void setFont(const QFont& font);
    void setFontSize(int size);
    void setCurrent(int i);
    void setBold(bool b);
    void setItalic(bool b);
    void setUnderline(bool b);
    void setForeground(const QColor& color);
    void setBackground(const QColor& color);
    void setTabSize(int size);
    void editHeader();

private:
    int currentFormat_ = 0;
    HighlightInfo* highlightInfo_ = nullptr;
    ColorButton* foregroundButton_ = nullptr;
    ColorButton* backgroundButton_ = nullptr;
    QCheckBox* boldBox_ = nullptr;
    QCheckBox* italicBox_ = nullptr;
    QCheckBox* underlineBox_ = nullptr;
};

} // namespace morvel3d
