/*
 * Implements the dialogs object as a recorder. The operation list expands into one override per
 * operation, and each hands its position and arguments to Answer, which builds a line in a Call,
 * sends it to the hook and works out the status. Text kept in m_text by one operation is handed
 * back by a later one on the same object, while the hook is shared by all objects.
 */
#include "CFxKVTDialogs.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr int kVersion = 1;

FxKVTDialogsHook* g_hook = nullptr;

void Record(const std::string& line) {
    if (g_hook)
        g_hook->calls.push_back(line);
}

// Needs a zero-terminated text that is not null. 0xE9, for example, takes the two-byte branch and
// gives C3 A9.
std::string Utf8(const char16_t* text) {
    std::string out;
    for (; *text; ++text) {
        const char32_t c = *text;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// One call as it is recorded, with the text buffer it carries, if any.
struct Call {
    std::string line;
    char16_t* buffer = nullptr;
    bool hasBuffer = false;
    // Set by a buffer so that the next integer is taken as its size: for operation 18 with 4, a
    // key, a buffer and 10, size becomes 10, not 4.
    bool sizeNext = false;
    int size = 0;
    const char16_t* lastText = nullptr;

    void Add(int value) {
        if (sizeNext) {
            size = value;
            sizeNext = false;
        }
        line += " " + std::to_string(value);
    }
    void Add(const char16_t* text) {
        line += text ? " \"" + Utf8(text) + "\"" : std::string(" null");
        if (text)
            lastText = text;
    }
    void Add(char16_t* target) {
        buffer = target;
        hasBuffer = true;
        sizeNext = true;
        line += " buffer";
    }
};

class RecordingDialogs final : public CFxKVTDialogs {
public:
    int Version() const override { return kVersion; }
    void SetDocument(CFxDocument* document) override { Wire(1, document); }
    void SetDialogData(void* data) override { Wire(2, data); }
    void SetApi(CFxAPI* api) override { Wire(3, api); }
    void SetImages(CFxImages* images) override { Wire(4, images); }

#define FX_KVT_DIALOGS_DEFINE(name, position, n, ...)                                                        \
    int name(FX_API_PARAMS_##n(__VA_ARGS__)) override {                                                      \
        return Answer(position FX_KVT_COMMA_##n(__VA_ARGS__));                                               \
    }
// Each helper brings its own leading comma, so that an operation without arguments becomes
// Answer(14) with no stray comma.
#define FX_KVT_COMMA_0()
#define FX_KVT_COMMA_1(...) , a1
#define FX_KVT_COMMA_2(...) , a1, a2
#define FX_KVT_COMMA_3(...) , a1, a2, a3
#define FX_KVT_COMMA_4(...) , a1, a2, a3, a4
#define FX_KVT_COMMA_5(...) , a1, a2, a3, a4, a5
#define FX_KVT_COMMA_6(...) , a1, a2, a3, a4, a5, a6
#define FX_KVT_COMMA_7(...) , a1, a2, a3, a4, a5, a6, a7
    FX_KVT_DIALOGS_OPERATIONS(FX_KVT_DIALOGS_DEFINE)

private:
    void Wire(int position, const void* target) {
        Record(std::to_string(position) + (target ? " set" : " null"));
    }

    // Records the call, keeps its text, fills its buffer with the last text kept: 5100 (-5001 for a
    // missing buffer).
    template <class... Args> int Answer(int position, Args... args) {
        // The fold below adds the arguments from left to right, which sizeNext relies on to pair a
        // buffer with its size.
        Call call;
        call.line = std::to_string(position);
        (call.Add(args), ...);
        // Recorded before the status is decided, so calls that answer -5001 appear as well.
        Record(call.line);
        // An operation that answers into a buffer of some size has nowhere to put it without one.
        if (call.hasBuffer && !call.buffer && call.size > 0)
            return kRtError;
        // One place is held back for the zero: "abcdef" into a size of 4 gives "abc". The check
        // for a positive size also keeps size - 1 from going negative.
        if (call.buffer && call.size > 0) {
            const std::size_t count = std::min(m_text.size(), static_cast<std::size_t>(call.size - 1));
            std::copy(m_text.begin(), m_text.begin() + static_cast<std::ptrdiff_t>(count), call.buffer);
            call.buffer[count] = 0;
        } else if (call.lastText) {
            // Reached only when no buffer was filled, so the key given to operation 18 along with
            // a usable buffer does not replace the kept text.
            m_text = call.lastText;
        }
        return kRtNorm;
    }

    std::u16string m_text;
};

} // namespace

CFxKVTDialogs* CreateKVTDialogs() {
    Record("create");
    if (g_hook && g_hook->failCreate)
        return nullptr;
    return new (std::nothrow) RecordingDialogs;
}

void DeleteKVTDialogs(CFxKVTDialogs* dialogs) {
    Record(dialogs ? "delete" : "delete null");
    // The base's destructor is protected and not virtual, so the object must be deleted as the
    // type CreateKVTDialogs made.
    delete static_cast<RecordingDialogs*>(dialogs);
}

void SetKVTDialogsHook(FxKVTDialogsHook* hook) {
    g_hook = hook;
}
