/*
 * Runs the typed profile command: it asks for an option word, looks it up in a table of keywords,
 * prompts and manager operations, asks for that option's values and prints what came of it. The
 * values travel from the prompts to the operation as a list in prompt order, so a row's prompts
 * and its lambda's indexes belong together. Listing has no operation and is handled apart. The
 * operations return integer codes, which are turned into text here, and an ended input leaves by
 * an OdEdCancel exception rather than by a code. The same names are also available as a plain
 * report.
 */
#include "FxProfileCommand.h"

#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "OdEdCancel.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
constexpr int kRtNorm = 5100;
// The manager's codes of files that could not be changed and of a name that cannot be a profile's.
constexpr int kFilesFailed = 366;
constexpr int kBadName = 368;

QString Tr(const char* text) {
    return QCoreApplication::translate("FxProfileCommand", text);
}

void Print(OdEdCommandContext* context, const QString& text) {
    // A null context, or an input object that is not a CFxUserIO, gives null here, so the text
    // goes to the static command-line writer instead of being lost.
    auto* io = dynamic_cast<CFxUserIO*>(context ? context->userIO() : nullptr);
    if (io)
        io->Write(CFxString(text));
    else
        CFxUserIO::WriteToCommandLine(CFxString(text));
}

// One answer, blanks kept; an empty answer or a cancel ends the command. Each prompt starts a
// line of its own.
CFxString Ask(OdEdCommandContext* context, const QString& text) {
    const QString prompt = QLatin1Char('\n') + text;
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    // CFxUserIO reports through a return code and an out-parameter, so both a code other than
    // kRtNorm and an empty answer have to be turned into the exception here.
    if (auto* fx = dynamic_cast<CFxUserIO*>(io)) {
        CFxString answer;
        if (fx->GetString(true, CFxString(prompt), CFxString(), answer, nullptr, nullptr) != kRtNorm ||
            answer.isEmpty())
            throw OdEdCancel();
        return answer;
    }
    if (!io)
        throw OdEdCancel();
    // Any other input object is told by the flag to throw on an empty answer itself, so no check
    // follows.
    return CFxString(io->getString(CFxString(prompt).toOdString(), OdEdUserIO::kInpThrowEmpty));
}

using Values = QVector<CFxString>;
using Operation = int (*)(CFxProfileManager&, const Values&);

// One option: its keyword, the prompts of its values and the manager operation they feed.
struct ProfileOption {
    // Kept untranslated, as are the prompts: the table is static, and FxRunProfileCommand
    // translates each prompt when it asks.
    const char* keyword;
    const char* prompts[3];
    // Null marks the option that only lists. Otherwise it indexes the values without checking, so
    // a row needs a prompt for each index its lambda uses.
    Operation run;
};

// An unknown name gives an empty description, so Copy and Rename still reach the manager, whose
// code then tells the outcome.
CFxString DescriptionOf(CFxProfileManager& manager, const CFxString& name) {
    CFxProfile* profile = manager.FindProfile(name);
    return profile ? profile->GetDescription() : CFxString();
}

// Paths are left out only for a prefix of "NoPaths" of two letters or more, in any case: "no" and
// "_NoPaths" give false, while "n", "Paths" and an unrelated word give true.
bool IncludesPaths(const CFxString& answer) {
    QString text = answer.toQString().trimmed();
    if (text.startsWith(QLatin1Char('_')))
        text.remove(0, 1);
    return !QStringLiteral("NOPATHS").startsWith(text, Qt::CaseInsensitive) || text.size() < 2;
}

// Copy and Rename take the new name as v[0] and the existing one as v[1], which is why the
// description is looked up by v[1].
const ProfileOption kOptions[] = {
    {"List", {}, nullptr},
    {"Current",
     {"Enter profile name: "},
     [](CFxProfileManager& m, const Values& v) { return m.SetCurrentProfileByName(v[0]); }},
    {"Copy",
     {"Enter name of new profile: ", "Enter profile to copy: "},
     [](CFxProfileManager& m, const Values& v) { return m.CopyProfile(v[0], v[1], DescriptionOf(m, v[1])); }},
    {"Rename",
     {"Enter new profile name: ", "Enter profile to rename: "},
     [](CFxProfileManager& m, const Values& v) {
         return m.RenameProfile(v[0], v[1], DescriptionOf(m, v[1]));
     }},
    {"Delete",
     {"Enter profile name: "},
     [](CFxProfileManager& m, const Values& v) { return m.DeleteProfile(v[0]); }},
    {"Export",
     {"Enter profile name: ", "Enter file name: "},
     [](CFxProfileManager& m, const Values& v) { return m.ExportProfile(v[0], v[1]); }},
    {"Import",
     {"Enter profile name: ", "Enter file name: ", "Include path information? [Paths/NoPaths]: "},
     [](CFxProfileManager& m, const Values& v) {
         return m.ImportProfile(v[0], v[1], CFxString(), IncludesPaths(v[2]));
     }},
    {"Reset",
     {"Enter profile name: "},
     [](CFxProfileManager& m, const Values& v) { return m.ResetProfile(v[0]); }},
    {"Save",
     {"Enter profile name: "},
     [](CFxProfileManager& m, const Values& v) { return m.SaveProfile(v[0]); }},
};

