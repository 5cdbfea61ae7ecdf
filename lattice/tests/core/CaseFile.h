#pragma once
// Test cases read from a small comma-separated file. Lines starting with '#'
// and blank lines are skipped; the first other line names the columns. Every
// row has as many cells as the header. The columns "law" and "case" hold text,
// every other cell is a number or "-" (no value: an output the row does not
// check). A malformed file, a wrong cell count, a cell that is not a number
// or a value asked for but not given throws CaseFileError naming file and line.

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace casefile {

struct CaseFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CaseRow {
public:
    CaseRow(std::string file, int line, std::shared_ptr<const std::vector<std::string>> header,
            std::vector<std::string> cells)
        : file_(std::move(file)), line_(line), header_(std::move(header)), cells_(std::move(cells)) {}

    // "file:line", for messages.
    std::string where() const { return file_ + ":" + std::to_string(line_); }
    // Whether the row gives a value in `column` (a cell other than "-").
    bool has(const std::string& column) const { return cell(column) != "-"; }
    const std::string& text(const std::string& column) const { return cell(column); }
    double number(const std::string& column) const {
        const std::string& c = cell(column);
        if (c == "-") throw CaseFileError(where() + ": no value in column \"" + column + "\"");
        return std::strtod(c.c_str(), nullptr);
    }
    bool flag(const std::string& column) const { return number(column) != 0.0; }

private:
    const std::string& cell(const std::string& column) const {
        for (size_t i = 0; i < header_->size(); ++i)
            if ((*header_)[i] == column) return cells_[i];
        throw CaseFileError(where() + ": no column \"" + column + "\"");
    }

    std::string file_;
    int line_;
    std::shared_ptr<const std::vector<std::string>> header_;
    std::vector<std::string> cells_;
};

inline std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

inline std::vector<std::string> splitCells(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        cells.push_back(trimmed(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) return cells;
        start = comma + 1;
    }
}

inline bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return *end == '\0';
}

// The rows of the case file at `path`; at least one row.
inline std::vector<CaseRow> readCaseFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw CaseFileError(path + ": cannot open the case file");
    std::shared_ptr<std::vector<std::string>> header;
    std::vector<CaseRow> rows;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        const std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> cells = splitCells(t);
        const std::string where = path + ":" + std::to_string(lineNo);
        if (!header) {
            for (const std::string& c : cells)
                if (c.empty()) throw CaseFileError(where + ": empty column name in the header");
            header = std::make_shared<std::vector<std::string>>(std::move(cells));
            continue;
        }
        if (cells.size() != header->size())
            throw CaseFileError(where + ": " + std::to_string(cells.size()) + " cells, the header names " +
                                std::to_string(header->size()) + " columns");
        for (size_t i = 0; i < cells.size(); ++i) {
            const std::string& name = (*header)[i];
            if (name == "law" || name == "case" || cells[i] == "-") continue;
            if (!isNumber(cells[i]))
                throw CaseFileError(where + ": \"" + cells[i] + "\" in column \"" + name + "\" is not a number");
        }
        rows.emplace_back(path, lineNo, header, std::move(cells));
    }
    if (rows.empty()) throw CaseFileError(path + ": no cases");
    return rows;
}

} // namespace casefile
