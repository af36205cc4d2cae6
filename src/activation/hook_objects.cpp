// The named semaphores and shared block the hook library opens by name, and the writes of the
// block, made only while the mutex could be had without waiting.
#include "activation/hook_objects.h"

#include "activation/hot_key_dialog.h"
#include "base/app_state.h"
#include "base/menu_ids.h"
#include "base/options.h"
#include "base/program_state.h"

HEV hevShowWindow;
HEV hevScanningHotKey;
HEV hevHotKeyScannedTest;
HEV hevFlushKeyMsg;
HMTX hmtxAccessMem;
HookSharedBlock* hookSharedBlock;
ULONG screenWidth;
ULONG screenHeight;
ULONG hookObjectsCreated;
ULONG hookObjectsHeldElsewhere;

static void resetHookObjectsState(void) {
  hevShowWindow = hevScanningHotKey = hevHotKeyScannedTest = hevFlushKeyMsg = NULLHANDLE;
  hmtxAccessMem = NULLHANDLE;
  hookSharedBlock = NULL;
  screenWidth = screenHeight = 0;
  hookObjectsCreated = hookObjectsHeldElsewhere = 0;
}
PROGRAM_STATE_RESET(resetHookObjectsState)

APIRET createHookObjects() {
  hookObjectsCreated = 0;
  hookObjectsHeldElsewhere = 0;
  // Every program creates the objects in this order, so the one that gets the first name is the
  // one that runs; a later start makes none of the others, which would leave both halves short.
  APIRET rc = DosCreateEventSem(SEM_SHOWWINDOW_HOOK, &hevShowWindow, DC_SEM_SHARED, FALSE);
  if (rc == ERROR_DUPLICATE_NAME) {
    hookObjectsHeldElsewhere = 1;
    return rc;
  }
  ULONG failed = rc != NO_ERROR;
  failed += DosCreateEventSem(SEM_SCANINGHOTKEY, &hevScanningHotKey, DC_SEM_SHARED, FALSE) != NO_ERROR;
  failed += DosCreateEventSem(SEM_HOTKEYSCANEDTEST, &hevHotKeyScannedTest, DC_SEM_SHARED, FALSE) != NO_ERROR;
  failed += DosCreateEventSem(SEM_FLUSHKEYMSG, &hevFlushKeyMsg, DC_SEM_SHARED, FALSE) != NO_ERROR;
  failed += DosCreateMutexSem(MUTEX_ACCESSMEM, &hmtxAccessMem, 0, FALSE) != NO_ERROR;
  PVOID block = NULL;
  if (DosAllocSharedMem(&block, SHAREMEM_HOOK, sizeof(HookSharedBlock), PAG_READ | PAG_WRITE | PAG_COMMIT) ==
      NO_ERROR) {
    hookSharedBlock = (HookSharedBlock*)block;
  } else {
    failed++;
  }
  hookObjectsCreated = failed == 0 ? 1 : 0;
  return NO_ERROR;
}

APIRET callRunningProgramUp() {
  HEV hev = NULLHANDLE;
  APIRET rc = DosOpenEventSem(SEM_SHOWWINDOW_HOOK, &hev);
  if (rc != NO_ERROR) return rc;
  rc = DosPostEventSem(hev);
  DosCloseEventSem(hev);
  return rc == ERROR_TOO_MANY_POSTS ? NO_ERROR : rc;  // posted already: it comes forward all the same
}

void closeHookObjects() {
  DosCloseEventSem(hevShowWindow);
  DosCloseEventSem(hevScanningHotKey);
  DosCloseEventSem(hevHotKeyScannedTest);
  DosCloseEventSem(hevFlushKeyMsg);
  DosCloseMutexSem(hmtxAccessMem);
  if (hookSharedBlock != NULL) DosFreeMem(hookSharedBlock);
  hevShowWindow = hevScanningHotKey = hevHotKeyScannedTest = hevFlushKeyMsg = NULLHANDLE;
  hmtxAccessMem = NULLHANDLE;
  hookSharedBlock = NULL;
  hookObjectsCreated = 0;
}

void publishActivationSettings() {
  if (DosRequestMutexSem(hmtxAccessMem, SEM_IMMEDIATE_RETURN) != NO_ERROR) return;
  if (hookSharedBlock != NULL) {
    hookSharedBlock->hotCorner = options.hotCorner;
    hookSharedBlock->cornerPause = options.cornerPause;
    hookSharedBlock->hotKeyInCorner = options.hotKeyInCorner;
    hookSharedBlock->screenWidth = screenWidth;
    hookSharedBlock->screenHeight = screenHeight;
  }
  DosReleaseMutexSem(hmtxAccessMem);
  WinRefreshHooks(appHab);  // the hook library reads the block again at once
}

void publishHotKey(USHORT keyFlags, UCHAR scanCode) {
  if (DosRequestMutexSem(hmtxAccessMem, SEM_IMMEDIATE_RETURN) != NO_ERROR) return;
  if (hookSharedBlock != NULL) {
    hookSharedBlock->lastKeyFlags = keyFlags;
    hookSharedBlock->lastScanCode = scanCode;
    hookSharedBlock->hotKeyLength = hotKeyCodes.length;
    // The codes past the length keep what they held, in the block as in the program's copy.
    for (ULONG i = 0; i < hotKeyCodes.length && i < HOTKEY_MAX_CODES; ++i)
      hookSharedBlock->hotKeyScanCodes[i] = hotKeyCodes.slots[i];
  }
  DosReleaseMutexSem(hmtxAccessMem);
  WinRefreshHooks(appHab);  // the hook library reads the block again at once
}

// The pre-accelerator hook is what recognises the hot key; the input hook (the corners) stays.
void toggleHook() {
  if (options.hookEnabled) {
    WinSendMsg(hwndMenu, MM_SETITEMTEXT, MPFROMSHORT(IDM_TOGGLE_HOOK), MPFROMP("~Enable Hook"));
    options.hookEnabled = 0;
    reportHookFailure(WinReleaseHook(appHab, NULLHANDLE, HK_PREACCEL, pfnHookPreAccel, hmodHook), "Release Hook Error",
                      "WinReleaseHook rc false.");
  } else {
    WinSendMsg(hwndMenu, MM_SETITEMTEXT, MPFROMSHORT(IDM_TOGGLE_HOOK), MPFROMP("~Disable Hook"));
    options.hookEnabled = 1;
    reportHookFailure(WinSetHook(appHab, NULLHANDLE, HK_PREACCEL, pfnHookPreAccel, hmodHook), "Set Hook Error",
                      "WinSetHook rc false.");
  }
}

BOOL reportHookFailure(BOOL result, PCSZ caption, PCSZ text) {
  if (result == FALSE) WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, caption, 0, MB_MOVEABLE | MB_ABORTRETRYIGNORE);
  return result;
}