// The option a typed word names: the whole keyword or a prefix that fits only one, with or
// without the leading "_"; null when none fits.
const ProfileOption* FindOption(QString word) {
    if (word.startsWith(QLatin1Char('_')))
        word.remove(0, 1);
    if (word.isEmpty())
        return nullptr;
    const ProfileOption* found = nullptr;
    for (const ProfileOption& option : kOptions) {
        const QString keyword = QString::fromLatin1(option.keyword);
        if (keyword.compare(word, Qt::CaseInsensitive) == 0)
            return &option;
        if (keyword.startsWith(word, Qt::CaseInsensitive)) {
            // A second match makes the word ambiguous: "Re" fits both Rename and Reset and gives
            // null, while "Ren" gives Rename.
            if (found)
                return nullptr;
            found = &option;
        }
    }
    return found;
}

QString ListText(CFxProfileManager& manager) {
    OdArray<CFxString> names;
    manager.GetProfileNames(names);
    CFxProfile* current = manager.GetCurrentProfile();
    QStringList lines;
    for (unsigned i = 0; i < names.size(); ++i) {
        // The current profile is recognised by name; without one no line gets the star.
        const bool isCurrent = current && current->GetName() == names[i];
        lines << (isCurrent ? QStringLiteral("* ") : QStringLiteral("  ")) + names[i].toQString();
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace

QString FxProfileResultText(int code) {
    switch (code) {
    case 0:
        return Tr("done");
    case 359:
        return Tr("No such profile");
    case 363:
        return Tr("The profile is the current one");
    case 366:
        return Tr("The profile files could not be changed");
    case 367:
        return Tr("The file is not a profile");
    case kBadName:
        return Tr("The name cannot be a profile's");
    default:
        // Remaining codes are looked up as library error codes. eCantOpenFile also ends here when
        // the manager has no failure text to offer.
        return CFxString(odFormatMessage(static_cast<unsigned>(code))).toQString();
    }
}

void FxRunProfileCommand(OdEdCommandContext* context, CFxProfileManager& manager) {
    const CFxString word =
        Ask(context, Tr("Enter an option [List/Current/Copy/Rename/Delete/Export/Import/Reset/Save]: "));
    const ProfileOption* option = FindOption(word.toQString());
    if (!option) {
        Print(context, Tr("Invalid option keyword."));
        return;
    }
    if (!option->run) {
        Print(context, ListText(manager));
        return;
    }
    Values values;
    // All values are gathered before the operation runs, so a cancel at a later prompt leaves the
    // manager untouched. Unused prompt slots are null and skipped.
    for (const char* prompt : option->prompts)
        if (prompt)
            values << Ask(context, Tr(prompt));
    const int code = option->run(manager, values);
    // A profile file that could not be written or read is named with the reason, and a name that
    // cannot be a profile's says what is wrong with it.
    const QString failure = manager.GetFileFailure().toQString();
    // Only these codes let the manager's own text replace the general one; code 359, for example,
    // prints "No such profile" whatever that text holds.
    const bool told = code == static_cast<int>(eCantOpenFile) || code == kFilesFailed || code == kBadName;
    Print(context, told && !failure.isEmpty() ? failure : FxProfileResultText(code));
}

QStringList FxProfilesReport(CFxProfileManager& manager) {
    OdArray<CFxString> names;
    manager.GetProfileNames(names);
    QStringList lines;
    for (unsigned i = 0; i < names.size(); ++i)
        lines << QStringLiteral("profile: ") + names[i].toQString();
    CFxProfile* current = manager.GetCurrentProfile();
    // This line is present even without a current profile, with nothing after the colon.
    lines << QStringLiteral("current: ") + (current ? current->GetName().toQString() : QString());
    lines << QStringLiteral("appdata: ") + manager.GetUserAppDataFolder(false).toQString();
    return lines;
}

void FxModuleRunProfileCommand(OdEdCommandContext* context) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* manager = services ? services->GetProfileManager() : nullptr;
    // The command takes the manager by reference, so a missing one has to stop here; it ends the
    // command the way a cancelled prompt does.
    if (!manager)
        throw OdEdCancel();
    FxRunProfileCommand(context, *manager);
}
