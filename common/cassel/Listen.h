#pragma once
// The notice listener: the one object through which kernel notices reach
// GUI objects. It is told the program once the program-access object holds
// one. Plot items register the notice types they draw from
// (PlotItem::interestedIn); a notice of such a type, from whatever thread,
// reaches them on the listener's thread, where an item that still wants it
// (PlotItem::getInterestedIn) is regenerated before its next drawing. The
// end of a run's cycle is announced by cycleCompleted with the step.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

namespace morvel {
class IProgram;
}

namespace morvel3d {

class PlotItem;

class Listen : public QObject {
    Q_OBJECT

public:
    // notInterestedIn with this type forgets every type of the item.
    static constexpr quint32 allNotices = 0xFFFFFFFFu;
    static Listen* global_;
    explicit Listen(QObject* parent = nullptr);
    ~Listen() override;

    // Relayed notices (ProgramAccess::relayNotice, relayNotice2); safe from
    // any thread. The data pointer reaches only receivers on the calling
    // thread (noticeSignal is not given it).
    virtual void notice(quint32 type, quint64 value, void* data);
    virtual void notice2(quint32 type, quint64 value, void* data);
    // The kernel finished a cycle at step; safe from any thread.
    void relayCycleCompleted(quint64 step);

    void interestedIn(PlotItem* item, quint32 type);
    void notInterestedIn(PlotItem* item, quint32 type);
    bool isInterested(const PlotItem* item, quint32 type) const;
    // Each notice of type invokes the receiver's argument-less slot of that
    // name (a list widget rebuilding itself), until the receiver goes. A
    // second registration of the same receiver, slot and type changes
    // nothing.
    void registerReceiver(QObject* receiver, const char* slot, quint32 type);
    bool isRegistered(const QObject* receiver, quint32 type) const;

    void initialize(morvel::IProgram* program);
    morvel::IProgram* program() const { return program_; }

signals:
    void noticeSignal(quint32 type, quint64 value);
    void cycleCompleted(const quint64& step);

private:
    // On the listener's thread: the interested items of type.
    void deliver(quint32 type, quint64 value);

    morvel::IProgram* program_ = nullptr;
    QHash<const PlotItem*, QPair<QPointer<PlotItem>, QSet<quint32>>> interests_;
    struct Receiver {
        QPointer<QObject> object;
        QByteArray slot;
        quint32 type;
    };
    QList<Receiver> receivers_;
};

} // namespace morvel3d
