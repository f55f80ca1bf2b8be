#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fdp {

// An ordered list of attribute names. A name is any byte string without ","
// or line feed, compared byte by byte as unsigned values; the empty name is a
// name like any other. Repeated names are kept and counted.
using AttributeList = std::vector<std::string>;

// Left side (determinant) first, right side second.
using DependencePair = std::pair<AttributeList, AttributeList>;

}  // namespace fdp
