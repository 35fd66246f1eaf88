#include "FxWinSync.h"

#include "FxLockFile.h"
#include "FxPrivateRuntimeDir.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One mutex of the process. Threads of this process queue on `cv`; the owning
// thread then holds an exclusive lock on the mutex's file, which serialises the
// processes. A non-empty file means the last owner ended while holding it.
class NamedMutexState {
public:
    explicit NamedMutexState(int fd) : m_fd(fd) {}
    ~NamedMutexState() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    DWORD Acquire(DWORD milliseconds);
    BOOL Release();

private:
    bool LockFile(const Clock::time_point* deadline);
    bool TakeAbandonedMark();

    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread::id m_owner;
    unsigned m_count = 0;
};

DWORD NamedMutexState::Acquire(DWORD milliseconds) {
    const bool infinite = milliseconds == INFINITE;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(infinite ? 0 : milliseconds);
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (m_owner == self) {
        ++m_count;
        return WAIT_OBJECT_0;
    }
    while (m_owner != std::thread::id()) {
        if (infinite)
            m_cv.wait(lock);
        else if (m_cv.wait_until(lock, deadline) == std::cv_status::timeout && m_owner != std::thread::id())
            return WAIT_TIMEOUT;
    }
    m_owner = self; // reserved within the process while the file lock is taken
    lock.unlock();
    const bool locked = LockFile(infinite ? nullptr : &deadline);
    const bool abandoned = locked && TakeAbandonedMark();
    lock.lock();
    if (!locked) {
        m_owner = std::thread::id();
        m_cv.notify_one();
        return WAIT_TIMEOUT;
    }
    m_count = 1;
    return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

bool NamedMutexState::LockFile(const Clock::time_point* deadline) {
    return m_fd < 0 || FxLockDescriptor(m_fd, deadline);
}

bool NamedMutexState::TakeAbandonedMark() {
    if (m_fd < 0)
        return false;
    char mark = 0;
    const bool abandoned = ::pread(m_fd, &mark, 1, 0) == 1;
    const char owned = 'O';
    if (::pwrite(m_fd, &owned, 1, 0) != 1) {
        // Without the mark a crash while owning goes unnoticed; ownership still holds.
    }
    return abandoned;
}

BOOL NamedMutexState::Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_owner != std::this_thread::get_id()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--m_count > 0)
        return TRUE;
    if (m_fd >= 0) {
        if (::ftruncate(m_fd, 0) != 0) {
            // The mark stays; the next owner is told the mutex was abandoned.
        }
        FxUnlockDescriptor(m_fd);
    }
    m_owner = std::thread::id();
    m_cv.notify_one();
    return TRUE;
}

struct MutexHandle {
    std::shared_ptr<NamedMutexState> state;
};

// The open handles and the named mutexes of the process.
struct HandleTable {
    std::mutex mutex;
    std::set<MutexHandle*> handles;
    std::map<std::u16string, std::weak_ptr<NamedMutexState>> named;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable; // outlives every static destructor
    return *table;
}

std::shared_ptr<NamedMutexState> OpenNamedState(const std::u16string& name, bool& existed) {
    HandleTable& table = Table();
    std::shared_ptr<NamedMutexState> state = table.named[name].lock();
    existed = static_cast<bool>(state);
    if (state)
        return state;
    const QString dir = FxPrivateRuntimeDir();
    if (dir.isEmpty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const QString path = dir + QStringLiteral("/mutex-") +
                         FxNameKey(QString::fromUtf16(name.data(), static_cast<int>(name.size())));
    // A FIFO, socket, folder or link under the name is refused and left as it is.
    const int fd = FxOpenLockFile(QFile::encodeName(path).toStdString(), FxLockKind::kNamedMutex);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    state = std::make_shared<NamedMutexState>(fd);
    table.named[name] = state;
    return state;
}

std::shared_ptr<NamedMutexState> FindState(HANDLE handle) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto* mutexHandle = static_cast<MutexHandle*>(handle);
    return table.handles.count(mutexHandle) ? mutexHandle->state : nullptr;
}

} // namespace

HANDLE CreateMutexW(void*, BOOL initialOwner, const char16_t* name) {
    HandleTable& table = Table();
    std::shared_ptr<NamedMutexState> state;
    bool existed = false;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        state = name ? OpenNamedState(name, existed) : std::make_shared<NamedMutexState>(-1);
        if (!state)
            return nullptr;
    }
    auto* handle = new MutexHandle{state};
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        table.handles.insert(handle);
    }
    if (initialOwner)
        state->Acquire(INFINITE);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    const std::shared_ptr<NamedMutexState> state = FindState(handle);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return state->Acquire(milliseconds);
}

BOOL ReleaseMutex(HANDLE handle) {
    const std::shared_ptr<NamedMutexState> state = FindState(handle);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return state->Release();
}

BOOL CloseHandle(HANDLE handle) {
    HandleTable& table = Table();
    std::shared_ptr<NamedMutexState> last;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        auto* mutexHandle = static_cast<MutexHandle*>(handle);
        if (!table.handles.erase(mutexHandle)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        last = std::move(mutexHandle->state);
        delete mutexHandle;
    }
    // The state, and with it the file lock, goes when its last handle goes.
    last.reset();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (auto it = table.named.begin(); it != table.named.end();)
        it = it->second.expired() ? table.named.erase(it) : ++it;
    return TRUE;
}
