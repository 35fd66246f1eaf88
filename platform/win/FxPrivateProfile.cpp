/*
 * Reads and writes INI files through the Windows private profile calls. Each call resolves the
 * file name to a path, loads the whole file into a list of lines and works on that list. Reads go
 * through Lookup, which yields an Answer that is turned into UTF-16 or local 8-bit text and fitted
 * to the caller's buffer; the integer call asks the file directly. Writes change the list and save
 * it whole. No content is cached between calls; the only shared state is the folder for bare file
 * names, guarded by a mutex.
 */
#include "FxPrivateProfile.h"
#include "FxSaveFile.h"
#include "FxOwnFiles.h"

#include "FxPrivateRuntimeDir.h"
#include "FxSettingsFolder.h"
#include "FxRegularFileQt.h"
#include "FxSettingsSourcesQt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>

namespace {

// Guards g_folder, which one thread may set while another resolves a path.
std::mutex g_folderMutex;
QString g_folder;

// INI files are small; a larger file is not read.
constexpr qint64 kMaxProfileBytes = 16 << 20;

QString Text(const char16_t* text) {
    // A null pointer stays a null QString, which FxPrivateProfilePath needs to pick its default
    // file name.
    return text ? QString::fromUtf16(text) : QString();
}

bool IsComment(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char(';'));
}

