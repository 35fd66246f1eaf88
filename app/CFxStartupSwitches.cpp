/*
 * Reads the program's arguments once, in the constructor, and keeps the outcome in members for the
 * getters. Text that is no switch names the drawing, a plain switch is applied at once, and a
 * switch that takes a value waits for the next argument that is no switch. Apply stores each value
 * and notes errors or the reason a script is refused. GetDrawingFile and GetScriptFile later
 * replace the typed name with the result of the file search, which needs the system services. The
 * addresses in m_readOnce stop that search from running twice for the same member.
 */
#include "CFxStartupSwitches.h"

#include "CFxSystemServices.h"
#include "FxStartupSwitchRows.h"
#include "FxWorkingDirectory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <iterator>

namespace {

using SwitchRow = CFxStartupSwitches::Switch;

// ParseStartupSwitch matches rows by name, while TakesValue goes by the first row with the code,
// so rows that share a code must agree on whether they take a value.
const std::vector<SwitchRow> kSwitches = {
#define FX_SWITCH_ROW(NAME, CODE, TAKES_VALUE) {NAME, CFxStartupSwitches::CODE, TAKES_VALUE},
    FX_STARTUP_SWITCHES(FX_SWITCH_ROW)
#undef FX_SWITCH_ROW
};

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxStartupSwitches", text);
}

} // namespace

CFxStartupSwitches::CFxStartupSwitches(int& argc, char** argv, const QStringList& list) {
    // This comes before the loop because SetDrawing may set the working folder while the arguments
    // are applied; afterwards it would undo that.
    SetWorkingDirPath(QString());
    int pending = kNone;
    QString pendingText;
    for (int i = 1; i < argc; ++i) {
        const QString text = ArgumentText(i, argv, list);
        if (pending == kNone) {
            // For /b run.scr plan.dwg, the switch waits, run.scr becomes the script, and plan.dwg,
            // met with nothing pending, becomes the drawing. A later drawing replaces an earlier
            // one.
            const int code = ParseStartupSwitch(text);
            if (code == kNone)
                Apply(kDrawing, text, QString());
            else if (!TakesValue(code))
                Apply(code, QString(), text);
            else {
                pending = code;
                pendingText = text;
            }
            continue;
        }
        // A switch where a value belongs is an error: it is not applied, and the
        // pending switch waits for the next argument.
        if (!text.isEmpty() && ParseStartupSwitch(text) != kNone) {
            // For /b /i run.scr, this reports /i and drops it, and run.scr still becomes the
            // script.
            m_errors
                << QStringLiteral("Invalid arguments for parameter %s").replace(QLatin1String("%s"), text);
            continue;
        }
        Apply(pending, text, pendingText);
        pending = kNone;
    }
    // A switch still waiting for its value at the end is dropped, saying so.
    if (pending != kNone)
        NoValue(pending, pendingText);
}

CFxStartupSwitches::~CFxStartupSwitches() = default;

int CFxStartupSwitches::ParseStartupSwitch(const QString& arg) {
    // A leading slash alone makes no switch: /tmp/plan.dwg matches no row, gives kNone and so
    // counts as a file name.
    if (arg.size() < 2 || (arg[0] != QLatin1Char('/') && arg[0] != QLatin1Char('-')))
        return kNone;
    const QString name = arg.mid(1);
    for (const SwitchRow& row : kSwitches) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.code;
    }
    return kNone;
}

QStringList CFxStartupSwitches::WithAbsoluteFileNames(QStringList arguments) {
    int pending = kNone;
    for (int i = 1; i < arguments.size(); ++i) {
        QString& text = arguments[i];
        const int code = ParseStartupSwitch(text);
        if (code != kNone) {
            // A switch where a value belongs leaves the pending switch waiting, as parsing does.
            if (pending == kNone && TakesValue(code))
                pending = code;
            continue;
        }
        // Values of other switches stay as typed even when a file of that name happens to exist,
        // because they are not file names.
        const bool namesFile = pending == kNone || pending == kScript || pending == kDrawing;
        pending = kNone;
        // The test runs against the sender's current folder. A name that is no file there is left
        // alone, so the receiver can still search for it.
        const QFileInfo info(text);
        if (namesFile && !text.isEmpty() && info.isRelative() && info.isFile())
            text = info.absoluteFilePath();
    }
    return arguments;
}

const std::vector<CFxStartupSwitches::Switch>& CFxStartupSwitches::Switches() {
    return kSwitches;
}

bool CFxStartupSwitches::TakesValue(int code) {
    for (const SwitchRow& row : kSwitches) {
        if (row.code == code)
            return row.takesValue;
    }
    return false;
}

QString CFxStartupSwitches::ArgumentText(int index, char** argv, const QStringList& list) const {
    if (argv) {
        // Qt's list is preferred because it is already decoded; argv is decoded with the local
        // 8-bit encoding only for an index beyond that list.
        const QStringList qtArguments = QCoreApplication::arguments();
        if (index < qtArguments.size())
            return qtArguments.at(index);
        return argv[index] ? QString::fromLocal8Bit(argv[index]) : QString();
    }
    return index < list.size() ? list.at(index) : QString();
}

