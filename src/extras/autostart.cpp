// The autostart entry, written atomically into a directory of the user's own.
#include "extras/autostart.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#ifndef PORLEN_PROGRAM_TO_LAUNCHER
#define PORLEN_PROGRAM_TO_LAUNCHER "../../bin/porlen"
#endif

static void say(char* message, size_t size, const char* format, ...) {
  if (message == NULL || size == 0) return;
  va_list args;
  va_start(args, format);
  vsnprintf(message, size, format, args);
  va_end(args);
}

BOOL autostartDirectory(char* dir, size_t size) {
  const char* configHome = getenv("XDG_CONFIG_HOME");
  int n;
  if (configHome != NULL && configHome[0] == '/') {
    n = snprintf(dir, size, "%s/autostart", configHome);
  } else {
    const char* home = getenv("HOME");
    if (home == NULL || home[0] != '/') return FALSE;
    n = snprintf(dir, size, "%s/.config/autostart", home);
  }
  return n > 0 && (size_t)n < size;
}

BOOL installedLauncher(PCSZ programPath, char* launcher, size_t size) {
  char program[PATH_MAX];
  if (programPath == NULL) {
    ssize_t n = readlink("/proc/self/exe", program, sizeof(program) - 1);
    if (n <= 0) return FALSE;
    program[n] = '\0';
  } else if (snprintf(program, sizeof(program), "%s", programPath) >= (int)sizeof(program)) {
    return FALSE;
  }
  char* slash = strrchr(program, '/');
  if (slash == NULL) return FALSE;
  slash[1] = '\0';
  char candidate[PATH_MAX + sizeof(PORLEN_PROGRAM_TO_LAUNCHER)];
  snprintf(candidate, sizeof(candidate), "%s%s", program, PORLEN_PROGRAM_TO_LAUNCHER);
  char resolved[PATH_MAX];
  struct stat st;
  if (realpath(candidate, resolved) == NULL || stat(resolved, &st) != 0 || !S_ISREG(st.st_mode) ||
      access(resolved, X_OK) != 0) {
    return FALSE;
  }
  return snprintf(launcher, size, "%s", resolved) < (int)size;
}

BOOL autostartExecValue(PCSZ path, char* value, size_t size) {
  // Characters that make the desktop's parser split or interpret an argument unless it is quoted.
  static const char reserved[] = " \t\"'\\<>~|&;$*?#()`";
  BOOL quote = FALSE;
  for (const unsigned char* c = (const unsigned char*)path; *c; c++) {
    if (*c < 0x20 || *c == 0x7F) return FALSE;
    if (strchr(reserved, *c) != NULL) quote = TRUE;
  }
  size_t at = 0;
  // Appends s; FALSE when the value would not fit with its terminator.
#define APPEND(s)                              \
  do {                                         \
    const char* piece_ = (s);                  \
    size_t length_ = strlen(piece_);           \
    if (at + length_ + 1 > size) return FALSE; \
    memcpy(value + at, piece_, length_);       \
    at += length_;                             \
  } while (0)
  if (quote) APPEND("\"");
  for (const char* c = path; *c; c++) {
    char one[2] = {*c, '\0'};
    if (*c == '%') {
      APPEND("%%");
    } else if (quote && *c == '\\') {
      APPEND("\\\\\\\\");  // quoted backslash, then escaped once more as a string value
    } else if (quote && (*c == '"' || *c == '`' || *c == '$')) {
      APPEND("\\\\");
      APPEND(one);
    } else {
      APPEND(one);
    }
  }
  if (quote) APPEND("\"");
#undef APPEND
  value[at] = '\0';
  return TRUE;
}

// Makes dir and its missing parents, new ones private to the user.
static BOOL makeDirectories(const char* dir) {
  char path[PATH_MAX];
  if (snprintf(path, sizeof(path), "%s", dir) >= (int)sizeof(path)) return FALSE;
  for (char* c = path + 1;; c++) {
    if (*c != '/' && *c != '\0') continue;
    const char saved = *c;
    *c = '\0';
    if (mkdir(path, 0700) != 0 && errno != EEXIST) return FALSE;
    *c = saved;
    if (saved == '\0') return TRUE;
  }
}

// Opens the autostart directory, made if asked, and checks that it is the user's own: a link
// may lead there (dotfiles often do), but never into a directory of somebody else's.
static int openOwnDirectory(const char* dir, BOOL create, char* message, size_t size) {
  if (create && !makeDirectories(dir)) {
    say(message, size, "cannot make %s: %s", dir, strerror(errno));
    return -1;
  }
  int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    say(message, size, "cannot open %s: %s", dir, strerror(errno));
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_uid != geteuid()) {
    say(message, size, "%s is not a directory of your own; nothing is written there", dir);
    close(fd);
    return -1;
  }
  return fd;
}

