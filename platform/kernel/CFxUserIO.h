// The document's user-input service.
#pragma once

// Only the file-dialog types that the system services' file dialogs take are
// declared so far; their values and the input requests come with the
// user-input service itself.
class CFxUserIO {
public:
    enum _FileNameRetVal : int;
    enum _FileNameType : int;
    enum _FileNameFlags : int;

    virtual ~CFxUserIO() = default;
};
