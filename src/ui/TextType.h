#pragma once

#include <cstdint>

// The text style a label takes from the styles asset (TextSettingsData).
enum class TextType : int32_t { none = 0, t1 = 1, t2 = 2, t3 = 3, t4 = 4, b1 = 5 };

// Every value, in order: what the readers of the data files offer.
inline constexpr TextType kTextTypes[] = {TextType::none, TextType::t1, TextType::t2,
                                          TextType::t3,   TextType::t4, TextType::b1};

// The value's name as written in the data files and the logs ("none", "t2" …).
const char* TextTypeName(TextType type);