// The section name of a header line; null for any other line.
QString HeaderName(const QString& trimmed) {
    if (!trimmed.startsWith(QLatin1Char('[')))
        return QString();
    // Text after the first closing bracket is ignored and spaces inside the brackets are dropped,
    // so "[ Main ] x" names the section "Main".
    const int end = trimmed.indexOf(QLatin1Char(']'));
    return end < 0 ? QString() : trimmed.mid(1, end - 1).trimmed();
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lines of one INI file, changed in memory and written back whole.
class ProfileFile {
public:
    explicit ProfileFile(const QString& path) : m_path(path) {}

    // False when the file exists but cannot be read: too large, not a regular file (a FIFO or a
    // device would block or never end); a missing file is empty. Every file read is noted among
    // the sources of the person's settings, and one that cannot be read whole is named with why.
    bool Load() {
        QByteArray bytes;
        FxNoteSettingsSource(m_path, FxSettingsSourceKind::kFile, "ini");
        // Cleared so that an ENOTDIR left by an earlier call is not taken for the result of this
        // read.
        errno = 0;
        const FxFileReadStatus status = FxReadRegularFile(m_path, kMaxProfileBytes, bytes);
        // With ENOTDIR a part of the path is not a folder, so the file could not be created
        // either; that case falls through to the last refusal instead of counting as an empty
        // file.
        if (status == FxFileReadStatus::kMissing && errno != ENOTDIR)
            return true;
        if (status == FxFileReadStatus::kTooLarge)
            return Refuse(QStringLiteral("is larger than %1 bytes").arg(kMaxProfileBytes));
        if (status != FxFileReadStatus::kRead)
            return Refuse(FxWhyUnreadable(m_path, FxSettingsSourceKind::kFile));
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            Say(QStringLiteral("INI file %1 is damaged at line %2: it holds a NUL byte; what its other "
                               "lines give is used.")
                    .arg(QDir::toNativeSeparators(m_path))
                    .arg(bytes.left(nul).count('\n') + 1));
        QString text = QString::fromUtf8(bytes);
        // A byte order mark left in place would keep a header on the first line from starting with
        // its bracket.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_lines = text.split(QLatin1Char('\n'));
        // Text ending in a newline splits into one empty string too many. Kept, it would add a
        // blank line to the file at each save. An empty file ends up with no lines at all.
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
        return true;
    }

    // Comments, blank lines and unknown text go back as they were read, but every line now ends in
    // a bare LF, whatever ending it had, and a byte order mark is not restored.
    bool Save() const {
        FxRemoveLeftCompanions();
        FxSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Done after opening and before the first line is written.
        if (FxIsInUserFolders(m_path))
            FxKeepPrivate(file);
        for (const QString& line : m_lines)
            file.write((line + QLatin1Char('\n')).toUtf8());
        return file.commit();
    }

    // Names come in file order, and a section that appears twice is listed twice.
    QStringList SectionNames() const {
        QStringList names;
        for (const QString& line : m_lines) {
            const QString name = HeaderName(line.trimmed());
            if (!name.isNull())
                names << name;
        }
        return names;
    }

    // The first line of the section's body and the line after it; begin -1 when it is missing.
    std::pair<int, int> Section(const QString& section) const {
        // The range is half open. For the lines "[A]", "x=1", "[B]", section "a" gives {1, 2}.
        // Only the first section of a name counts, because the next header ends the search even
        // when it repeats that name.
        int begin = -1;
        for (int i = 0; i < m_lines.size(); ++i) {
            const QString name = HeaderName(m_lines[i].trimmed());
            if (name.isNull())
                continue;
            if (begin >= 0)
                return {begin, i};
            if (SameName(name, section))
                begin = i + 1;
        }
        return {begin, int(m_lines.size())};
    }

    // The key of an entry line; null for a comment, a blank line or a line without "=".
    static QString KeyOf(const QString& line) {
        const QString trimmed = line.trimmed();
        // The first equals sign parts key from value, so "a = b=c" has the key "a" and later signs
        // belong to the value.
        const int equals = trimmed.indexOf(QLatin1Char('='));
        if (trimmed.isEmpty() || IsComment(trimmed) || equals < 0)
            return QString();
        return trimmed.left(equals).trimmed();
    }

    QStringList Keys(const QString& section) const {
        QStringList keys;
        const auto range = Section(section);
        // A missing section has begin -1 but still a valid end, so without the test on begin the
        // loop would start at index -1.
        for (int i = range.first; range.first >= 0 && i < range.second; ++i) {
            const QString key = KeyOf(m_lines[i]);
            if (!key.isNull())
                keys << key;
        }
        return keys;
    }

    // The line of the key in the section, or -1.
    int KeyLine(const QString& section, const QString& key) const {
        const auto range = Section(section);
        // When a key is repeated, the first line wins for reading, changing and removing alike.
        for (int i = range.first; range.first >= 0 && i < range.second; ++i)
            if (SameName(KeyOf(m_lines[i]), key))
                return i;
        return -1;
    }

    // The value of the key; null when there is none.
    QString Value(const QString& section, const QString& key) const {
        const int line = KeyLine(section, key);
        if (line < 0)
            return QString();
        const QString trimmed = m_lines[line].trimmed();
        QString value = trimmed.mid(trimmed.indexOf(QLatin1Char('=')) + 1).trimmed();
        // One pair of matching quotes is removed after trimming, which lets a value keep outer
        // spaces: "' a '" gives " a ". The size test stops a lone quote from being taken as both
        // ends.
        if (value.size() >= 2 &&
            (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))) &&
            value.endsWith(value[0]))
            value = value.mid(1, value.size() - 2);
        // Null means that the key is missing, so an entry with nothing after the equals sign must
        // answer an empty string that is not null. Otherwise callers would put their default in
        // its place.
        return value.isNull() ? QString(QLatin1String("")) : value;
    }

    // An existing entry keeps the spelling of its key.
    void SetValue(const QString& section, const QString& key, const QString& value) {
        const int line = KeyLine(section, key);
        if (line >= 0) {
            // The line is rebuilt, so spaces around the key and the equals sign go: "Size = 3" set
            // to 4 becomes "Size=4".
            m_lines[line] = KeyOf(m_lines[line]) + QLatin1Char('=') + value;
            return;
        }
        const QString entry = key + QLatin1Char('=') + value;
        auto range = Section(section);
        // A missing section is added at the end of the file, and its empty range then points just
        // past the new header.
        if (range.first < 0) {
            m_lines << QLatin1Char('[') + section + QLatin1Char(']');
            range = {int(m_lines.size()), int(m_lines.size())};
        }
        // After the section's last entry, ahead of the blank lines that part it from the next one.
        int at = range.second;
        // With "[A]", "x=1", "", "[B]" the range of A is {1, 3}; the position steps back from 3 to
        // 2, and the blank line stays ahead of "[B]".
        while (at > range.first && m_lines[at - 1].trimmed().isEmpty())
            --at;
        m_lines.insert(at, entry);
    }

    // False means that nothing changed, which lets the writer skip the save.
    bool RemoveKey(const QString& section, const QString& key) {
        const int line = KeyLine(section, key);
        if (line < 0)
            return false;
        m_lines.removeAt(line);
        return true;
    }

    bool RemoveSection(const QString& section) {
        const auto range = Section(section);
        if (range.first < 0)
            return false;
        // The body starts one line after the header, so begin - 1 takes the header along. A later
        // section of the same name stays.
        m_lines.erase(m_lines.begin() + range.first - 1, m_lines.begin() + range.second);
        return true;
    }

