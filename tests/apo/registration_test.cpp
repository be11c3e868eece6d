// What registration writes and removes, in the real registry.
#include <windows.h>
// sddl.h needs windows.h first.
#include <sddl.h>

#include <map>

#include "apo/host/apo_registration.h"
#include "apo/host/registry_key.h"
#include "dll.h"

namespace quorel::test {
namespace {

using Values = std::map<std::wstring, std::variant<std::wstring, DWORD>>;

// No value at all means that the key could not be opened, whereas an existing key without values
// gives an empty map. Present relies on the difference.
std::optional<Values> ValuesOf(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key)) return std::nullopt;
  Values values;
  for (DWORD index = 0;; ++index) {
    wchar_t name[64], data[1024] = {};
    // The call overwrites both sizes with the lengths it found, so they need their full capacity
    // again for each value.
    DWORD nameSize = std::size(name), size = sizeof data, type = 0;
    // Any error ends the list, the usual one being that no value is left.
    if (RegEnumValueW(key, index, name, &nameSize, nullptr, &type, LPBYTE(data), &size)) break;
    if (type == REG_SZ) values[name] = data;
    // The number was read into 16-bit characters, low half first: 14 arrives as 14 and 0, and
    // 0xFFFFFFFF as 0xFFFF twice.
    if (type == REG_DWORD) values[name] = static_cast<DWORD>(MAKELONG(data[0], data[1]));
  }
  RegCloseKey(key);
  return values;
}

std::wstring ClassKey(const ApoClass& c) { return L"CLSID\\" + GuidText(c.clsid); }
std::wstring ApoKey(const ApoClass& c) {
  return L"AudioEngine\\AudioProcessingObjects\\" + GuidText(c.clsid);
}

// Which of the entries exist, in the order in which registration writes them.
std::string Present() {
  // The trailing spaces let the names of the entries found be joined into one string, which the
  // tests compare whole. That checks what is gone as well as what is left.
  const std::pair<const char*, std::wstring> entries[] = {
      {"render-apo ", ApoKey(kSpeakerClass)},
      {"capture-apo ", ApoKey(kMicrophoneClass)},
      {"appid ", L"AppID\\" + GuidText(APPID_QuorelDspAPODll)},
      {"capture-class ", ClassKey(kMicrophoneClass)},
      {"render-class ", ClassKey(kSpeakerClass)},
      {"typelib ", L"TypeLib\\" + GuidText(LIBID_QuorelDspAPODlllib) + L"\\1.0"}};
  std::string present;
  for (const auto& [name, path] : entries) present += ValuesOf(path) ? name : "";
  return present;
}

// While it lives, the key exists and nobody may delete it.
class Undeletable {
 public:
  // Creates the key, or opens it if it exists. The right to change the access rules is all the
  // handle asks for, and it is kept after the rules tighten, which lets the destructor undo them.
  explicit Undeletable(const std::wstring& path) {
    RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, WRITE_DAC, nullptr, &key,
                    nullptr);
    // Denies DELETE, which Wine does not enforce, and the listing of subkeys, which deletion needs.
    SetAccess(L"D:(D;;0x10008;;;WD)(A;;KA;;;WD)");
  }
  // Opens the key to everyone again; otherwise the registration that follows each test could not
  // replace it.
  ~Undeletable() {
    SetAccess(L"D:(A;;KA;;;WD)");
    RegCloseKey(key);
  }

 private:
  // In the rules, WD is everyone, D denies and A allows. The mask 0x10008 joins DELETE, 0x10000,
  // with the right to list subkeys, 0x8. The denial stands first because entries are applied in
  // order.
  void SetAccess(const wchar_t* rules) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(rules, SDDL_REVISION_1, &descriptor,
                                                         nullptr);
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
    LocalFree(descriptor);
  }

  HKEY key = nullptr;
};

struct Registration : testing::Test {
  // Runs after every test, whatever it removed, so the next one finds the DLL registered.
  ~Registration() override { EXPECT_EQ(RegisterDll(), S_OK); }
};

