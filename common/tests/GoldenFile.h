#pragma once
// The golden-file comparison of every test suite: a result compared with the
// copy stored beside the tests, a diff report that names the first differing
// line (or byte) and how many differ, a tolerance for numbers, and one write
// switch. With DRAVO_WRITE_GOLDEN set (to anything but "" or "0") a
// comparison stores the result as the golden file and passes, so that
//   DRAVO_WRITE_GOLDEN=1 ctest -R <suite>
// rewrites a suite's files, to be read over in the diff before committing.
//
//   EXPECT_TRUE(golden::matchesText(dir + "/nodes.csv", text));
//   EXPECT_TRUE(golden::matchesText(path, values, 1e-12)); // numbers within 1e-12 relative
//   EXPECT_TRUE(golden::matchesBytes(path, stateFile));
//   EXPECT_TRUE(golden::matchesHex(path, section)); // bytes kept as hex text
//   EXPECT_TRUE(golden::sameText(expected, actual)); // two results of one test
//
// Text is compared line by line ('\n' ends a line; a final line without
// one counts as a line). With a tolerance, two lines match when they split
// into the same tokens at blanks, commas, semicolons and tabs, and every
// pair of tokens is equal or both read whole as numbers with
// |a - b| <= tolerance * max(|a|, |b|); with none they must be equal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

inline bool writing() {
    const char* v = std::getenv("DRAVO_WRITE_GOLDEN");
    return v && *v && std::strcmp(v, "0") != 0;
}

// The file's bytes; found false when it cannot be read.
inline std::string read(const std::string& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = in.good();
    return found ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
}

inline bool store(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

namespace detail {

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

inline std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string t;
    for (char c : line) {
        if (c == ' ' || c == ',' || c == ';' || c == '\t' || c == '\r') {
            if (!t.empty()) out.push_back(t);
            t.clear();
        } else {
            t += c;
        }
    }
    if (!t.empty()) out.push_back(t);
    return out;
}

inline bool number(const std::string& t, double& v) {
    if (t.empty()) return false;
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && !std::isnan(v);
}

inline bool sameLine(const std::string& a, const std::string& b, double tolerance) {
    if (a == b) return true;
    if (tolerance <= 0.0) return false;
    const std::vector<std::string> ta = tokens(a), tb = tokens(b);
    if (ta.size() != tb.size()) return false;
    for (std::size_t i = 0; i < ta.size(); ++i) {
        if (ta[i] == tb[i]) continue;
        double x = 0.0, y = 0.0;
        if (!number(ta[i], x) || !number(tb[i], y)) return false;
        if (!(std::fabs(x - y) <= tolerance * std::max(std::fabs(x), std::fabs(y)))) return false;
    }
    return true;
}

// Stores actual when writing; else reads the golden file into stored.
inline bool prepare(const std::string& path, const std::string& actual, std::string& stored,
                    ::testing::AssertionResult& result) {
    if (writing()) {
        result = store(path, actual) ? ::testing::AssertionSuccess()
                                     : ::testing::AssertionFailure() << "cannot write golden file " << path;
        return false;
    }
    bool found = false;
    stored = read(path, found);
    if (!found) {
        result = ::testing::AssertionFailure() << "missing golden file " << path << " (DRAVO_WRITE_GOLDEN=1 writes it)";
        return false;
    }
    return true;
}

} // namespace detail

namespace detail {

// actual against expected line by line; the report names what, and the
// expected side as label ("golden") and long ("the golden file").
inline ::testing::AssertionResult compareLines(const std::string& expected, const std::string& actual, double tolerance,
                                               const std::string& what, const char* label, const char* longName) {
    if (expected == actual) return ::testing::AssertionSuccess();
    const std::vector<std::string> a = lines(actual), s = lines(expected);
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < std::min(a.size(), s.size()); ++i)
        if (!sameLine(a[i], s[i], tolerance) && differing++ == 0) first = i + 1;
    if (differing == 0 && a.size() == s.size()) {
        // Equal line by line: only a final line break differs, or numbers
        // within the tolerance.
        if (tolerance > 0.0 ||
            (actual.empty() || actual.back() == '\n') == (expected.empty() || expected.back() == '\n'))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << ": the final line break differs";
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << what << ": " << differing << " differing line(s)";
    if (a.size() != s.size()) failure << "; " << a.size() << " lines, " << longName << " " << s.size();
    if (differing > 0)
        failure << "\nfirst at line " << first << "\n  " << label << ": " << s[first - 1]
                << "\n  actual: " << a[first - 1];
    else
        failure << "\nfirst at line " << std::min(a.size(), s.size()) + 1 << "\n  " << label << ": "
                << (s.size() > a.size() ? s[a.size()] : std::string("(end)"))
                << "\n  actual: " << (a.size() > s.size() ? a[s.size()] : std::string("(end)"));
    return failure;
}

} // namespace detail

