#pragma once
// A disk with no room left, as this process sees it: while a FullDisk lives, a write that would make
// any file longer than `room` bytes fails (EFBIG, where a full disk gives ENOSPC), and creating an
// empty file or removing one still works, as on a disk whose blocks are all taken. The signal such a
// write raises is ignored meanwhile. The limit is the whole process's: keep the scope to the writes
// under test.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>

class FullDisk {
  public:
    explicit FullDisk(rlim_t room = 0) {
        std::fflush(nullptr);  // the test's own output, buffered for a log file, goes out first
        ::getrlimit(RLIMIT_FSIZE, &before_);
        ignored_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = before_;
        full.rlim_cur = room;
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, ignored_);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

  private:
    rlimit before_{};
    void (*ignored_)(int) = SIG_DFL;
};
