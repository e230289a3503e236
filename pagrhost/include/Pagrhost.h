#pragma once

// The browser host library: browser instances by id, their options,
// navigation and events. Every function runs on the host's GUI thread.
// Window handles are the host's QWidget*, the icon a QIcon*.

#include "platform/Export.h"

#include <stdint.h>

typedef void* PagrWindow;  // QWidget*

// Option codes of Pagr_SetOption / Pagr_GetOption.
enum PagrOption {
    PageWidth = 101,
    PageHeight = 102,
    PageLeft = 103,
    PageTop = 104,
    PageCaption = 105,
    AddressBarVisible = 106,
    ExtraHeaders = 107,
    DisableRightButton = 108
};

// Event codes of Pagr_SetEventCallBack.
enum PagrEvent {
    PagrDocumentComplete = 205,
    PagrBeforeNavigate2 = 201,
    PagrNavigateComplete2 = 202,
    PagrReserved203 = 203,
    PagrNewWindow2 = 204,
    PagrWindowClosing = 206,
    PagrCommandStateChange = 207
};

// Command codes of event 207.
enum { PagrCommandForward = 1, PagrCommandBack = 2, PagrCommandAll = -1 };

// 16-bit booleans of Cancel and Redo.
enum { PagrTrue = -1, PagrFalse = 0 };

// A writable text argument: the library hands a null-terminated UTF-16 text;
// a callback that changes it points `text` at its own text, which must stay
// valid until the callback returns (the library copies it then).
typedef struct PagrText {
    const char16_t* text;
} PagrText;

// Post data: bytes, or size 0 for none. Read-only for callbacks.
typedef struct PagrBytes {
    const uint8_t* data;
    int32_t size;
} PagrBytes;

// The automation object of a browser or one of its frames: reference counted,
// reached through its table of functions. Texts the getters write are
// null-terminated UTF-16 truncated to `capacity` units; they return the full
// length (without the terminator).
typedef struct PagrBrowser PagrBrowser;
typedef void(PagrScriptCallback)(void* user, int32_t ok, const char* json);
typedef void(PagrFocusCallback)(void* user, int32_t focused);
// Header lines ("Name: value", CR LF between) to add to one request; the
// callback points `headers->text` at its own text, valid until it returns.
// `asker` is the origin ("https://host:port") of the document whose
// sub-resource the request is ("null" when it has none); empty for a
// frame's navigation, whose redirects the library checks itself.
typedef void(PagrRequestCallback)(void* user, const char16_t* url, const char16_t* asker, PagrText* headers);
typedef struct PagrBrowserVtbl {
    uint32_t (*AddRef)(PagrBrowser* self);
    uint32_t (*Release)(PagrBrowser* self);
    // The frame's address.
    int32_t (*GetLocation)(PagrBrowser* self, char16_t* buffer, int32_t capacity);
    // The title of the frame's document.
    int32_t (*GetTitle)(PagrBrowser* self, char16_t* buffer, int32_t capacity);
    // The address of the document that started the navigation this object was
    // handed with (event 201); empty when the host started it, and for steps
    // through the history and first navigations of new windows. Once a frame
    // of another origin than the top document has had the user's input (and
    // so may navigate the top), a navigation of the top that no link of the
    // top document started counts as that frame's.
    int32_t (*GetInitiator)(PagrBrowser* self, char16_t* buffer, int32_t capacity);
    // Navigates this frame; headers and post data may be null. 1 when issued.
    int32_t (*Navigate)(PagrBrowser* self, const char16_t* url, const char16_t* headers, const uint8_t* post,
                        int32_t postSize);
    void (*Stop)(PagrBrowser* self);
    // Runs host script in a world of its own in this frame; the value of its
    // last expression arrives later on the GUI thread as JSON (ok 1), or an
    // error text (ok 0), exactly once when started: a page that goes, or a
    // host that lets go, before the answer still gets the error. 1 when
    // started.
    int32_t (*RunScript)(PagrBrowser* self, const char16_t* script, void* user, PagrScriptCallback* callback);
    // Tells when a text or password input or a text area of any frame of the
    // browser gains (1) or loses (0) the focus, until withdrawn. Returns the
    // subscription, 0 when none was made.
    intptr_t (*SubscribeInputFocus)(PagrBrowser* self, void* user, PagrFocusCallback* callback);
    void (*UnsubscribeInputFocus)(PagrBrowser* self, intptr_t subscription);
    // Asks the host, for every request of the browser (pages, frames and
    // their sub-resources), which header lines to add. A frame's navigation
    // that is redirected where the host would not send those headers is
    // never followed with them: the top frame goes there afresh, a
    // sub-frame stays where it was. A sub-resource's redirect cannot be
    // seen: the host decides by the asker. One callback per browser; null
    // withdraws it.
    void (*SetRequestHeaders)(PagrBrowser* self, void* user, PagrRequestCallback* callback);
    // Of the top frame: the token the library gave the host's latest
    // Pagr_Navigate of this browser (0 before any).
    uint32_t (*GetHostToken)(PagrBrowser* self);
    // Of the frame handed with event 201: the token of the host's navigation
    // that vouches for this one: the host's navigation itself, or one
    // started by the document that navigation loaded, in the same top
    // frame. 0 for everything else: sub-frames and what they start (as
    // GetInitiator counts it), redirects, steps through the history, new
    // windows and documents the host did not load.
    uint32_t (*GetNavigationToken)(PagrBrowser* self);
    // Of the top frame, before the first navigation: makes the browser a
    // restricted view that keeps nothing (a profile of its own, off the
    // record, without cache; no history survives it) and shows the standard
    // context menu only over selected text and links. 1 when done.
    int32_t (*Restrict)(PagrBrowser* self);
    // Of the top frame, before the first navigation: the browser shows what
    // a server sent (a news text, a feed's item): no script of its pages
    // runs, they open no windows, and a local page reaches no other file and
    // nothing on the network. The library's own reports and the host's
    // script still run. 1 when done.
    int32_t (*ShowServerContent)(PagrBrowser* self);
} PagrBrowserVtbl;
struct PagrBrowser {
    const PagrBrowserVtbl* vtbl;
};

