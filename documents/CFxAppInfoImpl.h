#pragma once
// The record of one add-on application and how it is written to and read from a profile group.
// LISP and extension libraries load into a document through its extension interface; SDK modules
// (".tx") load once into the process through the module linker.

#include "CFxAppInfo.h"

class CFxAppInfoImpl : public CFxAppInfo {
public:
    // The name is the file's name without folder, upper case; the type follows the suffix.
    explicit CFxAppInfoImpl(const CFxString& file);

    int GetType() const override { return m_type; }
    void SetType(int type) override { m_type = type; }
    int GetReasons() const override { return m_reasons; }
    void SetReasons(int reasons) override { m_reasons = reasons; }
    CFxString GetFile() const override { return m_file; }
    void SetFile(const CFxString& file) override { m_file = file; }
    CFxString GetName() const override { return m_name; }
    void SetName(const CFxString& name) override { m_name = name; }
    CFxString GetDescription() const override { return m_description; }
    void SetDescription(const CFxString& description) override { m_description = description; }
    void SetUserFlag(bool flag) override { m_userFlag = flag; }
    bool GetUserFlag() const override { return m_userFlag; }
    bool ReadFromSettings(CFxSettings* settings, const CFxString& group) override;
    bool WriteToSettings(CFxSettings* settings, const CFxString& group) const override;
    void SetGlobalNames(const std::vector<CFxString>& names) override { m_globalNames = names; }
    std::vector<CFxString> GetGlobalNames() const override { return m_globalNames; }
    void SetLocalNames(const std::vector<CFxString>& names) override { m_localNames = names; }
    std::vector<CFxString> GetLocalNames() const override { return m_localNames; }
    void SetGroups(const std::vector<CFxString>& groups) override { m_groups = groups; }
    std::vector<CFxString> GetGroups() const override { return m_groups; }
    int GetState() const override { return m_state; }
    void SetState(int state) override { m_state = state; }
    bool Load(CFxDocument* document) override;
    bool Unload(CFxDocument* document) override;

    // Profile texts of types and reasons. A reasons combination is written as its names joined
    // with "|"; an unknown or empty reasons text reads as DISABLE.
    static CFxString TypeText(int type);
    static int TypeOfText(const CFxString& text);
    static CFxString ReasonsText(int reasons);
    static int ReasonsOfText(const CFxString& text);

private:
    bool LoadModule();
    bool UnloadModule();
    bool UnloadExtension(CFxDocument* document);

    int m_type = 0;
    int m_reasons = kLoad;
    CFxString m_name;
    CFxString m_file;
    CFxString m_description;
    std::vector<CFxString> m_groups;
    std::vector<CFxString> m_globalNames;
    std::vector<CFxString> m_localNames;
    int m_state = kNotLoaded;
    bool m_userFlag = false;
};
