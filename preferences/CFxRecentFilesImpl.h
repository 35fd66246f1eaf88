// The recent-files list of the fixed profile: full paths in native separators, newest first, at
// most ten added. It hears of opened drawings from the document manager and of saved ones from
// the drawing SDK's editor, and is kept in profile_fixed.xml under "Recent Files". Another copy of
// the program may change the list in the same file meanwhile: the list is merged by change, each
// write of the file (under its lock) making this session's changes to the list the file holds at
// that moment, so that the drawings both opened are kept also when both write at once.
#pragma once

#include "CFxDocumentManagerReactor.h"
#include "CFxEditorReactor.h"
#include "CFxRecentFiles.h"
#include "CFxSettings.h"
#include "CFxSettingsImpl.h"

#include <QStringList>

class CFxRecentFilesImpl : public CFxRecentFiles,
                           public CFxDocumentManagerReactor,
                           public CFxEditorReactor,
                           public CFxSettingsImpl::GroupMerge {
public:
    static constexpr int kMaxFiles = 10;

    void Clear() override;
    // A path that names no file is ignored; the same path (letter case counts) moves to the
    // front; at exactly ten entries the oldest goes. The fixed profile is saved at once.
    void AddFile(const CFxString& path) override;
    std::vector<CFxString> GetFiles() const override;

    // "File 1", "File 2", ... until the first missing or empty key, with the changes not yet
    // written made to them.
    void Load(const CFxSettings& settings);

    // The store's merge of the group "Recent Files": the list the file holds, this session's
    // changes not yet written made to it, is the group's content and the list shown.
    bool HasChanges() const override { return !m_changes.isEmpty(); }
    void Merge(CFxSettings& settings) override;
    void Written() override;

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
    // This session's changes not yet written to the file, in order.
    QStringList m_changes;
    // How many of them the last merge made.
    int m_merged = 0;
};
