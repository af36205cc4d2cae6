// pm-post-event [--program PROGRAM] [--scope SCOPE] NAME: opens the named event semaphore NAME
// ("\SEM32\...") and posts it once, as another process would; PROGRAM is the name of the program
// that created it (whose objects are kept under that name), SCOPE its named-object scope (tests
// give each process one). Exit status 0 when posted; otherwise a message and a
// non-zero status.
#include <cstdio>
#include <cstring>

#include "dos/object_scope.h"
#include "dos/program_name.h"
#include "pm/dos.h"

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--program") == 0) {
    if (!pmx::setProgramName(argv[2])) {
      std::fprintf(stderr, "pm-post-event: bad program name %s\n", argv[2]);
      return 2;
    }
    argv += 2;
    argc -= 2;
  }
  if (argc == 4 && std::strcmp(argv[1], "--scope") == 0) {
    if (!pmx::setNamedObjectScope(argv[2])) {
      std::fprintf(stderr, "pm-post-event: bad scope %s\n", argv[2]);
      return 2;
    }
    argv += 2;
    argc -= 2;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: pm-post-event [--program PROGRAM] [--scope SCOPE] \\SEM32\\NAME\n");
    return 2;
  }
  HEV hev = NULLHANDLE;
  APIRET rc = DosOpenEventSem(argv[1], &hev);
  if (rc != NO_ERROR) {
    std::fprintf(stderr, "pm-post-event: cannot open event semaphore %s (error %u)\n", argv[1], unsigned(rc));
    return 1;
  }
  rc = DosPostEventSem(hev);
  DosCloseEventSem(hev);
  if (rc != NO_ERROR) {
    std::fprintf(stderr, "pm-post-event: cannot post %s (error %u)\n", argv[1], unsigned(rc));
    return 1;
  }
  return 0;
}
