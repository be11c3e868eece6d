// Writing and deleting keys under HKEY_CLASSES_ROOT.
#pragma once

#include <windows.h>

#include <string>
#include <variant>
#include <vector>

namespace quorel {

struct RegistryValue {
  std::wstring name;                       // Empty for the key's default value.
  std::variant<std::wstring, DWORD> data;  // REG_SZ or REG_DWORD.
};

// Creates the key and its parents as needed. What else the key holds stays.
HRESULT WriteClassesKey(const std::wstring& path, const std::vector<RegistryValue>& values);

// The same, after deleting any key that is there.
HRESULT ReplaceClassesKey(const std::wstring& path, const std::vector<RegistryValue>& values);

// With everything below it. A key that is not there gives ERROR_FILE_NOT_FOUND, as an HRESULT.
HRESULT DeleteClassesKey(const std::wstring& path);

// True if a deletion failed for any other reason than that there was nothing to delete.
inline bool IsRealFailure(HRESULT deletion) {
  return FAILED(deletion) && deletion != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}

}  // namespace quorel
