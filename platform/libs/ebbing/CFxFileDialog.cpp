#include "CFxFileDialog.h"

#include "CFxBoxes.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxScriptedAnswers.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const int kRtNorm = 5100;
const int kRtError = -5001;
const int kRtCancel = -5002;

struct DialogState {
    bool created = false;
    QString lastFolder;
    CFxFileDialog::Runner runner;
};

DialogState& state() {
    static DialogState s;
    return s;
}

} // namespace

namespace {

// Return on a full path of an existing file, typed while the dialog shows that file's folder,
// opens the file: the dialog's completer would otherwise take the Return and clear the line.
class TypedPathOpener : public QObject {
public:
    TypedPathOpener(QFileDialog& dialog, QLineEdit* edit) : m_dialog(dialog), m_edit(edit) {}
    const QString& Path() const { return m_path; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !m_edit)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QString typed = m_edit->text().trimmed();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !QDir::isAbsolutePath(typed) ||
            !QFileInfo(typed).isFile())
            return QObject::eventFilter(watched, event);
        m_path = QFileInfo(typed).absoluteFilePath();
        static_cast<QDialog&>(m_dialog).done(QDialog::Accepted);
        return true;
    }

private:
    QFileDialog& m_dialog;
    QPointer<QLineEdit> m_edit;
    QString m_path;
};

// The dialog adds the default suffix only to a name without a dot anywhere in its path, so a
// full path through a folder with a dot in its name stayed without one; a bare name gets it.
QStringList WithDefaultSuffix(QStringList files, const QString& suffix) {
    if (suffix.isEmpty())
        return files;
    for (QString& file : files) {
        const QFileInfo info(file);
        if (!info.isDir() && !info.fileName().isEmpty() && !info.fileName().contains(QLatin1Char('.')))
            file += QLatin1Char('.') + suffix;
    }
    return files;
}

} // namespace

FxFileDialogAnswer CFxFileDialog::RunQtDialog(const FxFileDialogRequest& request) {
    FxFileDialogAnswer answer;
    if (CFxScriptedAnswers::IsUnattended()) {
        CFxScriptedAnswers::ReportUnattended(request.caption, QFileDialog::tr("Cancel"));
        return answer;
    }
    if (CFxScriptedAnswers::IsHeadless())
        return answer;
    QFileDialog dialog(nullptr, request.caption, request.directory);
    // The file-path request of the command modules asks with type 2 for a file to open and with
    // type 4 for one to save; other requests may name any file.
    dialog.setFileMode(request.multipleFiles ? QFileDialog::ExistingFiles
                       : request.type == 2   ? QFileDialog::ExistingFile
                                             : QFileDialog::AnyFile);
    if (request.type == 4)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setNameFilters(request.nameFilters);
    if (request.selectedFilter >= 0 && request.selectedFilter < request.nameFilters.size())
        dialog.selectNameFilter(request.nameFilters[request.selectedFilter]);
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    TypedPathOpener opener(dialog, edit);
    if (edit && request.type != 4) {
        edit->installEventFilter(&opener);
        if (QCompleter* completer = edit->completer())
            completer->popup()->installEventFilter(&opener);
    }
    if (dialog.exec() == QDialog::Accepted) {
        answer.files = opener.Path().isEmpty() ? dialog.selectedFiles() : QStringList{opener.Path()};
        if (request.type == 4)
            answer.files = WithDefaultSuffix(answer.files, request.defaultSuffix);
        answer.selectedFilter = request.nameFilters.indexOf(dialog.selectedNameFilter());
    }
    return answer;
}

namespace {

// Where a dialog starts: the folder of the last choice; before any, the folder of the active
// drawing's file; else the process's current folder.
QString StartFolder(const DialogState& s) {
    if (!s.lastFolder.isEmpty())
        return s.lastFolder;
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    const QString file = database ? QString::fromStdU16String(database->getFilename().str()) : QString();
    if (file.isEmpty())
        return QString();
    const QFileInfo info(file);
    return info.dir().exists() ? info.absolutePath() : QString();
}

// Shows the dialog; the chosen files, or none when cancelled.
QStringList run(bool multiple, int type, const CFxString& caption, const CFxString& defaultExtension,
                const CFxString& filter, int* index, int flags) {
    DialogState& s = state();
    if (!s.created)
        return QStringList();
    FxFileDialogRequest request;
    request.caption = caption;
    request.directory = StartFolder(s);
    request.defaultSuffix = QString(defaultExtension).remove(QRegularExpression(QStringLiteral("^\\.")));
    request.nameFilters = CFxFileDialog::ToNameFilters(filter);
    request.selectedFilter = index ? *index : 0;
    request.multipleFiles = multiple;
    request.type = type;
    request.flags = flags;
    // Who answers is named before a runner (the test aid) may answer in the person's place.
    CFxBoxes::Ask(FxBox::FileDialog, caption);
    const FxFileDialogAnswer answer = s.runner ? s.runner(request) : CFxFileDialog::RunQtDialog(request);
    if (!answer.files.isEmpty()) {
        s.lastFolder = QFileInfo(answer.files.first()).absolutePath();
        if (index && answer.selectedFilter >= 0)
            *index = answer.selectedFilter;
    }
    return answer.files;
}

} // namespace

void CFxFileDialog::Create() {
    state().created = true;
}

void CFxFileDialog::Destroy() {
    state().created = false;
    state().lastFolder.clear();
}

bool CFxFileDialog::IsCreated() {
    return state().created;
}

int CFxFileDialog::GetFileNames(CFxUserIO::_FileNameRetVal*, std::vector<CFxString>* names, HWND,
                                CFxUserIO::_FileNameType type, const CFxString& caption,
                                const CFxString& defaultExtension, const CFxString& filter, const CFxString&,
                                int* index, CFxString*, CFxUserIO::_FileNameFlags flags, OdCodePageId**) {
    if (!names)
        return kRtError;
    const QStringList files = run(true, type, caption, defaultExtension, filter, index, flags);
    for (const QString& file : files)
        names->push_back(CFxString(file));
    return files.isEmpty() ? kRtCancel : kRtNorm;
}

int CFxFileDialog::GetFileName(CFxUserIO::_FileNameRetVal*, CFxString* name, HWND,
                               CFxUserIO::_FileNameType type, const CFxString& caption,
                               const CFxString& defaultExtension, const CFxString& filter, const CFxString&,
                               int* index, CFxString*, CFxUserIO::_FileNameFlags flags, OdCodePageId**) {
    if (!name)
        return kRtError;
    const QStringList files = run(false, type, caption, defaultExtension, filter, index, flags);
    if (files.isEmpty())
        return kRtCancel;
    *name = CFxString(files.first());
    return kRtNorm;
}

QStringList CFxFileDialog::ToNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QRegularExpression(QStringLiteral("[&|]")));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ').trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        // Qt reads the patterns from the last parentheses, so the description keeps none of its own.
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    if (filters.isEmpty() && !filter.trimmed().isEmpty())
        filters << filter.trimmed().split(';', Qt::SkipEmptyParts).join(' ');
    return filters;
}

void CFxFileDialog::SetRunner(Runner runner) {
    state().runner = std::move(runner);
}
