// Start-up switches: turns the program's arguments into the drawing, script and
// profile to use and a set of flags. One instance lives in the application object;
// the main window builds a short-lived one from arguments forwarded by a second
// instance.
#pragma once

#include <QString>
#include <QStringList>
#include <set>
#include <vector>

class CFxStartupSwitches {
public:
    // Switch codes; 0 means the argument is no switch. "b" and "m" share code 1.
    enum Code {
        kNone = 0,
        kScript = 1,
        kT = 2,
        kC = 3,
        kV = 4,
        kS = 5,
        kR = 6,
        kNoLogo = 7,
        kProfile = 8,
        kNoSsm = 9,
        kSet = 10,
        kW = 11,
        kPl = 12,
        kIgnoreAsserts = 13,
        kShowAsserts = 14,
        kDrawing = 15,
        kIconic = 16,
        kEmbedding = 17,
        kPerfMon = 18,
    };

    // argv may be null: the arguments are then taken from `list` (program path first).
    CFxStartupSwitches(int& argc, char** argv, const QStringList& list);
    virtual ~CFxStartupSwitches();

    static int ParseStartupSwitch(const QString& arg);
    // The arguments (program path first) with every file argument - a drawing or the
    // value of "b", "m" or "d" - that names an existing file relative to the current
    // folder replaced by its absolute path. Arguments forwarded to a running instance
    // must not depend on the sender's working folder.
    static QStringList WithAbsoluteFileNames(QStringList arguments);
    static bool TakesValue(int code);
    // Every switch the program knows, as its table (FxStartupSwitchRows.h) holds it: the name
    // written after "/" or "-", its code and whether it takes a value.
    struct Switch {
        const char* name;
        int code;
        bool takesValue;
    };
    static const std::vector<Switch>& Switches();

    // Resolved through the support-file search at most once; a drawing that cannot be found is
    // reported once and then reads as empty, except in a start that names a script (a batch),
    // where it keeps its name for the batch to say why it cannot be opened.
    QString GetDrawingFile();
    // A script that cannot be found keeps its name as given: the batch that runs it says that it
    // cannot read it and why, naming it, and ends (no box, which nobody behind a batch answers).
    QString GetScriptFile();
    // Forgets the script, once it has been run.
    void ClearScriptFile() { m_scriptFile.clear(); }
    // Whether a script was given and has not been run, without looking for its file.
    bool HasScriptFile() const { return !m_scriptFile.isEmpty(); }

    bool IsNoLogo() const;
    bool IsIconic() const;
    QString GetProfileName() const;
    bool IsIgnoreAllAsserts() const;
    bool IsPerfMon() const;
    bool IsEmbedding() const;
    bool IsR() const;
    bool IsNoSsm() const;
    QString GetT() const;
    QString GetC() const;
    QString GetV() const;
    QStringList GetS() const;
    QString GetSet() const;
    QString GetW() const;
    QString GetPl() const;

    // What was made of arguments that could not be taken as given, one sentence each: a switch
    // where a value belongs ("Invalid arguments for parameter /i"), a switch at the end without its
    // value, a switch given an empty value. The start says them and goes on.
    QStringList GetErrors() const { return m_errors; }
    // Why a start that names a script runs nothing: its script switch ("b" or "m") names no script
    // (the switch comes last, or its value is empty), or a second script follows the first. A batch
    // nobody sees must not become a session that never ends, nor run one of two scripts unsaid.
    // Empty when the start goes on.
    QString GetScriptRefusal() const { return m_scriptRefusal; }

private:
    QString ArgumentText(int index, char** argv, const QStringList& list) const;
    void Apply(int code, const QString& value, const QString& switchText);
    // The switch at the end, whose value never came.
    void NoValue(int code, const QString& switchText);
    void SetDrawing(const QString& name);
    QString Resolve(QString& member, const char* missingText);
    template <class T> const T& MarkRead(const T& member) const;

    QString m_scriptFile;
    QString m_t;
    QString m_c;
    QString m_v;
    QStringList m_s;
    bool m_r = false;
    bool m_noLogo = false;
    bool m_iconic = false;
    QString m_profileName;
    bool m_noSsm = false;
    QString m_set;
    QString m_w;
    QString m_drawingFile;
    QString m_pl;
    QStringList m_errors;
    QString m_scriptRefusal;
    mutable std::set<const void*> m_readOnce;
    bool m_ignoreAllAsserts = true;
    bool m_embedding = false;
    bool m_perfMon = false;
};
