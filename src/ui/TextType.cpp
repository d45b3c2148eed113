/*
 * Maps text types to their fixed names, with "unknown" for a value outside the enumerators.
 */
#include "ui/TextType.h"

const char* TextTypeName(TextType type) {
  switch (type) {
    case TextType::none: return "none";
    case TextType::t1: return "t1";
    case TextType::t2: return "t2";
    case TextType::t3: return "t3";
    case TextType::t4: return "t4";
    case TextType::b1: return "b1";
  }
  return "unknown";
}