static BOOL writeAll(int fd, const char* text) {
  size_t left = strlen(text);
  while (left > 0) {
    ssize_t n = write(fd, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return FALSE;
    text += n;
    left -= (size_t)n;
  }
  return TRUE;
}

// Writes the entry beside its final name and renames it into place: a reader sees the old
// entry or the new one, never a part, and a link at the final name is replaced, not followed.
static BOOL writeEntry(int dirFd, const char* dir, const char* exec, char* message, size_t size) {
  char text[PATH_MAX * 4 + 512];
  snprintf(text, sizeof(text),
           "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Porlen\n"
           "Comment=List every window of the desktop and switch between them\n"
           "Exec=%s\n"
           "Icon=porlen\n"
           "Terminal=false\n",
           exec);
  char temporary[64];
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
    snprintf(temporary, sizeof(temporary), ".%s.%ld.%ld", AUTOSTART_ENTRY_NAME, (long)getpid(),
             (long)(time(NULL) + attempt));
    fd = openat(dirFd, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    say(message, size, "cannot write in %s: %s", dir, strerror(errno));
    return FALSE;
  }
  const BOOL written = writeAll(fd, text) && fsync(fd) == 0;
  const int writeErrno = errno;
  if (close(fd) != 0 || !written) {
    say(message, size, "cannot write in %s: %s", dir, strerror(written ? errno : writeErrno));
    unlinkat(dirFd, temporary, 0);
    return FALSE;
  }
  if (renameat(dirFd, temporary, dirFd, AUTOSTART_ENTRY_NAME) != 0) {
    say(message, size, "cannot put %s/%s in place: %s", dir, AUTOSTART_ENTRY_NAME, strerror(errno));
    unlinkat(dirFd, temporary, 0);
    return FALSE;
  }
  fsync(dirFd);
  return TRUE;
}

BOOL setAutostart(BOOL on, PCSZ launcher, char* message, size_t size) {
  char dir[PATH_MAX];
  if (!autostartDirectory(dir, sizeof(dir))) {
    say(message, size, "neither XDG_CONFIG_HOME nor HOME gives an absolute path for the autostart directory");
    return FALSE;
  }
  char exec[PATH_MAX * 4];
  if (on && (launcher == NULL || launcher[0] != '/' || !autostartExecValue(launcher, exec, sizeof(exec)))) {
    say(message, size, "cannot start the launcher %s from a desktop entry", launcher ? launcher : "(none)");
    return FALSE;
  }
  if (!on) {
    struct stat st;
    if (lstat(dir, &st) != 0 && errno == ENOENT) {  // nothing was ever written
      say(message, size, "%s/%s", dir, AUTOSTART_ENTRY_NAME);
      return TRUE;
    }
  }
  const int dirFd = openOwnDirectory(dir, on, message, size);
  if (dirFd < 0) return FALSE;
  BOOL ok;
  if (on) {
    ok = writeEntry(dirFd, dir, exec, message, size);
  } else {
    ok = unlinkat(dirFd, AUTOSTART_ENTRY_NAME, 0) == 0 || errno == ENOENT;
    if (!ok) say(message, size, "cannot remove %s/%s: %s", dir, AUTOSTART_ENTRY_NAME, strerror(errno));
  }
  close(dirFd);
  if (ok) say(message, size, "%s/%s", dir, AUTOSTART_ENTRY_NAME);
  return ok;
}

BOOL autostartEnabled(void) {
  char dir[PATH_MAX], entry[PATH_MAX + sizeof(AUTOSTART_ENTRY_NAME) + 1];
  if (!autostartDirectory(dir, sizeof(dir))) return FALSE;
  snprintf(entry, sizeof(entry), "%s/%s", dir, AUTOSTART_ENTRY_NAME);
  struct stat st;
  return lstat(entry, &st) == 0 && S_ISREG(st.st_mode);
}

int autostartCommand(PCSZ choice, PCSZ programPath) {
  const BOOL on = choice != NULL && strcmp(choice, "on") == 0;
  if (!on && (choice == NULL || strcmp(choice, "off") != 0)) {
    fputs("porlen: --autostart takes on or off\n", stderr);
    return 2;
  }
  char launcher[PATH_MAX] = "";
  if (on && !installedLauncher(programPath, launcher, sizeof(launcher))) {
    fprintf(stderr, "porlen: no installed launcher beside this program (%s from its directory); install Porlen first\n",
            PORLEN_PROGRAM_TO_LAUNCHER);
    return 1;
  }
  char message[PATH_MAX * 2];
  if (!setAutostart(on, launcher, message, sizeof(message))) {
    fprintf(stderr, "porlen: %s\n", message);
    return 1;
  }
  printf(on ? "porlen: starts with the session: %s\n" : "porlen: does not start with the session (%s is gone)\n",
         message);
  return 0;
}
