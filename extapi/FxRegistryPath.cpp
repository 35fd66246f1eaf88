#include "FxRegistryPath.h"

namespace {

struct RootName {
    const char* name;
    // Whether the bare root name, without a key after it, names the root.
    bool bareAllowed;
    HKEY root;
};

} // namespace

void SplitRegistryPath(const QString& text, HKEY& root, QString& subKey) {
    // In the order they are tested: the bare HKEY_LOCAL_MACHINE falls through to the default.
    const RootName roots[] = {
        {"HKEY_CURRENT_USER", true, HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", false, HKEY_LOCAL_MACHINE},
        {"HKEY_CLASSES_ROOT", true, HKEY_CLASSES_ROOT},
        {"HKEY_USERS", true, HKEY_USERS},
    };
    const QString path = text.startsWith(QLatin1Char('\\')) ? text.mid(1) : text;
    for (const RootName& candidate : roots) {
        const QString name = QLatin1String(candidate.name);
        if (path.startsWith(name + QLatin1Char('\\'), Qt::CaseInsensitive)) {
            root = candidate.root;
            subKey = path.mid(name.size() + 1);
            return;
        }
        if (candidate.bareAllowed && path.compare(name, Qt::CaseInsensitive) == 0) {
            root = candidate.root;
            subKey.clear();
            return;
        }
    }
    root = HKEY_LOCAL_MACHINE;
    subKey.clear();
}