private:
    static void Say(const QString& text) { FxSayAboutSettings(text.toStdString()); }

    // The answer is false in every case, so Load can report the reason and fail in one statement.
    bool Refuse(const QString& why) const {
        Say(QStringLiteral("INI file %1 cannot be read (%2); its values are not used, and it is not "
                           "written.")
                .arg(QDir::toNativeSeparators(m_path),
                     why.isEmpty() ? QStringLiteral("unknown reason") : why));
        return false;
    }

    QString m_path;
    QStringList m_lines;
};

// What a read answers: a list of names (null section or key), or one value.
struct Answer {
    // Tells which of the two other fields holds the answer, and how CopyAnswer ends and cuts the
    // text.
    bool isList = false;
    QStringList names;
    QString value;
};

// The two flags carry whether the caller passed a pointer at all: null asks for a list, while an
// empty string is still a name to look up.
Answer Lookup(const QString& section, bool hasSection, const QString& key, bool hasKey,
              const QString& defaultValue, const QString& fileName) {
    ProfileFile file(FxPrivateProfilePath(fileName));
    const bool loaded = file.Load();
    Answer answer;
    answer.isList = !hasSection || !hasKey;
    if (!hasSection) {
        // A file that cannot be read gives an empty list, just as a missing one does.
        answer.names = loaded ? file.SectionNames() : QStringList();
    } else if (!hasKey) {
        answer.names = loaded ? file.Keys(section) : QStringList();
    } else {
        answer.value = loaded ? file.Value(section, key) : QString();
        // The default serves both for a missing key and for an unreadable file, but not for a key
        // whose value is empty.
        if (answer.value.isNull()) {
            answer.value = defaultValue;
            // Only trailing spaces of the default are cut, so "abc  " becomes "abc" and leading
            // ones stay.
            while (answer.value.endsWith(QLatin1Char(' ')))
                answer.value.chop(1);
        }
    }
    return answer;
}

