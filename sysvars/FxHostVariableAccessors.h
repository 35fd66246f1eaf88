#pragma once
// The hand-written accessors of the host variables whose value lives elsewhere: the current
// profile's support files, the active drawing, the process and the window system. Start-up
// installs them for the host services (FxHostVariableImpl) before it creates the host services.

// Installs every Get<NAME>Impl and Set<NAME>Impl of the variable table's Impl rows; a second call
// changes nothing.
void InstallHostVariableImpls();

// The operating system and processor as PLATFORM reports them: "<system> Version <major>.<minor>"
// of the running kernel, then " (x64)", " (x86)" or " (ARM)" by processor (nothing for others);
// empty when the system cannot say. The second form formats a given system.
class QString;
struct FxSystemVersion;
QString PlatformString();
QString PlatformString(const FxSystemVersion& version);

// The map function of CTAB's by-name entry: turns a layout's id into its name (direction 0) and a
// layout name into the layout's id (other directions), through the drawing's layout dictionary,
// which is made when missing. A name no layout has stays a name, which CTAB's setter refuses.
class OdDbDatabase;
class OdResBuf;
void MapCTAB(const OdDbDatabase* db, OdResBuf* value, int direction);

// The stamp's date and time formatted with wcsftime's pattern into out. An empty pattern, and a
// result that is empty or longer than 255 characters, leave out as it was.
class OdTimeStamp;
class OdString;
void FormatTimeStamp(OdTimeStamp stamp, const OdString& pattern, OdString& out);

// The size of the document's drawing surface as (width, height), as SCREENSIZE reads it for the
// active document; (0, 0) without a document, a display device or a surface.
class CFxDocument;
class OdGePoint2d;
OdGePoint2d DrawingSurfaceSize(CFxDocument* document);
