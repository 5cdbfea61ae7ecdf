#pragma once
// What the history charts' tests share: a kernel holding a small model
// description (one well "W1" of one segment with clusters "1-1-1" and
// "1-1-2" of stages S1 and S2, injection entries starting stages), sample
// records given row by row, and a legend that writes down its lines.

#include "core/KernelTestSupport.h"

#include "model/History.h"
#include "model/ModelData.h"

#include "history/IHistoryContainer.h"

#include "support/EntityProbes.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace historytest {

// Records of numPerRecord doubles, read in order as the model's are.
class Records : public morvellattice::IHistoryContainer {
public:
    explicit Records(std::vector<std::vector<double>> rows)
        : rows_(std::move(rows)), perRecord_(rows_.empty() ? 0 : int32_t(rows_[0].size())),
          count_(int32_t(rows_.size())) {}
    const int32_t& numPerRecord() const override { return perRecord_; }
    const int32_t& numRecords() const override { return count_; }
    void getRecord(int32_t index, double* buffer, uint32_t count) override {
        if (!buffer || int32_t(count) != perRecord_ || index >= count_) return;
        next_ = index == 0 ? 0 : next_ + 1;
        for (uint32_t i = 0; i < count; ++i)
            buffer[i] = rows_[size_t(next_)][i];
    }

private:
    std::vector<std::vector<double>> rows_;
    int32_t perRecord_;
    int32_t count_;
    int32_t next_ = 0;
};

inline morvellattice::History history(morvellattice::History::HistType type, const char* name, const char* cluster = "",
                                      const char* stage = "") {
    morvellattice::History h;
    h.type = type;
    h.name = QString::fromLatin1(name);
    h.clusterIndex = QString::fromLatin1(cluster);
    h.stageName = QString::fromLatin1(stage);
    return h;
}

// The kernel with its model description; Kernel::me_ while it lives.
struct Description : kerneltest::KernelScope {
    Description() {
        morvellattice::HfBorehole well;
        well.name = QStringLiteral("W1");
        morvellattice::Segment segment;
        for (const char* stage : {"S1", "S2"}) {
            morvellattice::ClusterSpecification c;
            c.stageName = QString::fromLatin1(stage);
            segment.clusters.push_back(c);
        }
        well.segments.push_back(segment);
        for (const auto& [stage, start] : {std::pair<const char*, double>{"S2", 50.0}, {"S1", 0.0}, {"S2", 100.0}}) {
            morvellattice::InjectionRate r;
            r.stageName = QString::fromLatin1(stage);
            r.startTime = start;
            well.injectionRates.push_back(r);
        }
        model.boreholes.push_back(well);
        kernel->setModelData(&model);
    }
    ~Description() { kernel->setModelData(nullptr); }

    morvellattice::ModelData model;
};

// A legend that writes down its lines, colour lines as "[name]".
class Lines : public testsupport::Lines {
public:
    QFontMetrics addColor(QPainter& painter, const QString& text, const QColor& color, int level) override {
        QFontMetrics metrics = testsupport::Lines::addColor(painter, text, color, level);
        lines.last() = QStringLiteral("[%1]").arg(text);
        return metrics;
    }
};

template <class Captioned> QStringList captionOf(Captioned& e) {
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    Lines legend;
    e.renderCaption(painter, &legend);
    return legend.lines;
}

} // namespace historytest
