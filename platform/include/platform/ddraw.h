// The part of DirectDraw that the game uses: an object that takes exclusive
// full-screen control of the display and sets its mode. No surfaces.
#pragma once

#ifdef _WIN32
#include "platform/win32.h"

#include <ddraw.h>
#else  // the layer's own declarations, to the end of the file

#include "platform/win32.h"

struct GUID {
    DWORD data1;
    WORD data2;
    WORD data3;
    BYTE data4[8];
};

struct IUnknown {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IDirectDraw : IUnknown {
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;

protected:
    ~IDirectDraw() = default;
};
typedef IDirectDraw* LPDIRECTDRAW;

#define DD_OK 0
#define DDERR_GENERIC ((HRESULT)0x80004005L)
#define DDERR_INVALIDPARAMS ((HRESULT)0x80070057L)
#define DDERR_INVALIDMODE ((HRESULT)0x8876005AL)
#define DDERR_NOEXCLUSIVEMODE ((HRESULT)0x887600E1L)

#define DDSCL_FULLSCREEN 0x00000001L
#define DDSCL_NORMAL 0x00000008L
#define DDSCL_EXCLUSIVE 0x00000010L

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer);

#endif  // _WIN32
