// GUIDs to and from text.
#pragma once

#include <objbase.h>

#include <string>

namespace quorel {

// From "01234567-89AB-CDEF-0123-456789ABCDEF", in upper case.
consteval GUID MakeGuid(const char (&text)[37]) {
  const auto hex = [&](int first, int digits) {
    unsigned value = 0;
    for (int i = first; i < first + digits; ++i) {
      value = value * 16 + (text[i] <= '9' ? text[i] - '0' : text[i] - 'A' + 10);
    }
    return value;
  };
  GUID guid{hex(0, 8), static_cast<WORD>(hex(9, 4)), static_cast<WORD>(hex(14, 4)), {}};
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<BYTE>(hex((i < 2 ? 19 : 20) + 2 * i, 2));
  return guid;
}

// The registry's form: upper case, in braces.
inline std::wstring GuidText(const GUID& guid) {
  wchar_t text[39];
  StringFromGUID2(guid, text, std::size(text));
  return text;
}

}  // namespace quorel