// Callbacks, per event code; `user` is the value given at registration.
typedef void (*PagrBeforeNavigate2Fn)(intptr_t user, PagrBrowser* frame, PagrText* url, int32_t* flags,
                                      PagrText* targetFrame, PagrBytes* postData, PagrText* headers, int16_t* cancel,
                                      int16_t* redo);
typedef void (*PagrNavigateComplete2Fn)(intptr_t user, PagrBrowser* frame, PagrText* url);
typedef void (*PagrNewWindow2Fn)(intptr_t user, PagrBrowser** browser, int16_t* cancel);
typedef void (*PagrDocumentCompleteFn)(intptr_t user, PagrBrowser* frame, PagrText* url);
typedef void (*PagrWindowClosingFn)(intptr_t user, int32_t isChildWindow, int16_t* cancel);
typedef void (*PagrCommandStateChangeFn)(intptr_t user, int32_t command, int32_t enable);
typedef void (*PagrCallbackFn)(void);  // one of the above, cast

// Where this library's thread checks report: the host's report, handed
// over at load (platform/thread/AffinityHandOver.h).
TARSK_EXPORT void PagrhostSetAffinityReport(void (*report)(const char* what));
TARSK_EXPORT uint32_t Pagr_Create(PagrWindow owner, int32_t autoFree);
TARSK_EXPORT uint32_t Pagr_CreateInner(PagrWindow parent, int32_t autoFree);
TARSK_EXPORT void Pagr_Free(uint32_t id);
TARSK_EXPORT void Pagr_Back(uint32_t id);
TARSK_EXPORT void Pagr_Next(uint32_t id);
TARSK_EXPORT void Pagr_Home(uint32_t id);
TARSK_EXPORT uint8_t Pagr_GetWebBrowser(uint32_t id, PagrBrowser** browser);
TARSK_EXPORT uint8_t Pagr_SetOption(uint32_t id, int32_t option, const void* value);
TARSK_EXPORT const void* Pagr_GetOption(uint32_t id, int32_t option);
TARSK_EXPORT uint8_t Pagr_SetEventCallBack(uint32_t id, int32_t event, intptr_t user, PagrCallbackFn callback);
TARSK_EXPORT int32_t Pagr_Navigate(uint32_t id, const char16_t* url);
TARSK_EXPORT PagrWindow Pagr_GetHWnd(uint32_t id);
TARSK_EXPORT const void* Pagr_SetIcon(const void* icon);
TARSK_EXPORT uint8_t Pagr_PreTranslateMessage(const void* message);
