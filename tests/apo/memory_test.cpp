// What the DLL takes from the host's heap, and how it does without.
#include <malloc.h>

#include <atomic>

#include "dll.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

// Steps into the DLL's import of malloc, which is behind its operator new and its mutexes, to count
// the calls and to make one of them fail.
class MallocHook {
 public:
  // Calls are numbered from 1.
  explicit MallocHook(int failingCall = 0) {
    calls = 0;
    failing = failingCall;
    for (const auto* import = ImageImports(); import->Name; ++import) {
      for (auto* entry = InImage<Malloc>(import->FirstThunk); *entry; ++entry) {
        if (*entry == Original()) slot = entry;
      }
    }
    DWORD protection = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = [](size_t size) { return ++calls == failing ? nullptr : Original()(size); };
  }
  ~MallocHook() { *slot = Original(); }

  int Calls() const { return calls; }

 private:
  using Malloc = void* (*)(size_t);

  static Malloc Original() {
    const FARPROC address = GetProcAddress(GetModuleHandleA("msvcrt.dll"), "malloc");
    return reinterpret_cast<Malloc>(reinterpret_cast<void*>(address));
  }

  static inline std::atomic<int> calls = 0;
  static inline int failing = 0;
  Malloc* slot = nullptr;
};

// In the C runtime's heap, which this program shares with the DLL.
size_t HeapBlocksInUse() {
  size_t blocks = 0;
  for (_HEAPINFO entry{}; _heapwalk(&entry) == _HEAPOK;) blocks += entry._useflag == _USEDENTRY;
  return blocks;
}

// Long enough for the capture side to start its timings afresh.
TEST_P(EitherApo, AllocatesInNoPeriod) {
  const MallocHook hook;
  ASSERT_EQ(host.Initialize(), S_OK);
  ASSERT_EQ(host.Lock(4, 44100), S_OK);
  const int callsBeforePlaying = hook.Calls();
  EXPECT_GT(callsBeforePlaying, 0);

  for (int i = 0; i < 1100; ++i) {
    if (i == 500) host.SetProperty(EffectsEnablePropertyKey, 1);
    Signal period = Noise(host.PeriodSamples(), 1);
    host.Process(period);
  }
  EXPECT_EQ(hook.Calls(), callsBeforePlaying);
}

TEST_P(EitherApo, PlaysOrReportsWhicheverAllocationFails) {
  // False once there is no such call to fail.
  const auto liveWithFailing = [](int call) {
    ApoHost own;
    EXPECT_EQ(own.Create(GetParam().clsid), S_OK);
    const MallocHook hook(call);
    EXPECT_EQ(own.Initialize(), S_OK);
    HRESULT status = own.Lock(3, 48000);
    if (status == E_OUTOFMEMORY) status = own.Lock(3, 48000);
    EXPECT_EQ(status, S_OK) << call;
    const int callsBeforePlaying = hook.Calls();

    Signal x = Noise(6000, 0.5f);
    own.Process(x);
    EXPECT_EQ(hook.Calls(), callsBeforePlaying) << call;
    const size_t delay = FirstSound(ChannelOf(x, 0, 3));
    EXPECT_TRUE(delay <= 225 && Peak(x) < 10) << call;
    if (GetParam().clsid == CLSID_QuorelDspMicAPOMFX) {
      EXPECT_EQ(FirstSound(ChannelOf(x, 2, 3)), delay) << call;
    }
    return call <= callsBeforePlaying;
  };

  int calls = 0;
  while (liveWithFailing(calls + 1)) ++calls;
  EXPECT_GT(calls, 10);

  // Leaks count from the second round: the runtime keeps a little for a thread that has thrown.
  const size_t blocks = HeapBlocksInUse();
  for (int call = 1; call <= calls; ++call) {
    liveWithFailing(call);
    ASSERT_EQ(HeapBlocksInUse(), blocks) << call;
  }
}

// On a copy, since the DLL under test stays loaded.
TEST(Module, LeavesNothingOnTheHeapWhenUnloaded) {
  wchar_t path[1024];
  ASSERT_TRUE(GetModuleFileNameW(Dll(), path, std::size(path)));
  const std::wstring copy = path + std::wstring(L".copy");
  ASSERT_TRUE(CopyFileW(path, copy.c_str(), FALSE));

  const size_t blocks = HeapBlocksInUse();
  const HMODULE loaded = LoadLibraryW(copy.c_str());
  EXPECT_GT(HeapBlocksInUse(), blocks);
  EXPECT_TRUE(FreeLibrary(loaded));
  EXPECT_EQ(HeapBlocksInUse(), blocks);
  DeleteFileW(copy.c_str());
}

}  // namespace
}  // namespace quorel::test
