// Fuzz target for the argument parsing of the plug-in's file functions: the input picks a function
// and builds its argument chain (strings, integers, reals, points, list brackets). Every string
// names a file in a scratch folder, among them a FIFO nobody writes to, a device and a folder, so
// that any argument is taken or refused without a hang, a crash or a chain left unreleased, and
// nothing outside the scratch folder is touched.
#include "FxFakeKvt.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#define FX_TOLVANE_DECLARE(exportName) extern "C" int exportName();
FX_TOLVANE_DECLARE(SetErrMsgFlag)
FX_TOLVANE_DECLARE(FileCopy)
FX_TOLVANE_DECLARE(FileGetInfo)
FX_TOLVANE_DECLARE(FileGetAttrib)
FX_TOLVANE_DECLARE(FileFind)
FX_TOLVANE_DECLARE(FileWrBin)
FX_TOLVANE_DECLARE(RdImgLib)
FX_TOLVANE_DECLARE(HVQ_GetProfileString)
FX_TOLVANE_DECLARE(HVQ_WriteProfileString)
#undef FX_TOLVANE_DECLARE

namespace {

int (*const kFunctions[])() = {FileCopy,  FileGetInfo, FileGetAttrib,        FileFind,
                               FileWrBin, RdImgLib,    HVQ_GetProfileString, HVQ_WriteProfileString};

// The names a string argument may take, all inside the scratch folder (made absolute at start,
// so that the profile functions take them as paths, not as names in the private profile folder).
const char* const kNames[] = {"fifo",      "folder", "zero",     "plain", "plain.ini",
                              "image.lib", "new",    "folder/x", "*"};
std::vector<std::string> g_names;

QTemporaryDir* g_scratch = nullptr;

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_scratch = new QTemporaryDir;
    if (!g_scratch->isValid())
        std::abort();
    const std::string scratch = g_scratch->path().toStdString();
    for (const char* name : kNames)
        g_names.push_back(scratch + "/" + name);
    g_names.push_back(std::string());
    // An empty name means a file of the private profile folder, under the user's folders.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(variable, g_scratch->path().toLocal8Bit().constData(), 1);
    mkfifo((scratch + "/fifo").c_str(), 0600);
    mkdir((scratch + "/folder").c_str(), 0700);
    if (symlink("/dev/zero", (scratch + "/zero").c_str()) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.Reset();
    FxCallWith(SetErrMsgFlag, FxArgs().Short(input.Byte() & 1));
    int (*function)() = kFunctions[input.Byte() % (sizeof kFunctions / sizeof *kFunctions)];
    FxArgs args;
    for (int count = 0; !input.AtEnd() && count < 64; ++count) {
        const uint8_t kind = input.Byte();
        const int value = int8_t(input.Byte());
        switch (kind % 8) {
        case 0:
        case 1:
            args.Str(g_names[uint8_t(value) % g_names.size()]);
            break;
        case 2:
            args.Short(value);
            break;
        case 3:
            args.Long(value * 1000);
            break;
        case 4:
            args.Real(value / 3.0);
            break;
        case 5:
            args.Point(value, value / 2.0);
            break;
        case 6:
            args.Type(5016); // list begin
            break;
        default:
            args.Type(value & 1 ? 5017 : 5019); // list end or nil
            break;
        }
    }
    FxCallWith(function, args);
    if (fake.LiveRecords() != 0 || fake.LiveStrings() != 0 || !fake.faults.empty())
        std::abort();
    // Only regular files the functions wrote stay; the special names are left as they were.
    struct stat st {};
    if (stat(g_names[0].c_str(), &st) != 0 || !S_ISFIFO(st.st_mode) || stat(g_names[1].c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
        std::abort();
    return 0;
}
