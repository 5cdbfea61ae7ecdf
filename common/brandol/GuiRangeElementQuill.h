#pragma once
// The editor of a range element that tests things with a scripting
// function given by name: a "Name" field and the list of the functions the
// kernel knows, which grows as the kernel defines new ones (symbols "@"
// and the name, of the function kind 2). A prototype for the editors'
// registry; an element that is not a function element shows an empty name
// and passes no names on.

#include "brandol/GuiRangeElement.h"

namespace morvel3d {

class IRangeElementQuill;

class GuiRangeElementQuill : public GuiRangeElement {
    Q_OBJECT

public:
    GuiRangeElementQuill(IRangeElement* element, QObject* parent);
    ~GuiRangeElementQuill() override;

    GuiRangeElement* create(IRangeElement* element, QObject* parent) const override;
    void addControls(QWidget* parent) override;

    QString getFunctionName() const;
    // The kernel's function names (empty without a program or interpreter).
    static QStringList getFunctionNames();

signals:
    void functionNameChanged(const QString& name);
    void addFunctionNameToList(const QString& name);

public slots:
    void setFunctionName(const QString& name);

private slots:
    void onSymbolAdded(const QString& name);

private:
    IRangeElementQuill* quillElement_;
    bool symbolsConnected_ = false;
};

} // namespace morvel3d
