/*
 * Converts narrow text to UTF-16 and single UTF-16 units back, by iconv or by a built-in Western
 * table. Both directions first ask isWestern; other code pages get a converter that is opened on
 * first use and then kept for the life of the process. When iconv cannot open one, decode and
 * encode fall back to the Western table, and only isSupported tells the caller so. Locks guard
 * both the converter map and each converter's state, so calls may come from several threads.
 */
#include "OdCodePageCodec.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>

namespace {
// The converter name of each code page; null where only the Western table serves.
const char* converterName(OdCodePageId cp) {
    switch (cp) {
    case CP_8859_1:
        return "ISO-8859-1";
    case CP_8859_2:
        return "ISO-8859-2";
    case CP_8859_3:
        return "ISO-8859-3";
    case CP_8859_4:
        return "ISO-8859-4";
    case CP_8859_5:
        return "ISO-8859-5";
    case CP_8859_6:
        return "ISO-8859-6";
    case CP_8859_7:
        return "ISO-8859-7";
    case CP_8859_8:
        return "ISO-8859-8";
    case CP_8859_9:
        return "ISO-8859-9";
    case CP_DOS437:
        return "CP437";
    case CP_DOS850:
        return "CP850";
    case CP_DOS852:
        return "CP852";
    case CP_DOS855:
        return "CP855";
    case CP_DOS857:
        return "CP857";
    case CP_DOS860:
        return "CP860";
    case CP_DOS861:
        return "CP861";
    case CP_DOS863:
        return "CP863";
    case CP_DOS864:
        return "CP864";
    case CP_DOS865:
        return "CP865";
    case CP_DOS869:
        return "CP869";
    case CP_DOS866:
        return "CP866";
    case CP_DOS932:
    case CP_ANSI_932:
        return "CP932";
    case CP_MACINTOSH:
        return "MACINTOSH";
    case CP_BIG5:
    case CP_ANSI_950:
        return "CP950";
    case CP_KSC5601:
    case CP_ANSI_949:
        return "CP949";
    case CP_JOHAB:
    case CP_ANSI_1361:
        return "JOHAB";
    case CP_GB2312:
    case CP_ANSI_936:
        return "CP936";
    case CP_ANSI_1250:
        return "CP1250";
    case CP_ANSI_1251:
        return "CP1251";
    case CP_ANSI_1253:
        return "CP1253";
    case CP_ANSI_1254:
        return "CP1254";
    case CP_ANSI_1255:
        return "CP1255";
    case CP_ANSI_1256:
        return "CP1256";
    case CP_ANSI_1257:
        return "CP1257";
    case CP_ANSI_1258:
        return "CP1258";
    case CP_ANSI_874:
        return "CP874";
    default:
        return nullptr;
    }
}

// The last test catches each page without a converter name, so a null name never reaches
// iconv_open.
bool isWestern(OdCodePageId cp) {
    return cp == CP_ANSI_1252 || cp == CP_UNDEFINED || cp == CP_ASCII || cp == CP_UTF8 || cp == CP_UTF16 ||
           !converterName(cp);
}

// Latin-1 except for 0x80-0x9F.
char16_t fromAnsi1252(unsigned char b) {
    static const char16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : static_cast<char16_t>(b);
}

// One open converter per direction and code page, shared under a lock.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok())
            iconv_close(m_cd);
    }
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts in whole; false when the input holds a sequence the target lacks.
    bool run(const char* in, size_t inSize, std::string& out, bool stopAtInvalid) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Puts the shared converter back to its initial state, since an earlier call may have
        // returned false halfway through its input.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        size_t left = inSize;
        char buf[256];
        while (left > 0) {
            char* dst = buf;
            size_t room = sizeof buf;
            size_t r = iconv(m_cd, &src, &left, &dst, &room);
            out.append(buf, static_cast<size_t>(dst - buf));
            if (r != static_cast<size_t>(-1))
                continue;
            // The buffer was full: what it held is already in out, and iconv has moved src and
            // left on, so the next round simply goes on from there.
            if (errno == E2BIG)
                continue;
            // What remains is an invalid sequence or one cut short at the end of the input.
            // Encoding gives up here; decoding puts in a replacement, skips one byte and tries
            // again, so the loop always ends.
            if (stopAtInvalid)
                return false;
            out.append("\xFD\xFF", 2); // U+FFFD in UTF-16LE, for one undefined byte
            ++src;
            --left;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        // A call without input makes iconv write what it still holds back, such as a letter
        // waiting for a combining mark or a closing shift sequence.
        char* dst = buf;
        size_t room = sizeof buf;
        iconv(m_cd, nullptr, nullptr, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        return true;
    }

private:
    iconv_t m_cd;
    std::mutex m_mutex;
};

// The map's lock covers only the lookup, and run takes the converter's own lock, so different code
// pages can convert at the same time. The returned pointer stays good because entries are never
// removed.
Converter* converter(OdCodePageId cp, bool toUtf16) {
    static std::mutex mutex;
    static std::map<std::pair<int, bool>, std::unique_ptr<Converter>> converters;
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = converters[{cp, toUtf16}];
    if (!slot) {
        const char* name = converterName(cp);
        slot = toUtf16 ? std::make_unique<Converter>("UTF-16LE", name)
                       : std::make_unique<Converter>(name, "UTF-16LE");
    }
    // A converter that failed to open keeps its slot, so iconv_open is not tried again for that
    // page and direction.
    return slot->ok() ? slot.get() : nullptr;
}
} // namespace

bool OdCodePageCodec::isSupported(OdCodePageId codePage) {
    return isWestern(codePage) || converter(codePage, true) != nullptr;
}

std::u16string OdCodePageCodec::decode(OdCodePageId codePage, const char* bytes, size_t size) {
    std::u16string text;
    Converter* conv = isWestern(codePage) ? nullptr : converter(codePage, true);
    if (!conv) {
        text.reserve(size);
        for (size_t i = 0; i < size; ++i)
            text.push_back(fromAnsi1252(static_cast<unsigned char>(bytes[i])));
        return text;
    }
    std::string utf16;
    conv->run(bytes, size, utf16, false);
    // The bytes are joined low byte first, whatever the machine's byte order: AC 20 becomes
    // 0x20AC. A character beyond U+FFFF takes two units of the text.
    text.resize(utf16.size() / 2);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * i]) |
                                        (static_cast<unsigned char>(utf16[2 * i + 1]) << 8));
    return text;
}

bool OdCodePageCodec::encode(OdCodePageId codePage, char16_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return true;
    }
    Converter* conv = isWestern(codePage) ? nullptr : converter(codePage, false);
    if (!conv) {
        // Searches the upper half of the Western table backwards: U+20AC is found at 0x80 and goes
        // out as that byte.
        for (int b = 0x80; b < 0x100; ++b)
            if (fromAnsi1252(static_cast<unsigned char>(b)) == c) {
                out.push_back(static_cast<char>(b));
                return true;
            }
        return false;
    }
    if (c >= 0xD800 && c < 0xE000)
        return false; // half of a surrogate pair has no code-page form
    char in[2] = {static_cast<char>(c & 0xff), static_cast<char>(c >> 8)};
    // The result is collected apart from out, so that a failed conversion leaves the caller's
    // string as it was.
    std::string bytes;
    if (!conv->run(in, 2, bytes, true) || bytes.empty())
        return false;
    out += bytes;
    return true;
}
