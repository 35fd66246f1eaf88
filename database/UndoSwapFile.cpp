#include "UndoSwapFile.h"

#include "CFxDatabaseEnvironment.h"
#include "FxNamedFile.h"
#include "FxOwnFilesQt.h"
#include "OdError.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {
const qint64 kLengthSize = 4;

void PutLength(char* out, OdUInt32 length) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
}

OdUInt32 GetLength(const unsigned char* in) {
    return static_cast<OdUInt32>(in[0]) | static_cast<OdUInt32>(in[1]) << 8 |
           static_cast<OdUInt32>(in[2]) << 16 | static_cast<OdUInt32>(in[3]) << 24;
}

bool ReadExactly(QFile& file, qint64 at, char* into, qint64 size) {
    return file.seek(at) && file.read(into, size) == size;
}
} // namespace

UndoSwapFile::UndoSwapFile() = default;

QString UndoSwapFile::Folder() {
    const QString folder = CFxDatabaseEnvironment::Get()->TempFilesPath();
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

UndoSwapFile::~UndoSwapFile() {
    Clear();
}

QString UndoSwapFile::FileName() const {
    return m_file ? m_name : QString();
}

// The file is made once under a fresh name (exclusively, never through a link another user put in
// a shared folder), then opened for each pass without truncation and without following a link.
bool UndoSwapFile::Open() {
    if (!m_file) {
        const QString folder = Folder();
        std::string made;
        const int fd =
            FxMakeNamedFile(FxNamedFileKind::kUndoSwap, FxRandomNames(FxLocalName(folder), ".und"), made);
        if (fd < 0)
            return false;
        ::close(fd);
        m_name = QFile::decodeName(made.c_str());
        m_file = std::make_unique<QFile>();
        m_end = 0;
    }
    const int fd = ::open(QFile::encodeName(m_name).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!m_file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

void UndoSwapFile::Close() {
    if (m_file)
        m_file->close();
}

bool UndoSwapFile::Append(const std::vector<const Block*>& blocks) {
    // A length the 4-byte field cannot hold would make the file unreadable.
    for (const Block* block : blocks)
        if (block->size() > 0xFFFFFFFFu)
            return false;
    if (!Open())
        return false;
    qint64 pos = m_end;
    bool written = m_file->seek(pos);
    for (auto block = blocks.begin(); written && block != blocks.end(); ++block) {
        const qint64 size = static_cast<qint64>((*block)->size());
        char length[kLengthSize];
        PutLength(length, static_cast<OdUInt32>(size));
        written = m_file->write(reinterpret_cast<const char*>((*block)->data()), size) == size &&
                  m_file->write(length, kLengthSize) == kLengthSize;
        pos += size + kLengthSize;
    }
    written = written && m_file->flush();
    Close();
    if (!written)
        return false;
    m_end = pos;
    m_count += static_cast<OdUInt32>(blocks.size());
    return true;
}

namespace {
// Reads ranges of the file through a window that slides towards its start: a read-back walks the
// file backwards in small steps, which single reads would make slow. The window is small so that
// a read-back holds little beyond the blocks it brings back; larger ranges are read directly.
class BackwardReader {
public:
    explicit BackwardReader(QFile& file) : m_file(file) {}
    bool Read(qint64 at, char* into, qint64 size) {
        if (!Covers(at, size)) {
            if (size > kWindow)
                return ReadExactly(m_file, at, into, size);
            m_start = std::max<qint64>(0, at + size - kWindow);
            m_window.clear();
            if (!m_file.seek(m_start))
                return false;
            m_window = m_file.read(at + size - m_start);
            if (!Covers(at, size))
                return false;
        }
        std::copy_n(m_window.constData() + (at - m_start), size, into);
        return true;
    }

private:
    static constexpr qint64 kWindow = 1 << 20;
    bool Covers(qint64 at, qint64 size) const {
        return at >= m_start && at + size <= m_start + m_window.size();
    }

    QFile& m_file;
    qint64 m_start = 0;
    QByteArray m_window;
};
} // namespace

std::vector<UndoSwapFile::Block> UndoSwapFile::ReadBack(OdUInt64 reloadBudget, OdUInt64 blockOverhead) {
    std::vector<Block> newestFirst;
    if (m_count == 0)
        return newestFirst;
    if (!Open())
        throw OdError(eFileAccessErr,
                      OdString("The older undo steps cannot be read back from their swap file."));
    qint64 pos = m_end;
    BackwardReader reader(*m_file);
    OdUInt64 total = 0;
    while (pos > 0 && newestFirst.size() < m_count) {
        unsigned char lengthBytes[kLengthSize];
        const bool lengthRead =
            pos >= kLengthSize &&
            reader.Read(pos - kLengthSize, reinterpret_cast<char*>(lengthBytes), kLengthSize);
        const qint64 length = lengthRead ? GetLength(lengthBytes) : 0;
        const bool plausible = lengthRead && length > 0 && length <= pos - kLengthSize;
        if (plausible) {
            total += static_cast<OdUInt64>(length) + blockOverhead;
            if (total > reloadBudget && !newestFirst.empty())
                break;
        }
        Block block;
        if (plausible) {
            block.resize(static_cast<size_t>(length));
            if (!reader.Read(pos - kLengthSize - length, reinterpret_cast<char*>(block.data()), length))
                block.clear();
        }
        if (block.empty()) {
            if (!newestFirst.empty())
                break; // the steps read so far are whole; the damaged one stays where it is
            Close();
            throw OdError(eFileInternalErr,
                          OdString("The newest undo step in the swap file cannot be read whole."));
        }
        newestFirst.push_back(std::move(block));
        pos -= length + kLengthSize;
    }
    m_end = pos;
    m_file->resize(pos); // a failure leaves bytes past the logical end, which nothing reads
    Close();
    m_count -= static_cast<OdUInt32>(newestFirst.size());
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

void UndoSwapFile::Clear() {
    if (m_file) {
        m_file->close();
        FxRemoveOwnFile(m_name);
        m_file.reset();
        m_name.clear();
    }
    m_end = 0;
    m_count = 0;
}
