// pm-post-event NAME: opens the named event semaphore NAME ("\SEM32\...") and posts it once,
// as another process would. Exit status 0 when posted; otherwise a message and a non-zero status.
#include <cstdio>

#include "pm/dos.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pm-post-event \\SEM32\\NAME\n");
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
