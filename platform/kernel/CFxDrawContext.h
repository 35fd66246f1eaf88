#pragma once
// The drawing surface of a document window's overall view: the display device draws through it.
// A refresh redraws the views; regenerate asks for the graphics to be built again first.

class CFxVectorizeDevice;

class CFxDrawContext {
public:
    virtual ~CFxDrawContext() = default;
    // immediate: draw now instead of at the next paint; regenerate: rebuild the graphics.
    virtual void Refresh(bool immediate, bool regenerate);
    virtual void SetVectorizer(CFxVectorizeDevice* vectorizer) { m_vectorizer = vectorizer; }
    CFxVectorizeDevice* GetVectorizer() const { return m_vectorizer; }

    // The size of the drawing surface in pixels; 0 without one.
    virtual int GetWidth() const { return 0; }
    virtual int GetHeight() const { return 0; }
    // The colour the surface is cleared to, as 0x00BBGGRR; 0 (black) without one.
    virtual int GetBackgroundColorValue() const { return 0; }

    // What has been asked of the surface so far.
    int GetRefreshCount() const { return m_refreshes; }
    int GetRegenerateCount() const { return m_regenerations; }

private:
    CFxVectorizeDevice* m_vectorizer = nullptr;
    int m_refreshes = 0;
    int m_regenerations = 0;
};
