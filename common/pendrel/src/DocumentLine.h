#pragma once
// One physical line of the console's output document: the characters of one
// piece, the output kind whose format draws it, and its place in its logical
// line (0 for the first piece, 1, 2, ... for pieces split off by wrapping).

#include <QString>

namespace morvel3d {

class DocumentLine {
public:
    DocumentLine() = default;
    explicit DocumentLine(int continuation) : continuation(continuation) {}
    virtual ~DocumentLine() = default;

    QString text;
    int kind = 0;
    int continuation = 0;
};

} // namespace morvel3d
