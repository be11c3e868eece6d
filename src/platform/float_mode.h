// The floating-point mode that audio is processed in.
#pragma once

namespace quorel {

// While it lives, this thread treats subnormal numbers as zero, rounds to nearest and traps on
// nothing. A recursive filter fed with silence settles into subnormals and stays there, and many
// processors are far slower on them. The thread is the host's, so its own mode is put back.
class ScopedFlushSubnormals {
 public:
  ScopedFlushSubnormals();
  ~ScopedFlushSubnormals();

  ScopedFlushSubnormals(const ScopedFlushSubnormals&) = delete;
  ScopedFlushSubnormals& operator=(const ScopedFlushSubnormals&) = delete;

 private:
  unsigned callerMode;
};

}  // namespace quorel
