/*
 * Turns the argument list into the settings of a run, or into one error text. parse goes through
 * the arguments once, checks each value as it meets it and stops at the first problem; the project
 * file itself is looked at last, once the options are read. Settings are stored as they are read,
 * so a refused parse may leave earlier ones changed. The number of MPI processes is not known to
 * parse: processMismatch compares it with the boxes separately.
 */
#include "EngineCommandLine.h"

#include "gorsk/ParseNumber.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include <optional>

namespace morvellattice {

namespace {

std::optional<int> wholeNumber(const QString& text, int min, int max) {
    // A named array, because the string_view points into its bytes and does not own them.
    const QByteArray bytes = text.toUtf8();
    const std::optional<int64_t> n =
        ParseNumber::integer(std::string_view(bytes.constData(), size_t(bytes.size())), min, max);
    if (!n) return std::nullopt;
    // Both bounds are ints, so a value within them survives the narrowing.
    return int(*n);
}

} // namespace

// A core count below 1 is taken as 1. With 2 cores the product 8 is raised to 16, 8 cores give 32,
// and 300 cores give 1200, cut to 1024.
int EngineCommandLine::threadLimit() {
    return std::clamp(threadsPerCore * std::max(1, QThread::idealThreadCount()), threadsOnAnyMachine, maxThreads);
}

QString EngineCommandLine::usage() {
    return QStringLiteral("usage: dravo_cons_4.0 -in FILE.xml [-procs N] [-doms NX NY NZ] [-acc n|d|i]\n"
                          "  -in FILE.xml    project file to run; results are written beside it\n"
                          "  -procs N        threads working on the model, 1 to %1 (default 1)\n"
                          "  -doms NX NY NZ  process boxes along x, y and z, one per MPI process: NX*NY*NZ\n"
                          "                  is the process count of mpirun -np (default 1 1 1)\n"
                          "  -acc n|d|i      sums: n non-deterministic, d deterministic (extended precision),\n"
                          "                  i deterministic (64-bit integers); default: the project's setting\n"
                          "  -h              this text\n")
        .arg(threadLimit());
}

// Returns false in every case, so that a bool helper can record the reason and fail in one
// statement; parse has to return Outcome::Refused itself.
bool EngineCommandLine::refuse(const QString& reason) {
    error = reason;
    return false;
}

EngineCommandLine::Outcome EngineCommandLine::parse(const QStringList& arguments) {
    bool seenIn = false, seenProcs = false, seenDoms = false, seenAcc = false;
    // Runs before the option's value is read, so a repeated option is reported as repeated even
    // when its value is missing.
    auto once = [this](bool& seen, const QString& option) {
        if (seen) return refuse(QStringLiteral("%1 is given more than once").arg(option));
        seen = true;
        return true;
    };
    // Moves the caller's loop index onto the value, so the loop doesn't read it again as an
    // option. The next argument is taken whatever it looks like: "-in -procs 4" makes "-procs" the
    // file name and then refuses "4" as unknown.
    auto value = [&](int& i, const QString& option, QString& out) {
        if (i + 1 >= arguments.size()) return refuse(QStringLiteral("%1 needs a value").arg(option));
        out = arguments[++i];
        return true;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString v;
        // Help needs no -in, but arguments before it have been checked already: "-procs x -h" is
        // refused, "-h -procs x" gives help.
        if (a == QLatin1String("-h") || a == QLatin1String("-help") || a == QLatin1String("--help"))
            return Outcome::Help;
        if (a == QLatin1String("-in")) {
            if (!once(seenIn, a) || !value(i, a, inputFile)) return Outcome::Refused;
        } else if (a == QLatin1String("-procs")) {
            if (!once(seenProcs, a) || !value(i, a, v)) return Outcome::Refused;
            // Checked against the fixed maximum first, so that a number merely too large for this
            // machine gets the fuller message below. With a limit of 32, 800 gets that one and
            // 5000 gets this one.
            const std::optional<int> n = wholeNumber(v, 1, maxThreads);
            if (!n) {
                refuse(QStringLiteral("-procs '%1' is not a whole number from 1 to %2").arg(v).arg(threadLimit()));
                return Outcome::Refused;
            }
            if (*n > threadLimit()) {
                refuse(QStringLiteral("-procs %1 asks for more threads than this machine runs well: at most %2 (%3 "
                                      "per core of its %4, %5 on any machine)")
                           .arg(*n)
                           .arg(threadLimit())
                           .arg(threadsPerCore)
                           .arg(std::max(1, QThread::idealThreadCount()))
                           .arg(threadsOnAnyMachine));
                return Outcome::Refused;
            }
            threads = *n;
        } else if (a == QLatin1String("-doms")) {
            if (!once(seenDoms, a)) return Outcome::Refused;
            for (int axis = 0; axis < 3; ++axis) {
                if (!value(i, a, v)) {
                    // Replaces the reason value has just set, which would ask for a single value.
                    refuse(QStringLiteral("-doms needs three numbers (NX NY NZ)"));
                    return Outcome::Refused;
                }
                const std::optional<int> n = wholeNumber(v, 1, maxDomainsPerAxis);
                if (!n) {
                    refuse(
                        QStringLiteral("-doms '%1' is not a whole number from 1 to %2").arg(v).arg(maxDomainsPerAxis));
                    return Outcome::Refused;
                }
                domains[axis] = *n;
            }
        } else if (a == QLatin1String("-acc")) {
            if (!once(seenAcc, a) || !value(i, a, v)) return Outcome::Refused;
            static const char* const modes[] = {"n", "d", "i"};
            // Marks "no match" until the loop finds the letter's index: "d" gives 1, while "D"
            // leaves -1 and is refused. An accepted -acc thus never leaves the -1 that stands for
            // the project's setting.
            accumulationMode = -1;
            for (int m = 0; m < 3; ++m)
                if (v == QLatin1String(modes[m])) accumulationMode = m;
            if (accumulationMode < 0) {
                refuse(QStringLiteral("-acc '%1' is not one of n, d, i").arg(v));
                return Outcome::Refused;
            }
        } else {
            refuse(QStringLiteral("unknown argument '%1'").arg(a));
            return Outcome::Refused;
        }
    }
    // An empty name after -in passes here and is refused by checkInputFile.
    if (!seenIn) {
        refuse(QStringLiteral("no project file given (-in FILE.xml)"));
        return Outcome::Refused;
    }
    return checkInputFile() ? Outcome::Run : Outcome::Refused;
}

// For -doms 2 2 1 and 3 processes the text names 4 boxes and "mpirun -np 4"; one argument fills
// both places of %4. The product is a long long because 4096 boxes on each axis exceed an int.
QString EngineCommandLine::processMismatch(int processes) const {
    if (boxCount() == processes) return QString();
    return QStringLiteral("-doms %1 %2 %3 makes %4 process boxes and the run has %5 process%6: start it with "
                          "mpirun -np %4, one process per box")
        .arg(domains[0])
        .arg(domains[1])
        .arg(domains[2])
        .arg(boxCount())
        .arg(processes)
        .arg(processes == 1 ? QString() : QStringLiteral("es"));
}

// The order decides which reason is given: a missing path would also fail isFile, and so would a
// directory, so the more specific tests come first.
bool EngineCommandLine::checkInputFile() {
    const QFileInfo info(inputFile);
    if (inputFile.isEmpty()) return refuse(QStringLiteral("-in names no file"));
    if (!info.exists()) return refuse(QStringLiteral("the project file '%1' does not exist").arg(inputFile));
    if (info.isDir()) return refuse(QStringLiteral("'%1' is a directory, not a project file").arg(inputFile));
    if (!info.isFile()) return refuse(QStringLiteral("'%1' is not a regular file").arg(inputFile));
    if (!info.isReadable()) return refuse(QStringLiteral("the project file '%1' cannot be read").arg(inputFile));
    // The size test refuses a file named just ".xml", which has nothing before the suffix; "a.XML"
    // passes.
    if (!info.fileName().endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) || info.fileName().size() <= 4)
        return refuse(QStringLiteral("the project file '%1' must be named *.xml: its state and results are named "
                                     "after it")
                          .arg(inputFile));
    return true;
}

} // namespace morvellattice