TEST_F(Registration, ReplacesTheKeysOfBothClassesWhole) {
  // A stale value in one key and a stale subkey in the other: writing over the keys would keep
  // both, so they vanish only if the old keys are deleted first.
  WriteClassesKey(ApoKey(kSpeakerClass), {{L"Stale", L"value"}});
  WriteClassesKey(ClassKey(kSpeakerClass) + L"\\Stale", {});
  // Registration may change the thread's locale while it works but has to put back the one it
  // found. A French locale makes a return to some default visible.
  const LCID locale = MAKELCID(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), SORT_DEFAULT);
  const LCID original = GetThreadLocale();
  SetThreadLocale(locale);
  ASSERT_EQ(RegisterDll(), S_OK);
  EXPECT_EQ(GetThreadLocale(), locale);
  SetThreadLocale(original);

  wchar_t path[1024];
  GetModuleFileNameW(Dll(), path, std::size(path));
  // The maps are compared whole, so a value too many fails just like a missing one.
  for (const ApoClass& c : {kSpeakerClass, kMicrophoneClass}) {
    EXPECT_EQ(ValuesOf(ClassKey(c)), (Values{{L"", c.WideName() + L" Class"}}));
    EXPECT_EQ(ValuesOf(ClassKey(c) + L"\\InprocServer32"),
              (Values{{L"", path}, {L"ThreadingModel", L"Both"}}));
    EXPECT_FALSE(ValuesOf(ClassKey(c) + L"\\Stale"));
    // The ul suffix makes each number a DWORD, the type that the variant holds. Text and numbers
    // are separate alternatives, so a number stored as a string would not match.
    EXPECT_EQ(ValuesOf(ApoKey(c)), (Values{{L"FriendlyName", c.WideName()},
                                           {L"Copyright", L"Copyright (c) The Quorel authors"},
                                           {L"MajorVersion", 1ul},
                                           {L"MinorVersion", 0ul},
                                           {L"Flags", 14ul},
                                           {L"MinInputConnections", 1ul},
                                           {L"MaxInputConnections", 1ul},
                                           {L"MinOutputConnections", 1ul},
                                           {L"MaxOutputConnections", 1ul},
                                           {L"MaxInstances", 0xFFFFFFFFul},
                                           {L"NumAPOInterfaces", 1ul},
                                           {L"APOInterface0", GuidText(c.ownInterface)}}));
  }
  const std::wstring appId = GuidText(APPID_QuorelDspAPODll);
  EXPECT_EQ(ValuesOf(L"AppID\\" + appId), (Values{{L"", L"QuorelDspAPODll"}}));
  EXPECT_EQ(ValuesOf(L"AppID\\QuorelDspAPODll.DLL"), (Values{{L"AppID", appId}}));
}

TEST_F(Registration, TheTypeLibraryAgreesWithTheCode) {
  CComPtr<ITypeLib> library;
  // Found by its id through the registry, so this also proves that the library was registered
  // under version 1.0.
  ASSERT_EQ(LoadRegTypeLib(LIBID_QuorelDspAPODlllib, 1, 0, 0, library.Receive()), S_OK);
  // Index -1 stands for the library itself, and indices from 0 for its types. The text belongs to
  // the caller and is copied before it is freed.
  const auto nameAt = [&](int index) {
    BSTR text = nullptr;
    library->GetDocumentation(index, &text, nullptr, nullptr, nullptr);
    const std::wstring name = text;
    SysFreeString(text);
    return name;
  };
  EXPECT_EQ(nameAt(-1), L"QuorelDspAPODlllib");

  std::map<std::wstring, TYPEATTR> types;
  for (int i = 0; i < static_cast<int>(library->GetTypeInfoCount()); ++i) {
    CComPtr<ITypeInfo> info;
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(library->GetTypeInfo(i, info.Receive()), S_OK);
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    // Copied because the attributes go back to the library at once. Only plain members of the
    // copy, such as the id and the sizes, are used afterwards.
    types[nameAt(i)] = *attributes;
    info->ReleaseTypeAttr(attributes);
  }
  for (const ApoClass& c : {kSpeakerClass, kMicrophoneClass}) {
    // A type that the library lacks gets zeroed attributes from the map, so the comparison fails
    // without a crash.
    EXPECT_EQ(types[c.WideName()].guid, c.clsid);
    EXPECT_EQ(types[L"I" + c.WideName()].guid, c.ownInterface);
  }
  EXPECT_EQ(types[L"IAudioProcessingObject"].guid, IID_IAudioProcessingObject);
  EXPECT_EQ(types[L"IAudioProcessingObjectRT"].guid, IID_IAudioProcessingObjectRT);
  EXPECT_EQ(types[L"IAudioProcessingObjectConfiguration"].guid,
            IID_IAudioProcessingObjectConfiguration);
  EXPECT_EQ(types[L"IMMNotificationClient"].guid, IID_IMMNotificationClient);
  EXPECT_EQ(types[L"IAudioSystemEffects"].guid, IID_IAudioSystemEffects);
  // The size is the one recorded in the library, so a field or packing that differs from the C++
  // structure would show here.
  EXPECT_EQ(types[L"APO_REG_PROPERTIES"].cbSizeInstance, sizeof(APO_REG_PROPERTIES));
  EXPECT_EQ(types[L"APO_CONNECTION_PROPERTY"].cbSizeInstance, sizeof(APO_CONNECTION_PROPERTY));
  EXPECT_EQ(types[L"APO_FLAG"].cVars, 4);
}

