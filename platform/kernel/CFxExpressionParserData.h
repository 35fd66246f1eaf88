// Options a caller hands to the run-command entry: one byte per parser setting.
// A non-zero byte switches the setting on for the parser that runs the chain; a
// zero byte leaves the parser's own default.
#pragma once

class CFxExpressionParserData {
public:
    enum Setting {
        kSuppressSystemOutput = 0,
        kSuppressCommandOutput = 1,
        kSuppressCommandNames = 2,
        kIgnoreLisp = 3,
        // Set in a default record; cleared for macros run on behalf of other
        // programs. The run-command entry does not read it.
        kDefaultRecord = 4,
        kDisableHistory = 5,
        kProhibitSelectionSetModifications = 6,
        kIgnoreDoubleQuotes = 7,
        kUserInput = 8,
        kUCS = 9,
        kLispResultWanted = 10,
        kIgnoreWhiteSpace = 11,
        kSmartViewModification = 12,
        kSettingCount = 13
    };

    CFxExpressionParserData() { m_settings[kDefaultRecord] = 1; }

    bool Get(Setting setting) const { return m_settings[setting] != 0; }
    void Set(Setting setting, bool on) { m_settings[setting] = on ? 1 : 0; }

private:
    unsigned char m_settings[kSettingCount] = {};
};
