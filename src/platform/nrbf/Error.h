#pragma once

#include <cstddef>
#include <string>

namespace nrbf {

// Why reading or writing stopped. The offset is in the input for the reader (the start of the
// field or record that is wrong) and in the output written so far for the writer.
struct Error {
  std::string message;
  std::size_t offset = 0;
};

}  // namespace nrbf