TEST_F(Registration, RemovalLeavesOnlyTheAppIdAndReportsAMissingCaptureKey) {
  // Each round takes away one APO key before the removal. GUID_NULL matches neither class and
  // serves as the plain case. 0x80070002 is the HRESULT for a file or key not found: only a lost
  // capture key is reported, and even then the rest is removed.
  for (const auto& [missing, result] : {std::pair{GUID_NULL, S_OK},
                                        {CLSID_QuorelDspSpkAPOMFX, S_OK},
                                        {CLSID_QuorelDspMicAPOMFX, HRESULT(0x80070002)}}) {
    ASSERT_EQ(RegisterDll(), S_OK);
    UnregisterAPO(missing);
    EXPECT_EQ(UnregisterDll(), result);
    EXPECT_EQ(Present(), "appid ");
  }
}

TEST_F(Registration, RemovalReportsAKeyThatItMayNotDelete) {
  // A locked APO key stays behind alone with the AppID. A locked class key stops the removal
  // earlier: the capture class is already gone, while the APO keys and the type library remain.
  const std::pair<std::wstring, const char*> cases[] = {
      {ApoKey(kSpeakerClass), "render-apo appid "},
      {ClassKey(kSpeakerClass), "render-apo capture-apo appid render-class typelib "}};
  for (const auto& [key, left] : cases) {
    ASSERT_EQ(RegisterDll(), S_OK);
    // Taken after registration, so it guards a key that is in use, and released at the end of the
    // round, before the next registration.
    const Undeletable guard(key);
    EXPECT_EQ(UnregisterDll(), E_ACCESSDENIED);
    EXPECT_EQ(Present(), left);
  }
}

// The key that is in the way is always among those left.
TEST_F(Registration, AFailureTakesTheApoKeysBack) {
  // In the last case registration stops at the render class. Both APO keys, written before it, are
  // withdrawn again, the AppID and the capture class stay, and the type library was never reached.
  const std::pair<std::wstring, const char*> cases[] = {
      {ApoKey(kSpeakerClass), "render-apo appid "},
      {ApoKey(kMicrophoneClass), "capture-apo appid "},
      {ClassKey(kSpeakerClass), "appid capture-class render-class "}};
  for (const auto& [key, left] : cases) {
    ASSERT_EQ(RegisterDll(), S_OK);
    // Clears the ground, so that an APO key found afterwards is either the guarded one or one that
    // the failed registration left. The AppID survives this step, which is why it is in every
    // expected list.
    ASSERT_EQ(UnregisterDll(), S_OK);
    const Undeletable guard(key);
    EXPECT_EQ(RegisterDll(), E_ACCESSDENIED);
    EXPECT_EQ(Present(), left);
  }
}

TEST_F(Registration, RefusesANameThatOverrunsItsField) {
  APO_REG_PROPERTIES properties{};
  // Fills the field to its last character, so there is no terminator and a plain string copy would
  // run on into the next field.
  std::ranges::fill(properties.szFriendlyName, L'x');
  EXPECT_EQ(RegisterAPO(properties), E_INVALIDARG);
}

}  // namespace
}  // namespace quorel::test
