#pragma once

// Makes every file write of this process past a size fail (EFBIG), for as
// long as the object lives: a disk that fills up in the middle of a save, on
// any user, root included (a read-only folder does not stop root).

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_savedOk = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        // Past the limit the kernel sends SIGXFSZ, which would end the test.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (m_savedOk) {
            rlimit limit = m_saved;
            limit.rlim_cur = bytes;
            m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~FileSizeLimit() {
        if (m_savedOk)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_savedOk = false;
    bool m_ok = false;
};
