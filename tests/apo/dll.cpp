/*
 * Ties one loaded copy of the DLL to the whole test run. The first call to Dll() loads it and
 * keeps the handle, which exports and image lookups share. Teardown frees that single reference
 * last, after COM is closed, and then checks that the module has really left the process.
 */
#include "dll.h"

namespace quorel::test {
namespace {

class RegisteredDll final : public testing::Environment {
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ASSERT_NE(Dll(), nullptr);
    ASSERT_EQ(RegisterDll(), S_OK);
  }

  void TearDown() override {
    EXPECT_EQ(CanUnloadNow(), S_OK);
    EXPECT_EQ(UnregisterDll(), S_OK);
    CoUninitialize();
    EXPECT_TRUE(FreeLibrary(Dll()));
    EXPECT_EQ(GetModuleHandleW(L"QuorelAPO64.dll"), nullptr);
  }
};

// Initialised before main runs, so the environment is in place before the tests start; GoogleTest
// owns and deletes it.
const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new RegisteredDll);

}  // namespace

INSTANTIATE_TEST_SUITE_P(Dll, EitherApo, testing::Values(kSpeakerClass, kMicrophoneClass),
                         [](const auto& test) { return test.param.name; });

HMODULE Dll() {
  static const HMODULE dll = LoadLibraryW(L"QuorelAPO64.dll");
  return dll;
}

const IMAGE_NT_HEADERS& ImageHeaders() {
  return *InImage<IMAGE_NT_HEADERS>(InImage<IMAGE_DOS_HEADER>(0)->e_lfanew);
}

const IMAGE_IMPORT_DESCRIPTOR* ImageImports() {
  const auto& directory = ImageHeaders().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  return InImage<IMAGE_IMPORT_DESCRIPTOR>(directory.VirtualAddress);
}

}  // namespace quorel::test
