#pragma once
// Writing small DXF texts to a temporary file and reading them into a
// drawing, with an output that records what the reading reports.

#include "dxf/DXFData.h"
#include "dxf/DXFReader.h"
#include "morvel/IKernelOutput.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

namespace dxftest {

class RecordingOutput : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString& text) override { warnings << text; }
    void error(const QString&) override {}
    void progress(int percent, const QString& text = QString()) override { progressCalls.emplace_back(percent, text); }
    void waitNotice(const QString&) override {}

    QStringList warnings;
    std::vector<std::pair<int, QString>> progressCalls;
};

// "0 3DFACE 8 wall" -> one token per line: a compact way to write groups.
inline std::string groups(const std::string& tokens) {
    std::string out;
    std::string token;
    for (char c : tokens + " ") {
        if (c == ' ' || c == '\n') {
            if (!token.empty()) out += token + "\n";
            token.clear();
        } else {
            token += c;
        }
    }
    return out;
}

// The groups inside one ENTITIES section of an otherwise empty file.
inline std::string entitiesFile(const std::string& entityTokens) {
    return groups("0 SECTION 2 ENTITIES") + groups(entityTokens) + groups("0 ENDSEC 0 EOF");
}

class DrawingFile {
public:
    QString write(const std::string& text, const QString& name = "drawing.dxf") {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.data(), qint64(text.size()));
        return path;
    }

private:
    QTemporaryDir dir_;
};

// Reads text into drawing; throws what DXFData::read throws.
inline void readText(morvellattice::DXFData& drawing, const std::string& text, RecordingOutput* output = nullptr) {
    DrawingFile file;
    drawing.setFileName(file.write(text));
    morvellattice::DXFReader reader;
    drawing.read(output, reader);
}

} // namespace dxftest
