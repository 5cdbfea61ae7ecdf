#pragma once
// The labels display item: texts at model points (metres), each with an
// anchor (the point it labels) and an index that picks its colour from the
// list attribute (index modulo the list's length; the list's own colour
// when it is empty). The text attribute gives the font; its on/off switch
// is used only when the owner keeps it in use. Texts are centred on their
// position.
//
// Keywords: those of the text attribute, then of the list attribute.
// Save block "DI2Labels" version 1: the two attributes' blocks; the labels
// are generated and not saved.

#include "cassel/AttList.h"
#include "cassel/AttText.h"
#include "cassel/Entity.h"

#include <QVector>

namespace morvel3d {

class DI2Labels : public Entity {
    Q_OBJECT

public:
    struct Label {
        DVect3 position;
        DVect3 anchor;
        QString text;
        int index = 0;
    };

    explicit DI2Labels(QObject* parent = nullptr);
    ~DI2Labels() override;

    AttText* getText() { return &text_; }
    AttList* getList() { return &list_; }
    const QVector<Label>& labels() const { return labels_; }

    // Forgets the labels (announces nothing: items call it while drawing).
    void clear() override;
    void addLabel(const DVect3& position, const DVect3& anchor, const QString& text, int index);

    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    DCube getExtent() const override;
    void copy(const Entity* other) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

private:
    AttText text_;
    AttList list_;
    QVector<Label> labels_;
};

} // namespace morvel3d
