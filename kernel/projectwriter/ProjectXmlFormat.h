#pragma once
// The byte form of a project document: UTF-8, the template's declaration
// without an encoding, one space of indentation per level. Attributes stand
// in a fixed order ("name", "type", "hint", "xyz", "table", "prototype",
// then any others by name) so that equal documents give equal files; a DOM
// keeps no attribute order of its own. The text of an element with child
// elements is written after them, on its own line before the end tag. Characters XML cannot
// hold (controls other than tab, line feed, carriage return) are dropped.

#include <QByteArray>

class QDomDocument;

namespace morvellattice {

QByteArray projectXmlBytes(const QDomDocument& document);

} // namespace morvellattice
