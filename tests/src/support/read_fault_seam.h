// A seam around DosRead for tests of unreadable files: the program's calls reach it first.
#pragma once

// Makes the n-th DosRead from now on (counting from 1) fail with ERROR_READ_FAULT: the file's
// position moves on as if read, and nothing reaches the caller's buffer.
void failDosReadNumber(int n);
