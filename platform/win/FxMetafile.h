// Metafile handles. A metafile here is its bytes: the handle owns a copy of the
// blob it was made from, hands it back on request and frees it when deleted.
// Enhanced and Windows metafiles are kept apart by their handle types.
#pragma once

#include "FxWinTypes.h"

struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;
struct HMETAFILE__;
using HMETAFILE = HMETAFILE__*;
struct HDC__;
using HDC = HDC__*;

// Mapping modes of a metafile picture.
constexpr LONG MM_TEXT = 1;
constexpr LONG MM_ISOTROPIC = 7;
constexpr LONG MM_ANISOTROPIC = 8;

// A handle owning a copy of `size` bytes; null when `data` is null with a
// non-zero size, or when memory cannot be had.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
// The blob's size; with a buffer, copies min(size, bytes) bytes into it. 0 for
// an unknown handle.
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer);
// The Windows-metafile form of an enhanced metafile. The blobs keep their
// bytes unchanged: the mapping mode and reference device are not used here.
UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer, LONG mapMode, HDC reference);
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer);
// FALSE for a handle that names no metafile (or was deleted already).
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
BOOL DeleteMetaFile(HMETAFILE metafile);
