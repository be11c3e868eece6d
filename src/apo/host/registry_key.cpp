#include "apo/host/registry_key.h"

#include <memory>

namespace quorel {
namespace {

struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

LSTATUS SetValue(HKEY key, const RegistryValue& value) {
  const auto set = [&](DWORD type, const void* data, size_t bytes) {
    return RegSetValueExW(key, value.name.c_str(), 0, type, static_cast<const BYTE*>(data),
                          static_cast<DWORD>(bytes));
  };
  if (const auto* text = std::get_if<std::wstring>(&value.data)) {
    return set(REG_SZ, text->c_str(), (text->size() + 1) * sizeof(wchar_t));
  }
  return set(REG_DWORD, std::get_if<DWORD>(&value.data), sizeof(DWORD));
}

}  // namespace

HRESULT WriteClassesKey(const std::wstring& path, const std::vector<RegistryValue>& values) {
  HKEY opened = nullptr;
  LSTATUS error = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &opened, nullptr);
  const UniqueKey key(opened);
  for (const RegistryValue& value : values) {
    if (error == ERROR_SUCCESS) error = SetValue(key.get(), value);
  }
  return HRESULT_FROM_WIN32(error);
}

HRESULT ReplaceClassesKey(const std::wstring& path, const std::vector<RegistryValue>& values) {
  const HRESULT deletion = DeleteClassesKey(path);
  return IsRealFailure(deletion) ? deletion : WriteClassesKey(path, values);
}

HRESULT DeleteClassesKey(const std::wstring& path) {
  const LSTATUS error = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
  return HRESULT_FROM_WIN32(error);
}

}  // namespace quorel