// Copies the answer in characters of type C: a value cut to size - 1 and zero-ended; a list of
// zero-ended names and one more zero, cut to fit with two zeros at the end (result size - 2).
template <class C> DWORD CopyAnswer(const std::basic_string<C>& text, bool isList, C* buffer, DWORD size) {
    // The size must be at least 1, or size - 1 would wrap around; both callers check this. The
    // value "hello" with size 4 gives "hel" and a zero, and the result is 3. A list that fits gets
    // its second closing zero here.
    if (!isList || text.size() + 1 <= size) {
        const DWORD length = std::min<DWORD>(DWORD(text.size()), size - 1);
        std::copy_n(text.begin(), length, buffer);
        buffer[length] = 0;
        return length;
    }
    // A list that is not empty cannot fit in one character, and size - 2 would wrap around below.
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    // The names A and B make four characters with their zeros. With size 4, two are copied (A and
    // its zero), two zeros follow, and the result is 2.
    std::copy_n(text.begin(), size - 2, buffer);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

std::u16string WideText(const Answer& answer) {
    QString text = answer.value;
    if (answer.isList) {
        text.clear();
        // Each name brings its own zero; CopyAnswer adds the one that ends the list.
        for (const QString& name : answer.names)
            text += name + QChar(0);
    }
    // The length is passed because a list holds zeros inside; going by the pointer alone would
    // stop after the first name.
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

std::string LocalText(const Answer& answer) {
    if (!answer.isList)
        return answer.value.toLocal8Bit().toStdString();
    std::string text;
    for (const QString& name : answer.names) {
        // Converted name by name, so that the zeros between names are added to the finished bytes.
        // Lengths and cuts of this form count bytes, not characters.
        text += name.toLocal8Bit().toStdString();
        text.push_back('\0');
    }
    return text;
}

int DigitValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // Larger than either base, so any other character ends the number in LeadingInteger.
    return 99;
}

// The integer at the start of the text: sign, then decimal digits or "0x" and hexadecimal ones.
long long LeadingInteger(const QString& text) {
    // Reading stops at the first character that is no digit: "12abc" gives 12, "-0x1F" gives -31,
    // and text without a leading number gives 0.
    int at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        negative = text[at++] == QLatin1Char('-');
    int base = 10;
    if (text.mid(at, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        at += 2;
    }
    long long value = 0;
    // The limit is tested before each step, so the value stays below 2 to the 36th and cannot
    // overflow; digits after that point are ignored.
    for (; at < text.size() && DigitValue(text[at]) < base && value <= 0xFFFFFFFFLL; ++at)
        value = value * base + DigitValue(text[at]);
    return negative ? -value : value;
}

} // namespace

void FxSetPrivateProfileFolder(const QString& folder) {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_folder = folder;
}

QString FxPrivateProfileFolder() {
    {
        // The inner block releases the lock before the settings folder is looked up. An empty
        // folder counts as not set, so setting one brings the default back.
        std::lock_guard<std::mutex> lock(g_folderMutex);
        if (!g_folder.isEmpty())
            return g_folder;
    }
    return FxSettingsFolder(QStringLiteral("tarvekqt/windows"), false);
}

QString FxPrivateProfilePath(const QString& fileName) {
    const QString name = fileName.isNull() ? QStringLiteral("win.ini") : fileName;
    // A name with either kind of slash is taken as a path and returned unchanged, so "./app.ini"
    // is relative to the working folder while "app.ini" goes into the profile folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return name;
    // Without a settings folder a bare name names no file: never one in the working folder.
    const QString folder = FxPrivateProfileFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

DWORD GetPrivateProfileStringW(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                               char16_t* buffer, DWORD size, const char16_t* fileName) {
    // CopyAnswer writes at least the closing zero, so there must be room for one character.
    if (!buffer || size == 0)
        return 0;
    const Answer answer = Lookup(Text(section), section, Text(key), key, Text(defaultValue), Text(fileName));
    return CopyAnswer(WideText(answer), answer.isList, buffer, size);
}

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                               DWORD size, const char* fileName) {
    if (!buffer || size == 0)
        return 0;
    // Keeps null apart from text, as Text does for the wide form.
    const auto local = [](const char* text) { return text ? QString::fromLocal8Bit(text) : QString(); };
    const Answer answer =
        Lookup(local(section), section, local(key), key, local(defaultValue), local(fileName));
    return CopyAnswer(LocalText(answer), answer.isList, buffer, size);
}

UINT GetPrivateProfileIntW(const char16_t* section, const char16_t* key, int defaultValue,
                           const char16_t* fileName) {
    // There is no list form here, so a null section or key simply yields the default.
    if (!section || !key)
        return UINT(defaultValue);
    ProfileFile file(FxPrivateProfilePath(Text(fileName)));
    if (!file.Load())
        return UINT(defaultValue);
    const QString value = file.Value(Text(section), Text(key));
    if (value.isNull())
        return UINT(defaultValue);
    // An entry that is present but empty or not numeric gives 0, not the default. Negative numbers
    // wrap, so "-1" comes back as the largest UINT.
    return UINT(LeadingInteger(value));
}

BOOL WritePrivateProfileStringW(const char16_t* section, const char16_t* key, const char16_t* value,
                                const char16_t* fileName) {
    // Windows uses the call with all three null to flush its cache. Each write here goes to the
    // file within the call, so there is nothing to do and it succeeds.
    if (!section)
        return !key && !value ? TRUE : FALSE;
    const QString name = Text(fileName);
    const QString path = FxPrivateProfilePath(name);
    // The path differs from the name only when a bare name was placed in the profile folder, and
    // only then is the folder created. A path given by the caller must already have its folder.
    if (path.isEmpty() || (path != name && !FxMakePrivatePath(QFileInfo(path).path())))
        return FALSE;
    ProfileFile file(path);
    // Saving replaces the whole content, so a file that could not be read must not be written, or
    // its entries would be lost.
    if (!file.Load())
        return FALSE;
    if (!key) {
        // Removing what is not there succeeds without a save, so it neither rewrites the file nor
        // creates a missing one.
        if (!file.RemoveSection(Text(section)))
            return TRUE;
    } else if (!value) {
        if (!file.RemoveKey(Text(section), Text(key)))
            return TRUE;
    } else {
        // Section and key names are trimmed when read, so an untrimmed name would never match its
        // own entry, and each write would add another line.
        file.SetValue(Text(section).trimmed(), Text(key).trimmed(), Text(value));
    }
    return file.Save() ? TRUE : FALSE;
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName) {
    const auto wide = [](const char* text) {
        return text ? QString::fromLocal8Bit(text).toStdU16String() : std::u16string();
    };
    // These strings own the converted text and must outlive the call that takes their pointers. A
    // null argument becomes an empty string here, so the call below tests the original pointers: a
    // null key or value means removal, an empty one does not.
    const std::u16string s = wide(section), k = wide(key), v = wide(value), f = wide(fileName);
    return WritePrivateProfileStringW(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr,
                                      value ? v.c_str() : nullptr, fileName ? f.c_str() : nullptr);
}
