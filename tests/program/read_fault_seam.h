// A seam around DosRead for tests of unreadable files: the program's calls reach it first.
#pragma once

// Makes the n-th DosRead from now on (counting from 1) fail with ERROR_READ_FAULT, reading nothing.
void failDosReadNumber(int n);