void CFxStartupSwitches::Apply(int code, const QString& value, const QString& switchText) {
    // The first refusal stands and later ones do not replace it. For /b a.scr /m b.scr, the second
    // call finds a.scr stored, writes the refusal naming both, and then stores b.scr below. A bare
    // empty argument comes with no switch text and therefore adds no error.
    if (code == kScript && value.isEmpty() && m_scriptRefusal.isEmpty())
        m_scriptRefusal =
            Tr("The start-up switch %1 names a script with an empty name: nothing was run.").arg(switchText);
    else if (code == kScript && !m_scriptFile.isEmpty() && m_scriptRefusal.isEmpty())
        m_scriptRefusal =
            Tr("The start-up switches name two scripts, %1 and %2: a start runs one script, and "
               "nothing was run.")
                .arg(m_scriptFile, value);
    else if (code != kScript && TakesValue(code) && value.isEmpty() && !switchText.isEmpty())
        m_errors << Tr("The start-up switch %1 is given an empty value.").arg(switchText);
    switch (code) {
    case kScript:
        m_scriptFile = value;
        break;
    case kT:
        m_t = value;
        break;
    case kC:
        m_c = value;
        break;
    case kV:
        m_v = value;
        break;
    case kS:
        // Empty parts are kept: A;;B gives three entries, and an empty value gives one empty
        // entry.
        m_s = value.split(QLatin1Char(';'));
        break;
    case kR:
        m_r = true;
        break;
    case kNoLogo:
        m_noLogo = true;
        break;
    case kProfile:
        m_profileName = value;
        break;
    case kNoSsm:
        m_noSsm = true;
        break;
    case kSet:
        m_set = value;
        break;
    case kW:
        m_w = value;
        break;
    case kPl:
        m_pl = value;
        break;
    case kIgnoreAsserts:
        // Asserts are ignored from the start, so this switch matters only after one that shows
        // them; the last of the two wins.
        m_ignoreAllAsserts = true;
        break;
    case kShowAsserts:
        m_ignoreAllAsserts = false;
        break;
    case kDrawing:
        SetDrawing(value);
        break;
    case kIconic:
        m_iconic = true;
        break;
    case kEmbedding:
        m_embedding = true;
        break;
    case kPerfMon:
        m_perfMon = true;
        break;
    default:
        break;
    }
}

void CFxStartupSwitches::NoValue(int code, const QString& switchText) {
    if (code == kScript) {
        // A refusal noted earlier in the arguments is the one reported.
        if (m_scriptRefusal.isEmpty())
            m_scriptRefusal = Tr("The start-up switch %1 names no script: nothing was run.").arg(switchText);
        return;
    }
    m_errors << Tr("The start-up switch %1 has no value: it is ignored.").arg(switchText);
}

void CFxStartupSwitches::SetDrawing(const QString& name) {
    m_drawingFile = name;
    // A drawing that exists makes its folder the working folder at once, so that
    // relative names given with it resolve next to it.
    const QFileInfo info(name);
    if (!name.isEmpty() && info.exists())
        SetWorkingDirPath(info.absolutePath());
}

QString CFxStartupSwitches::Resolve(QString& member, const char* missingText) {
    // The mark is the member's address, not its text, so it still holds after the name has been
    // replaced by the found path. An empty name is returned without a search.
    if (m_readOnce.count(&member) || member.isEmpty())
        return member;
    // Without the system services (the second-instance test in main) the name
    // stays as typed and is not marked as read.
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return member;
    const QString found = services->FindFile(member, false, nullptr, 0);
    // A script that cannot be found, and the drawing a batch names that cannot be, keep their names:
    // the batch says that it cannot read them and why, and ends, with no box that nobody answers.
    if (found.isEmpty() && (!missingText || HasScriptFile())) {
        // A null missingText marks the script. Setting the mark here makes later calls return the
        // typed name without searching again.
        m_readOnce.insert(&member);
        return member;
    }
    // The message needs the typed name, so it is built before member is overwritten. With nothing
    // found, member then becomes empty, and later calls return that without a second box.
    if (found.isEmpty())
        services->MessageBox(Tr(missingText).replace(QLatin1String("%1"), member), Tr("Error"), 0);
    member = found;
    m_readOnce.insert(&member);
    return member;
}

QString CFxStartupSwitches::GetDrawingFile() {
    return Resolve(m_drawingFile, "Cannot find drawing %1.");
}

QString CFxStartupSwitches::GetScriptFile() {
    return Resolve(m_scriptFile, nullptr);
}

// The set is mutable so that const getters can record the read; the value itself passes through
// unchanged.
template <class T> const T& CFxStartupSwitches::MarkRead(const T& member) const {
    m_readOnce.insert(&member);
    return member;
}

bool CFxStartupSwitches::IsNoLogo() const {
    return MarkRead(m_noLogo);
}
bool CFxStartupSwitches::IsIconic() const {
    return MarkRead(m_iconic);
}
QString CFxStartupSwitches::GetProfileName() const {
    return MarkRead(m_profileName);
}
bool CFxStartupSwitches::IsIgnoreAllAsserts() const {
    return MarkRead(m_ignoreAllAsserts);
}
bool CFxStartupSwitches::IsPerfMon() const {
    return MarkRead(m_perfMon);
}
bool CFxStartupSwitches::IsEmbedding() const {
    return MarkRead(m_embedding);
}
bool CFxStartupSwitches::IsR() const {
    return MarkRead(m_r);
}
bool CFxStartupSwitches::IsNoSsm() const {
    return MarkRead(m_noSsm);
}
QString CFxStartupSwitches::GetT() const {
    return MarkRead(m_t);
}
QString CFxStartupSwitches::GetC() const {
    return MarkRead(m_c);
}
QString CFxStartupSwitches::GetV() const {
    return MarkRead(m_v);
}
QStringList CFxStartupSwitches::GetS() const {
    return MarkRead(m_s);
}
QString CFxStartupSwitches::GetSet() const {
    return MarkRead(m_set);
}
QString CFxStartupSwitches::GetW() const {
    return MarkRead(m_w);
}
QString CFxStartupSwitches::GetPl() const {
    return MarkRead(m_pl);
}
