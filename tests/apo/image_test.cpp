// The DLL as a file: exports, imports, sections and resources.
#include <gmock/gmock.h>

#include "dll.h"

namespace quorel::test {
namespace {

// The span looks straight into the section table of the loaded image and copies nothing, so it is
// good only while the DLL stays loaded.
std::span<const IMAGE_SECTION_HEADER> Sections() {
  return {IMAGE_FIRST_SECTION(&ImageHeaders()), ImageHeaders().FileHeader.NumberOfSections};
}

// The name field has eight bytes and ends in a zero only when the name is shorter. "RT_CONST"
// fills all eight, so the length has to be bounded by the field.
std::string NameOf(const IMAGE_SECTION_HEADER& section) {
  const auto* name = reinterpret_cast<const char*>(section.Name);
  return {name, strnlen(name, sizeof section.Name)};
}

// The virtual size is the extent of the section in memory, which may differ from its padded size
// in the file.
std::string_view BytesOf(const IMAGE_SECTION_HEADER& section) {
  return {InImage<char>(section.VirtualAddress), section.Misc.VirtualSize};
}

std::string SectionOf(const void* address) {
  for (const IMAGE_SECTION_HEADER& section : Sections()) {
    const std::string_view bytes = BytesOf(section);
    // The end is exclusive, so an address in the gap between two sections belongs to neither and
    // yields the empty name.
    if (address >= bytes.data() && address < bytes.data() + bytes.size()) return NameOf(section);
  }
  return "";
}

template <class T>
bool SectionHolds(const std::string& name, const T& value) {
  // Looks for the value's bytes at any offset, alignment aside. An unknown section gives false,
  // because the end check comes before the iterator is read.
  const auto sections = Sections();
  const auto section = std::ranges::find(sections, name, NameOf);
  const std::string_view wanted(reinterpret_cast<const char*>(&value), sizeof value);
  return section != sections.end() && BytesOf(*section).find(wanted) != std::string_view::npos;
}

TEST(Image, ExportsTheFourEntryPointsByOrdinal) {
  const char* names[] = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                         "DllUnregisterServer"};
  for (int ordinal = 1; ordinal <= 4; ++ordinal) {
    // The names are in alphabetical order and ordinals start at 1, so ordinal 3 must lead to
    // names[2], DllRegisterServer.
    EXPECT_EQ(Export<void()>(MAKEINTRESOURCEA(ordinal)), Export<void()>(names[ordinal - 1]));
  }
  const auto& directory = ImageHeaders().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  const auto* exports = InImage<IMAGE_EXPORT_DIRECTORY>(directory.VirtualAddress);
  // This counts the slots of the address table, so an export that had only an ordinal would show
  // up here too.
  EXPECT_EQ(exports->NumberOfFunctions, 4);
  EXPECT_STREQ(InImage<char>(exports->Name), "QuorelAPO64.dll");
}

TEST(Image, ImportsOnlySystemDlls) {
  // The import table has no count: a descriptor whose Name is zero ends it.
  for (const auto* import = ImageImports(); import->Name; ++import) {
    EXPECT_THAT(std::string(InImage<char>(import->Name)),
                testing::AnyOf("ADVAPI32.dll", "KERNEL32.dll", "msvcrt.dll", "ole32.dll",
                               "OLEAUT32.dll", "WS2_32.dll"));
  }
}

TEST(Image, HasAVersionAndNoManifest) {
  // The enumeration fails when the module has no resource of the type. The callback accepts
  // whatever it is given, so a single manifest would turn the result true.
  EXPECT_FALSE(EnumResourceNamesA(
      Dll(), RT_MANIFEST, [](HMODULE, LPCSTR, LPSTR, LONG_PTR) { return TRUE; }, 0));

  char info[4096];
  ASSERT_TRUE(GetFileVersionInfoA("QuorelAPO64.dll", 0, sizeof info, info));
  const auto query = [&](const std::string& path) {
    void* value = nullptr;
    UINT size = 0;
    VerQueryValueA(info, path.c_str(), &value, &size);
    return value;
  };
  const auto* fixed = static_cast<VS_FIXEDFILEINFO*>(query("\\"));
  EXPECT_THAT((std::array{fixed->dwFileVersionMS, fixed->dwFileVersionLS, fixed->dwProductVersionMS,
                          fixed->dwProductVersionLS, fixed->dwFileType}),
              testing::ElementsAre(0x10001, 2, 0x10001, 2, VFT_DLL));
  for (const std::string name : {"InternalName", "OriginalFilename"}) {
    // The path names the string table by language and code page: 0409 is US English and 04B0 is
    // 1200, Unicode.
    EXPECT_STREQ(static_cast<char*>(query("\\StringFileInfo\\040904B0\\" + name)), "QuorelAPO.Dll");
  }
}

TEST_P(EitherApo, KeepsWhatTheRealTimeThreadTouchesInItsOwnSections) {
  // A COM interface pointer leads to an object whose first word is the address of its method
  // table.
  void** table = *reinterpret_cast<void***>(&*host.realTime);
  EXPECT_EQ(SectionOf(table), "RT_CONST");
  EXPECT_EQ(SectionOf(table[3]), "RT_CODE");  // APOProcess, after the three of IUnknown.
  EXPECT_TRUE(SectionHolds("RT_CONST", GetParam().ownInterface));
  EXPECT_TRUE(SectionHolds("RT_CONST", AUDIO_SIGNALPROCESSINGMODE_DEFAULT));

  APO_REG_PROPERTIES* properties = nullptr;
  ASSERT_EQ(host.apo->GetRegistrationProperties(&properties), S_OK);
  EXPECT_EQ(properties->clsid, GetParam().clsid);
  // The call hands out a copy that the caller must free. Finding the same bytes in RT_DATA shows
  // that the original lives there.
  EXPECT_TRUE(SectionHolds("RT_DATA", *properties));
  CoTaskMemFree(properties);
}

}  // namespace
}  // namespace quorel::test
