// The scope of named objects: a label that keeps one set of "\SEM32\..." and "\SHAREMEM\..."
// names apart from every other set of the same user. Empty (the default) for programs; tests
// give each process its own scope so that tests running side by side never meet.
#pragma once

namespace pmx {

// Sets the scope for names mapped from now on: letters, digits, '_' and '-', at most 32
// characters. Returns false (and keeps the old scope) for anything else.
bool setNamedObjectScope(const char* scope);

}  // namespace pmx
