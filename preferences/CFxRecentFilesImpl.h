// The recent-files list of the fixed profile: full paths in native separators, newest first, at
// most ten added. It hears of opened drawings from the document manager and of saved ones from
// the drawing SDK's editor, and is kept in profile_fixed.xml under "Recent Files". Another copy of
// the program may change the list in the same file meanwhile: a save takes the list as the file
// holds it then and makes this session's changes to it, so that the drawings both opened are kept.
#pragma once

#include "CFxDocumentManagerReactor.h"
#include "CFxEditorReactor.h"
#include "CFxRecentFiles.h"
#include "CFxSettings.h"

#include <QStringList>

class CFxRecentFilesImpl : public CFxRecentFiles, public CFxDocumentManagerReactor, public CFxEditorReactor {
public:
    static constexpr int kMaxFiles = 10;

    void Clear() override;
    // A path that names no file is ignored; the same path (letter case counts) moves to the
    // front; at exactly ten entries the oldest goes. The fixed profile is saved at once.
    void AddFile(const CFxString& path) override;
    std::vector<CFxString> GetFiles() const override;

    // "File 1", "File 2", ... until the first missing or empty key.
    void Load(const CFxSettings& settings);
    // Rewrites the group "Recent Files" with the list it holds now, this session's changes made
    // to it (and its drawings that another copy's write at the same moment took out put back); the
    // list is then that one.
    void Save(CFxSettings& settings);

    // A document with a drawing read from a file enters that file.
    void DocumentCreated(CFxDocument* document) override;
    // A drawing of an open document saved to a file enters that file.
    void saveComplete(OdDbDatabase* database, const OdString& actualName) override;

    static CFxString SettingsGroup() { return CFxString(u"Recent Files"); }

private:
    static QStringList ReadList(const CFxSettings& settings);
    // Makes a change of this session's to the list: an empty file clears it.
    static void Apply(const QString& file, QStringList& list);

    QStringList m_files;
    // This session's changes since the list was last read or saved, in order.
    QStringList m_changes;
    // The drawings this session saved into the list that no later save has found there yet: a
    // write of another copy of the program at the same moment can take one out, and the next save
    // puts it back.
    QStringList m_unconfirmed;
};
