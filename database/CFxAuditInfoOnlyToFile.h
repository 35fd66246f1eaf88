#pragma once
// The audit report of a recovery started by opening a drawing: its lines go to a log device
// only, never to the command window. Without a device the lines are dropped.

#include "CFxAuditInfo.h"

class QIODevice;

class CFxAuditInfoOnlyToFile : public CFxAuditInfoToFile {
public:
    // The device stays the caller's: it opens, closes and deletes it.
    void SetLogDevice(QIODevice* device) { m_device = device; }
    QIODevice* GetLogDevice() const { return m_device; }

    void WriteLine(const CFxString& text) override;

private:
    QIODevice* m_device = nullptr;
};
