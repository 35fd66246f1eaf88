#pragma once
// The fonts that texts are measured with. A text style names a font file (a shape font or a
// TrueType font); the host services decide which file serves it (found, mapped or substituted,
// with the substitution announced once), and the fonts read from those files are kept for the
// life of the process. Shape fonts are read here; TrueType fonts through a loader the host
// installs, since reading them needs the window system's font engine.

#include "OdDbObjectId.h"
#include "OdFont.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class OdDbDatabase;
class OdDbHostAppServices;

class OdFontServices {
public:
    // A TrueType font from its file (a full path), or by the family name alone when the path is
    // empty; null when neither gives a font.
    using TrueTypeLoader =
        std::function<std::unique_ptr<OdFont>(const OdString& path, const OdString& typeface)>;

    static OdFontServices& instance();

    // A loader given both names empty gives the window system's default face.
    void setTrueTypeLoader(TrueTypeLoader loader) {
        m_trueTypeLoader = std::move(loader);
        m_paintingFace.reset();
        m_paintingFaceRead = false;
    }

    // The face that paints the texts of fonts without glyphs of their own (shape fonts read for
    // their advances, the default metrics), so that their measures take its glyphs: the window
    // system's default face, read once through the loader; null without one.
    const OdFont* paintingFace();

    // The font of a font file found on disk, read once: a TrueType file through the loader, any
    // other as a shape font. Null when the file is no font that can be read.
    const OdFont* loadFont(const OdString& path, const OdString& typeface = OdString());

    // The font a text style measures with, resolved once per font name through the database's
    // host services; null (the default metrics) when the style names no font or nothing serves.
    const OdFont* styleFont(OdDbDatabase* db, const OdDbObjectId& styleId);
    // Resolves the font of every text style of the drawing now, so that substitutions are made
    // (and announced) while the drawing opens rather than while it is drawn.
    void resolveStyleFonts(OdDbDatabase* db);

    // Forgets which font serves which style, so that the next request asks the host again.
    void forgetResolutions() { m_resolved.clear(); }
    // Forgets every font and resolution. Fonts handed out before dangle: for tests only.
    void clear();

private:
    const OdFont* resolve(OdDbHostAppServices* host, OdDbDatabase* db, const OdString& fileName,
                          const OdString& typeface);
    const OdFont* loadFamily(const OdString& family);

    TrueTypeLoader m_trueTypeLoader;
    std::map<std::u16string, std::unique_ptr<OdFont>> m_fonts;
    std::map<std::u16string, std::unique_ptr<OdFont>> m_families;
    // By host, font file and typeface: the font chosen, or null for the default metrics.
    std::map<std::u16string, const OdFont*> m_resolved;
    std::unique_ptr<OdFont> m_paintingFace;
    bool m_paintingFaceRead = false;
};
