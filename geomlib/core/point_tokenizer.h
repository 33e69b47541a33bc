#pragma once
// Reads the numbers of a point text such as "1.5,-.5, 2 ,": each number is
// ended by a comma. The polygon pocket and spline cutting read their vertices
// with it; every call of theirs starts at the beginning of its own text.
#include <string_view>

namespace qbx::geomlib {

class PointTokenizer {
 public:
  explicit PointTokenizer(std::string_view text) : rest_(text) {}

  // The next number. Blanks around it are ignored; a token that is missing
  // (the text has ended) or is not a number reads as 0. A number beyond the
  // float range, or an "inf" or "nan" token, reads as that non-finite value,
  // which the callers refuse. Nothing is read past the text.
  float Next();

  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace qbx::geomlib
