#pragma once
// The words of a vector in a command: written as one word "(x,y,z)" with
// the shortest digits that read back to the same doubles, read from that
// word, from one word "x,y,z" or from three number words.

#include "gorsk/Vector.h"

#include <QString>

namespace morvel {
class IParse;
}

namespace morvel3d::vectorwords {

QString text(const DVect3& v);
// A finite vector; ParseError 3 when the words give none, 1 at the end.
DVect3 require(morvel::IParse& parse);

} // namespace morvel3d::vectorwords
