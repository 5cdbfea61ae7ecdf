#include "cassel/Listen.h"

namespace morvel3d {

Listen* Listen::global_ = nullptr;

Listen::Listen(QObject* parent) : QObject(parent) { global_ = this; }

Listen::~Listen() {
    if (global_ == this) global_ = nullptr;
}

void Listen::notice(quint32 type, quint64 value, void*) { emit noticeSignal(type, value); }

void Listen::notice2(quint32 type, quint64 value, void*) { emit noticeSignal(type, value); }

void Listen::initialize(morvel::IProgram* program) { program_ = program; }

} // namespace morvel3d
