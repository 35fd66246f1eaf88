#include "CODASystemServices.h"

#include "CFxApplication.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxStatusBarImpl.h"
#include "CFxSdkMessageTexts.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"

#include "OdAssert.h"
#include "FxRegularFileQt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QWindow>
#include <limits>

namespace {

// Seconds since 1970 as the unsigned 32-bit number of the SDK's file times; a
// time outside that range gives the largest one.
OdInt64 UnsignedSeconds(const QDateTime& time) {
    const qint64 seconds = time.isValid() ? time.toSecsSinceEpoch() : -1;
    const qint64 largest = std::numeric_limits<quint32>::max();
    return seconds < 0 || seconds > largest ? largest : seconds;
}

// Shows "Loading <name>..." in the status bar while a module loads, with the
// SDK's assertion hook taken off; both come back when the load ends, also when
// it throws.
class ModuleLoadScope {
public:
    explicit ModuleLoadScope(const OdString& name) {
        FindStatusBar();
        if (m_statusBar) {
            m_savedText = m_statusBar->GetText(true);
            const QString text = QCoreApplication::translate("CODASystemServices", "Loading %1...")
                                     .arg(CFxString(name).toQString(), 0, QLatin1Char(' '));
            m_statusBar->SetText(text, true);
            Repaint();
        }
        m_savedAssert = odSetAssertFunc(nullptr);
    }
    ~ModuleLoadScope() {
        odSetAssertFunc(m_savedAssert);
        if (m_statusBar) {
            m_statusBar->SetText(m_savedText, true);
            Repaint();
        }
    }
    ModuleLoadScope(const ModuleLoadScope&) = delete;
    ModuleLoadScope& operator=(const ModuleLoadScope&) = delete;

private:
    void FindStatusBar() {
        CFxSystemServices* services = GetFxSystemServices();
        CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
        if (!frame)
            return;
        m_statusBar = frame->GetFxStatusBar();
        CFxApplication* app = GetFxApplication();
        if (app && app->GetMainWindow())
            m_statusBarWidget = app->GetMainWindow()->GetStatusBar();
    }
    // The load blocks the event loop: paint the text now so that it is seen. Before the window's
    // first exposure nothing can be seen, and a paint then would only delay the first frame.
    void Repaint() {
        if (!m_statusBarWidget)
            return;
        const QWindow* window = m_statusBarWidget->window()->windowHandle();
        if (window && window->isExposed())
            m_statusBarWidget->repaint();
    }

    CFxStatusBar* m_statusBar = nullptr;
    QWidget* m_statusBarWidget = nullptr;
    CFxString m_savedText;
    OdAssertFuncType m_savedAssert = nullptr;
};

} // namespace

OdStreamBufPtr CODASystemServices::createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                                              Oda::FileShareMode shareMode,
                                              Oda::FileCreationDisposition disposition) {
    // Sharing is advisory on this platform; the SDK's file stream honours access and disposition
    // and reports an empty name and a failed open with their codes.
    return OdRxSystemServices::createFile(fileName, accessMode, shareMode, disposition);
}

bool CODASystemServices::accessFile(const OdString& fileName, int accessMode) {
    const QString name = CFxString(fileName).toQString();
    // Only a regular file is a drawing or a support file; opening a FIFO would block.
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return false;
    QFile file(name);
    const bool read = (accessMode & Oda::kFileRead) != 0;
    const bool write = (accessMode & Oda::kFileWrite) != 0;
    if (!read && !write)
        return false;
    QIODevice::OpenMode mode = read && write ? QIODevice::ReadWrite | QIODevice::Append
                               : write       ? QIODevice::WriteOnly | QIODevice::Append
                                             : QIODevice::ReadOnly;
    if (!FxOpenRegularFile(file, mode))
        return false;
    file.close();
    return true;
}

OdInt64 CODASystemServices::getFileCTime(const OdString& fileName) {
    const QFileInfo info(CFxString(fileName).toQString());
    if (!info.exists())
        return -1;
    // The birth time where the file system keeps one, else the last status change.
    const QDateTime born = info.birthTime();
    return UnsignedSeconds(born.isValid() ? born : info.metadataChangeTime());
}

OdInt64 CODASystemServices::getFileMTime(const OdString& fileName) {
    const QFileInfo info(CFxString(fileName).toQString());
    return info.exists() ? UnsignedSeconds(info.lastModified()) : -1;
}

OdInt64 CODASystemServices::getFileSize(const OdString& fileName) {
    const QFileInfo info(CFxString(fileName).toQString());
    return info.exists() ? info.size() : -1;
}

OdString CODASystemServices::formatMessage(unsigned int code, va_list* args) {
    return CFxSdkMessageTexts::Format(code, args);
}

OdCodePageId CODASystemServices::systemCodePage() const {
    if (CFxSystemServices* services = GetFxSystemServices())
        return services->GetSystemCodePage();
    return OdRxSystemServices::systemCodePage();
}

OdRxModulePtr CODASystemServices::loadModule(const OdString& moduleFileName, bool silent) {
    const auto cached = m_modules.find(moduleFileName);
    if (cached != m_modules.end())
        return OdRxModulePtr(cached->second);
    OdRxModulePtr module = LoadUncached(moduleFileName, silent);
    m_modules[moduleFileName] = module.get();
    return module;
}

OdRxModulePtr CODASystemServices::LoadUncached(const OdString& moduleFileName, bool silent) {
    ModuleLoadScope scope(moduleFileName);
    return OdRxSystemServices::loadModule(moduleFileName, silent);
}

void CODASystemServices::unloadModule(OdRxModule* module) {
    if (module) {
        m_modules.erase(module->moduleName());
        // The name asked for and the name the module reports may differ: every
        // entry of this module goes, so that the cache never hands it out again.
        for (auto it = m_modules.begin(); it != m_modules.end();)
            it = it->second == module ? m_modules.erase(it) : std::next(it);
    }
    OdRxSystemServices::unloadModule(module);
}

OdString CODASystemServices::findModule(const OdString& moduleFileName) {
    return CFxString(OdRxSystemServices::findModule(moduleFileName));
}

void CODASystemServices::warning(const OdString& message) {
    CFxString text = CFxString(message) + CFxString(u"\n");
    text.replace(CFxString(u"AcDb"), CFxString());
    text.replace(CFxString(u"AUDIT"), CFxString(u"CHECK"));
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(text, nullptr);
}