// actual against the golden text file at path (see the head of the file).
inline ::testing::AssertionResult matchesText(const std::string& path, const std::string& actual,
                                              double tolerance = 0.0) {
    std::string stored;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (!detail::prepare(path, actual, stored, result)) return result;
    return detail::compareLines(stored, actual, tolerance, path, "golden", "the golden file");
}

// Two results of one test, line by line as above: for large texts, whose
// report then shows the first differing line instead of both texts whole.
inline ::testing::AssertionResult sameText(const std::string& expected, const std::string& actual,
                                           double tolerance = 0.0) {
    return detail::compareLines(expected, actual, tolerance, "text", "expected", "expected");
}

// actual against the golden binary file at path, byte for byte.
inline ::testing::AssertionResult matchesBytes(const std::string& path, const std::string& actual) {
    std::string stored;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (!detail::prepare(path, actual, stored, result)) return result;
    if (stored == actual) return result;
    std::size_t first = 0;
    while (first < actual.size() && first < stored.size() && actual[first] == stored[first])
        ++first;
    return ::testing::AssertionFailure() << path << ": " << actual.size() << " bytes, the golden file " << stored.size()
                                         << "; first differing byte " << first;
}

namespace detail {

// The bytes of hex text: two-digit hex numbers between blanks and line
// breaks. False, with the 1-based number of the first token that is no
// such number, when one is not.
inline bool hexBytes(const std::string& text, std::string& bytes, std::size_t& bad) {
    bytes.clear();
    std::istringstream in(text);
    std::size_t n = 0;
    for (std::string t; in >> t;) {
        ++n;
        if (t.size() != 2 || !std::isxdigit(static_cast<unsigned char>(t[0])) ||
            !std::isxdigit(static_cast<unsigned char>(t[1]))) {
            bad = n;
            return false;
        }
        bytes.push_back(static_cast<char>(std::stoi(t, nullptr, 16)));
    }
    return true;
}

// bytes as hex text in the layout of stored when it holds as many bytes
// (its line breaks and blanks kept), else sixteen bytes a line.
inline std::string hexText(const std::string& bytes, const std::string& stored) {
    static const char digits[] = "0123456789abcdef";
    std::string old;
    std::size_t bad = 0;
    std::string out;
    std::size_t k = 0;
    const auto hex = [&](unsigned char b) {
        out += digits[b >> 4];
        out += digits[b & 15];
    };
    if (hexBytes(stored, old, bad) && old.size() == bytes.size() && !bytes.empty()) {
        for (std::size_t i = 0; i < stored.size();) {
            if (std::isspace(static_cast<unsigned char>(stored[i]))) {
                out += stored[i++];
                continue;
            }
            hex(static_cast<unsigned char>(bytes[k++]));
            i += 2;
        }
        return out;
    }
    for (; k < bytes.size(); ++k) {
        hex(static_cast<unsigned char>(bytes[k]));
        out += (k % 16 == 15 || k + 1 == bytes.size()) ? '\n' : ' ';
    }
    return out;
}

} // namespace detail

// actual against the golden file at path that holds bytes as hex text, laid
// out as its writer chose (a record's fields a line, say): the bytes are
// compared, the layout is not. The write switch keeps the stored layout
// when the number of bytes is the same.
inline ::testing::AssertionResult matchesHex(const std::string& path, const std::string& actual) {
    bool found = false;
    const std::string text = read(path, found);
    if (writing())
        return store(path, detail::hexText(actual, found ? text : std::string()))
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "cannot write golden file " << path;
    if (!found)
        return ::testing::AssertionFailure() << "missing golden file " << path << " (DRAVO_WRITE_GOLDEN=1 writes it)";
    std::string stored;
    std::size_t bad = 0;
    if (!detail::hexBytes(text, stored, bad))
        return ::testing::AssertionFailure() << path << ": token " << bad << " is not a two-digit hex byte";
    if (stored == actual) return ::testing::AssertionSuccess();
    std::size_t first = 0;
    while (first < actual.size() && first < stored.size() && actual[first] == stored[first])
        ++first;
    return ::testing::AssertionFailure() << path << ": " << actual.size() << " bytes, the golden file " << stored.size()
                                         << "; first differing byte " << first;
}

} // namespace golden
