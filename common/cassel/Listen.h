#pragma once
// The notice listener: the one object through which kernel notices reach
// GUI objects. It is told the program once the program-access object holds
// one.

#include <QObject>

namespace morvel {
class IProgram;
}

namespace morvel3d {

class Listen : public QObject {
    Q_OBJECT

public:
    static Listen* global_;
    explicit Listen(QObject* parent = nullptr);
    ~Listen() override;

    // Relayed notices (ProgramAccess::relayNotice, relayNotice2).
    virtual void notice(quint32 type, quint64 value, void* data);
    virtual void notice2(quint32 type, quint64 value, void* data);

    void initialize(morvel::IProgram* program);
    morvel::IProgram* program() const { return program_; }

signals:
    void noticeSignal(quint32 type, quint64 value);

private:
    morvel::IProgram* program_ = nullptr;
};

} // namespace morvel3d
